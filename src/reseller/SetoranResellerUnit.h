#pragma once
// "Setoran Reseller": a reseller employee settles up. "Proses" collects the
// goods the employee holds, split by expiry into what may have been sold
// and what comes back; the user types the sold (and, if need be, returned)
// quantities into the grids, the commission, transport and the amount paid;
// the settlement follows every change. Save stores it all in one go and
// prints the note "NotaSetoran" on request.

#include "DataControls.h"
#include "DocumentLines.h"
#include "SetoranDocument.h"
#include "TransaksiUnit.h"

#include <QGroupBox>
#include <QLabel>

namespace Kandira {

class Query;

class TfrmSetoranReseller : public TfrmTransaksi {
    Q_OBJECT
public:
    explicit TfrmSetoranReseller(QWidget *parent = nullptr);

    DateEdit *edtTanggal;
    DbLookupCombo *edtJabatan;
    DbLookupCombo *edtKaryawan;
    QPushButton *btnProses;
    QPushButton *btnBersihkan;
    LinesGrid *DBAdvGrid1; // sold
    LinesGrid *DBAdvGrid2; // returned
    QLabel *imgExpired1;
    QLabel *imgExpired2;
    DbLookupCombo *edtAlokasiKas;
    MoneyEdit *edtTotalJual;
    QLineEdit *edtKomisiPersentase;
    MoneyEdit *edtKomisiNominal;
    MoneyEdit *edtTransport;
    MoneyEdit *edtTotalSetoran;
    MoneyEdit *edtTotalBayar;
    MoneyEdit *edtHutangBayar;

    DocumentLinesModel *soldLines() const { return m_sold; }
    DocumentLinesModel *returnLines() const { return m_retur; }

    // Empty lines, today's date, the lists read again, the header open.
    void RefreshForm();
    // Chooses the position and the employee by key (0: none).
    void choose(int idjabatan, int idkaryawan);
    // The deposit as the inputs and the grids give it.
    SetoranDraft draft() const;
    // The deposit saved last in this window, or empty.
    QString lastSaved() const { return m_saved; }

protected:
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;
    void btnSimpanClick() override;

private:
    void buildInputs(QWidget *panel);
    LinesGrid *declareLines(DocumentLinesModel *model, const QString &quantityField, QWidget *parent);
    void checkLine(const QString &quantityField, DocumentLinesModel::Line &line);
    void positionChanged();
    void proses();
    void bersihkan();
    void showFigures();
    void showLogo(LinesGrid *grid, QLabel *picture);
    QVector<SetoranLine> lines(const DocumentLinesModel *model) const;
    void printNote(bool design);

    Query *qryJabatan;
    Query *qryKaryawan;
    Query *qryKas;
    DocumentLinesModel *m_sold;
    DocumentLinesModel *m_retur;
    DiscountInputs *m_komisi;
    QGroupBox *m_header;
    QMap<int, QByteArray> m_logos;
    QString m_saved;
};

// Stores `draft` and returns its number; a deposit the data refuses is
// warned about in the user's words (WarnAndAbort) and nothing is stored.
QString SaveSetoran(const SetoranDraft &draft);

// Opens the deposit window for the position and employee chosen in the
// reseller browser (by key; 0 = none), modally.
void ShowSetoranReseller(int idjabatan, int idkaryawan);

// Shows the deposit note "NotaSetoran" of a stored deposit (preview, or the
// template workbench with `design`); nothing for an empty number.
bool PrintNotaSetoran(const QString &nonotasetoran, bool design = false);

} // namespace Kandira

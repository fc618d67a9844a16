#pragma once
// "Transaksi Kas Keluar": one voucher paid out of a cash account for an
// expense, optionally itemised.

#include "CashDocuments.h"
#include "CashForms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

namespace Kandira {

class TfrmTransKasKeluar : public TfrmTransaksi {
    Q_OBJECT
public:
    explicit TfrmTransKasKeluar(QWidget *parent = nullptr);

    DateEdit *edTanggal;
    QLineEdit *edNamaTrans;
    QLineEdit *edNoNota;
    QCheckBox *cekboxDetail;
    MoneyEdit *edJumlahBiaya;
    QLineEdit *edCatatan;
    DbLookupCombo *cbbBiaya;
    KasLookup *kas;
    DbLookupCombo *cbbKas;
    Query *qryBiaya;

    QGroupBox *grpDetail;
    QLineEdit *edNamaItem;
    QLineEdit *edJmlItem;
    MoneyEdit *edHarga;
    MoneyEdit *edDiscount;
    QPushButton *BtnTambah;
    QPushButton *BtnHapus;
    QTableWidget *GridDetail;
    QLineEdit *edTotal;

    // Empties the lines (numbering starts at 1 again) and reads the lookups
    // again; a new voucher is dated today. The other inputs keep what they hold.
    void reset();
    void prepare(bool addMode, const KasKeluarDoc &asRead = {});
    QVector<KasKeluarLine> lines() const { return m_lines; }

protected:
    void btnSimpanClick() override;

private:
    void tambahItem();
    void hapusItem();
    void detailClicked();
    void clearLines();
    // The figures of a line, for a new line and a corrected cell alike.
    void checkLine(const KasKeluarLine &line, bool typedInInputs);
    void showLines();
    void cellEdited(QTableWidgetItem *item);

    bool m_addMode = true;
    KasKeluarDoc m_asRead;
    QVector<KasKeluarLine> m_lines;
    int m_nextNomor = 1;
    bool m_showing = false;
};

void ShowTransKasKeluar(bool addMode, const KasKeluarDoc &asRead = {});

} // namespace Kandira

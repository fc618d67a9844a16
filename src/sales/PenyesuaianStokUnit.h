#pragma once
// "Penyesuaian Stok": after a count, the counted stock of each product and
// rack is entered with a reason and a note; the save stores the old and the
// counted figure and sets each rack to the count.

#include "DataControls.h"
#include "StockDocuments.h"
#include "StockLineDocument.h"

#include <QDateTimeEdit>
#include <QPlainTextEdit>

namespace Kandira {

class TfrmTransPenyesuaianStok : public ProductRackDocument<AdjustmentDraft> {
    Q_OBJECT
public:
    explicit TfrmTransPenyesuaianStok(QWidget *parent = nullptr);

    QDateTimeEdit *dtTanggal;
    QLineEdit *edtKodeBarang;
    QLineEdit *edtNamabarang;
    RackChoice *edtAsalRak;
    QLineEdit *edtstoklama;
    QLineEdit *edtstokbaru;
    QComboBox *cbbalasan;
    QPlainTextEdit *edtCatatan;
    LinesGrid *dbgDetail;

    const QVector<AdjustmentLine> &adjustmentLines() const { return m_draft.lines(); }

protected:
    // The search hands its product over; the rack is picked here.
    void goodsChosen(const ChosenGoods &) override { edtAsalRak->setFocus(); }
    void showItem() override;
    AdjustmentLine inputLine() const override;
    void clearLineInputs() override;
    QString saveDocument() override;
    void prepareHeader(bool opening) override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;
};

// Opens "Penyesuaian Stok" (modal), prepared for a new count.
void ShowPenyesuaianStok();

} // namespace Kandira

#pragma once
// "Penyesuaian Stok": after a count, the counted stock of each product and
// rack is entered with a reason and a note; the save stores the old and the
// counted figure and sets each rack to the count.

#include "CariBarangUnit.h"
#include "DataControls.h"
#include "LineDocumentForm.h"
#include "StockDocuments.h"

#include <QDateTimeEdit>
#include <QPlainTextEdit>

namespace Kandira {

class TfrmTransPenyesuaianStok : public TfrmLineDocument, public GoodsAcceptor {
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

    QVector<AdjustmentLine> adjustmentLines() const;

    // The goods search hands its product over; the rack is picked here.
    void AcceptChosenGoods(const ChosenGoods &goods) override;

protected:
    void lookUpCode(const QString &code) override;
    void searchItems(const QString &keywordLabel) override;
    void showItem() override;
    DocumentLinesModel::Line lineFromInputs() override;
    void clearLineInputs() override;
    QString saveDocument() override;
    void prepareHeader(bool opening) override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;

private:
    void showProduct(const ProductRacks &product);
};

// Opens "Penyesuaian Stok" (modal), prepared for a new count.
void ShowPenyesuaianStok();

} // namespace Kandira

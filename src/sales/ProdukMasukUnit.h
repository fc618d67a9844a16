#pragma once
// "Produk Masuk": finished goods from production go onto their racks, line
// by line: product by code or search over all racks, the rack it goes into,
// quantity, selling and cost price, and the shelf life as days or as an
// expiry date (each computing the other from the intake date).

#include "CariBarangUnit.h"
#include "DataControls.h"
#include "LineDocumentForm.h"
#include "StockDocuments.h"

#include <QRadioButton>
#include <QSpinBox>

namespace Kandira {

class TfrmProdukMasuk : public TfrmLineDocument, public GoodsAcceptor {
    Q_OBJECT
public:
    explicit TfrmProdukMasuk(QWidget *parent = nullptr);

    DateEdit *dtTanggal;
    QLineEdit *edtKodeBarang;
    QLineEdit *edtNamabarang;
    RackChoice *edtAsalRak;
    QLineEdit *edtstok;
    MoneyEdit *edtHargaJual;
    MoneyEdit *edtHargaPokok;
    QRadioButton *rbJumlahHari;
    QSpinBox *edtJumlahHari;
    QRadioButton *rbTanggal;
    DateEdit *edtTanggalExpired;
    LinesGrid *dbgDetail;

    // The lines as the intake stores them.
    QVector<IntakeLine> intakeLines() const;

    // The goods search hands its row over: the product with its racks, the
    // rack of the chosen row selected by its id.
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
    void showProduct(const ProductRacks &product, int idrak);
    void daysChanged();
    void expiryChanged();
    void chooseExpiryMode();

    bool m_following = false;
};

// Opens "Produk Masuk" (modal), prepared for a new intake.
void ShowProdukMasuk();

} // namespace Kandira

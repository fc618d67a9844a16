#pragma once
// "Produk Masuk": finished goods from production go onto their racks, line
// by line: product by code or search over all racks, the rack it goes into,
// quantity, selling and cost price, and the shelf life as days or as an
// expiry date (each computing the other from the intake date).

#include "DataControls.h"
#include "StockDocuments.h"
#include "StockLineDocument.h"

#include <QRadioButton>
#include <QSpinBox>

namespace Kandira {

class TfrmProdukMasuk : public ProductRackDocument<IntakeDraft> {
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
    const QVector<IntakeLine> &intakeLines() const { return m_draft.lines(); }

protected:
    // The rack of the search's row, selected by its id.
    void goodsChosen(const ChosenGoods &goods) override;
    void showItem() override;
    IntakeLine inputLine() const override;
    void clearLineInputs() override;
    QString saveDocument() override;
    void prepareHeader(bool opening) override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;

private:
    void daysChanged();
    void expiryChanged();
    void chooseExpiryMode();

    bool m_following = false;
};

// Opens "Produk Masuk" (modal), prepared for a new intake.
void ShowProdukMasuk();

} // namespace Kandira

#pragma once
// "Pembayaran": closes a sale of the till. Customer, terms, a discount on
// the whole sale, the amount paid and the change (both follow every edit);
// Save stores the sale in one transaction, then asks "Cetak Nota?", shows
// the receipt and sends the till back to an empty sale.

#include "DataControls.h"
#include "DocumentLines.h"
#include "TransaksiUnit.h"

#include <QLabel>

namespace Kandira {

class TfrmTransPenjualanKasir;

class TfrmTransPenjualanKasirBayar : public TfrmTransaksi {
    Q_OBJECT
public:
    explicit TfrmTransPenjualanKasirBayar(TfrmTransPenjualanKasir *sale, QWidget *parent = nullptr);

    QLabel *lblJudul;
    DbLookupCombo *cbbPelanggan;
    DbLookupCombo *cbbTermin;
    QLineEdit *edtKas;
    MoneyEdit *edtGrandTotal;
    QLineEdit *edtDiscountNota_Persentase;
    MoneyEdit *edtDiscountNota_Nominal;
    MoneyEdit *edtTotalBersih;
    MoneyEdit *edtBayar;
    MoneyEdit *edtKembali;
    Query *qryPelanggan;
    Query *qryTermin;

    // The number of the sale this window stored, once it has.
    QString savedNumber() const { return m_saved; }

protected:
    void btnSimpanClick() override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;

private:
    void prepare();
    void showFigures();

    TfrmTransPenjualanKasir *m_sale;
    DiscountInputs *m_discount;
    QString m_saved;
};

// Opens the payment of the till's sale (modal); the number stored, or "".
QString ShowPenjualanKasirBayar(TfrmTransPenjualanKasir *sale);

// Shows the receipt of a sale in the report preview (or its template in the
// designer). Nothing for an empty number; a number without a stored sale
// warns "Cannot print, data not found!". False when nothing was shown.
bool PrintNotaJualToko(const QString &nonotajual, bool design = false);

} // namespace Kandira

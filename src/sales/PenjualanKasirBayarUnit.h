#pragma once
// "Pembayaran": closes a sale of the till. Customer, terms, a discount on
// the whole sale, the amount paid and the change (both follow every edit);
// Save stores the sale in one transaction, then asks "Cetak Nota?" and shows
// the receipt; the number stored is the dialog's result.

#include "Cashier.h"
#include "DataControls.h"
#include "DocumentLines.h"
#include "ReportEngine.h"
#include "SaleDocument.h"
#include "TransaksiUnit.h"

#include <QLabel>

namespace Kandira {

class TfrmTransPenjualanKasirBayar : public TfrmTransaksi {
    Q_OBJECT
public:
    // `sale`: the lines and the header's date, operator and cash account.
    TfrmTransPenjualanKasirBayar(const SaleDraft &sale, const CashierInfo &cashier, QWidget *parent = nullptr);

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

    // A copy: this window completes its header (customer, terms, discount, payment).
    SaleDraft m_sale;
    CashierInfo m_cashier;
    DiscountInputs *m_discount;
    QString m_saved;
};

// Opens the payment of a sale (modal); the number stored, or "".
QString ShowPenjualanKasirBayar(const SaleDraft &sale, const CashierInfo &cashier, QWidget *parent);

// Shows the receipt of a sale in the report preview (or its template in the
// designer). Nothing for an empty number; a number without a stored sale
// warns "Cannot print, data not found!". False when nothing was shown. On a
// thermal receipt printer it prints at once, opening the drawer when asked.
bool PrintNotaJualToko(const QString &nonotajual, bool design = false, CashDrawer drawer = CashDrawer::Keep);

} // namespace Kandira

#pragma once
// "Penjualan Kasir": the shop till. The cashier of the logged-in operator
// rings up a sale from the keyboard (or a scanner that types the code and
// Enter): product code or search, quantity against the rack's stock, price,
// per-unit discount in % or Rp; Del removes a line, F9 pays. The lines stay
// on this computer until the payment window stores the sale in one go.
// Closing only hides the window; the next opening prepares it afresh.

#include "DataControls.h"
#include "LineDocumentForm.h"
#include "SaleDocument.h"

#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>

namespace Kandira {

class TfrmTransPenjualanKasir : public GoodsLineDocument<SaleDraft> {
    Q_OBJECT
public:
    explicit TfrmTransPenjualanKasir(QWidget *parent = nullptr);

    QLabel *Label_kasir;
    DateEdit *dtTanggal;
    QLineEdit *edtKodeBarang;
    QLineEdit *edtNamabarang;
    QLineEdit *edtJumlah;
    MoneyEdit *edtHarga;
    QRadioButton *rbDiskonPersen;
    QLineEdit *edtDiskonPersentase;
    QRadioButton *rbDiskonNominal;
    MoneyEdit *edtDiskonNominal;
    QLineEdit *edtRak;
    QLabel *Label_Stok;
    LinesGrid *dbgPenjualan;
    QLabel *lblGrandTotal;
    QStatusBar *StatusBar1;

    // The cashier, today's date, no lines, empty inputs. After a stored sale
    // the cashier read at opening stays (no request while the next customer waits).
    void PrepareSale(bool readCashier = true);
    // The grand total of the lines, and as the window shows it (",0").
    double grandTotal() const { return m_draft.grandTotal(); }
    QString grandTotalText() const;
    const CashierInfo &cashier() const { return m_cashier; }
    QString lastSaleNumber() const;

protected:
    // The racks of the operator's cashier.
    GoodsSearchScope goodsScope() const override;
    void itemMissing() override;
    SaleLine inputLine() const override;
    // A new line's quantity problems take the cashier back to the quantity.
    void refuseLine(SaleLineProblem problem, int row) override;
    void clearLineInputs() override;
    // The till pays with F9; it has no Save of its own.
    QString saveDocument() override { return {}; }
    void prepareHeader(bool opening) override;
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildInputs(QWidget *panel);
    void declareLines();
    void shareGridWidth();
    void payment();
    void reprintLastSale();
    void showTotal();
    CashierInfo m_cashier;
    DiscountInputs *m_discount = nullptr;
};

// Opens the till for the logged-in operator (modal), prepared for a new sale.
void ShowPenjualanKasir();

} // namespace Kandira

#pragma once
// "Penjualan Kasir": the shop till. The cashier of the logged-in operator
// rings up a sale from the keyboard (or a scanner that types the code and
// Enter): product code or search, quantity against the rack's stock, price,
// per-unit discount in % or Rp; Del removes a line, F9 pays. The lines stay
// on this computer until the payment window stores the sale in one go.
// Closing only hides the window; the next opening prepares it afresh.

#include "CariBarangUnit.h"
#include "DataControls.h"
#include "DocumentLines.h"
#include "SaleDocument.h"
#include "TransaksiUnit.h"

#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>

namespace Kandira {

class TfrmTransPenjualanKasir : public TfrmTransaksi, public GoodsAcceptor {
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

    DocumentLinesModel *lines() const { return m_lines; }
    LineEntry *lineEntry() const { return m_entry; }

    // The cashier, today's date, no lines, empty inputs. After a stored sale
    // the cashier read at opening stays (no request while the next customer waits).
    void PrepareSale(bool readCashier = true);
    // The grand total of the lines, and as the window shows it (",0").
    double grandTotal() const;
    QString grandTotalText() const;
    // The lines as the sale stores them.
    QVector<SaleLine> saleLines() const;
    const CashierInfo &cashier() const { return m_cashier; }
    QString lastSaleNumber() const;

    // The goods search (and the lookup of a typed code) hands its row over
    // here: code, name, price, rack and the rack's stock fill the inputs.
    void AcceptChosenGoods(const ChosenGoods &goods) override;

protected:
    bool formKeyDown(QKeyEvent *key, QWidget *focused) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildInputs(QWidget *panel);
    void declareLines();
    void lookUpCode();
    void checkStock();
    void addLine();
    void payment();
    void reprintLastSale();
    void searchGoods(const QString &keywordLabel);
    void itemChanged();
    void showTotal();
    void clearLineInputs();
    void checkLine(DocumentLinesModel::Line &line, int row);

    CashierInfo m_cashier;
    DocumentLinesModel *m_lines;
    LineEntry *m_entry;
    DiscountInputs *m_discount;
};

// Opens the till for the logged-in operator (modal), prepared for a new sale.
void ShowPenjualanKasir();


} // namespace Kandira

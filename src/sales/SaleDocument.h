#pragma once
// The shop till's sale as a document, without widgets: the cashier of the
// logged-in operator, the goods a cashier may sell by code, the figures of a
// sale, its save (number, header, lines, stock, cash in one transaction and
// one request) and the rows of its receipt.

#include "Cashier.h"
#include "DocumentSave.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace Kandira {

// The refusal of a sale discount outside 0 to the grand total.
extern const QString MsgSaleDiscountOverTotal;

// One line: a product from one rack, a quantity, the unit price charged and
// a per-unit discount of that price.
struct SaleLine {
    QString kodebarang;
    int idrak = 0;
    int jumlahitem = 0;
    double hargajual = 0;
    Discount discount;

    double subtotal() const { return (hargajual - discount.nominal) * jumlahitem; }
};

struct SaleHeader {
    QDate tanggal;          // the time of day is the server's at save
    int iduser = 0;
    int idkas = 0;
    int idpelanggan = 0;
    int idtermin = 0;
    Discount discount;      // on the grand total
    double jumlahbayar = 0; // handed over by the customer
};

// The figures of a sale, computed from its lines and header alone.
struct SaleFigures {
    double jumlahtotal = 0;   // grand total of the lines
    Discount discount;        // the sale discount on that total
    double totalBersih = 0;   // net total
    double jumlahkembali = 0; // change; negative when less than the net total was paid
    double kasMasuk = 0;      // what stays in the drawer: the smaller of paid and net

    static SaleFigures of(const SaleHeader &header, const QVector<SaleLine> &lines);
};

class SaleDocument {
public:
    // The grand total of lines (sum of their subtotals).
    static double grandTotal(const QVector<SaleLine> &lines);

    // Refuses values no sale may store (EMessage with the text for the
    // cashier, naming the first): no lines, a quantity below 1, a negative
    // price or payment, a discount outside 0..100 % or 0..its base, a product
    // twice from one rack.
    static void check(const SaleHeader &header, const QVector<SaleLine> &lines);

    // Stores the sale and returns its number. Within one transaction: the
    // racks' stock rows locked in (product, rack) order, the number, the
    // header with its figures computed afresh, the lines, the stock taken
    // off (a rack that would go below zero refuses the whole sale with
    // EStockShortage) and the drawer's money booked to the cash account.
    static QString save(const SaleHeader &header, const QVector<SaleLine> &lines);

    // The statements of that save, as one batch (for the save and the bench).
    static DocumentBatch saveBatch(const SaleHeader &header, const QVector<SaleLine> &lines);

    // The receipt rows of a sale (dataset "Nota"): one row per line, each
    // with the whole header.
    static QString receiptSql(const QString &nonotajual);
};

} // namespace Kandira

#pragma once
// The shop till's sale as a document, without widgets: the cashier of the
// logged-in operator, the goods a cashier may sell by code, the figures of a
// sale, its save (number, header, lines, stock, cash in one transaction and
// one request) and the rows of its receipt.

#include "Cashier.h"
#include "DocumentDraft.h"
#include "DocumentSave.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace Kandira {

// The refusal of a sale discount outside 0 to the grand total.
extern const QString MsgSaleDiscountOverTotal;

// One line: a product from one rack, a quantity, the unit price charged and
// a per-unit discount of that price; with the name, the rack and its stock
// as the till looked them up (shown, and the limit of the quantity).
struct SaleLine {
    QString kodebarang;
    int idrak = 0;
    int jumlahitem = 0;
    double hargajual = 0;
    Discount discount;
    QString namabarang{};
    QString rak{};
    int stok = 0;

    // The one subtotal of a line: the screen, the stored total and the receipt.
    double subtotal() const { return subtotalOf(hargajual, discount.nominal, jumlahitem); }
    static double subtotalOf(double harga, double discountPerUnit, int jumlah)
    {
        return (harga - discountPerUnit) * jumlah;
    }
    // The same formula over a stored line's columns, for the receipt's rows.
    static QString subtotalSql(const QString &harga, const QString &discountPerUnit, const QString &jumlah)
    {
        return QStringLiteral("(%1 - %2) * %3").arg(harga, discountPerUnit, jumlah);
    }
    // More than the rack held when it was looked up.
    bool exceedsStock() const { return jumlahitem > stok; }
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

// What keeps a line out of a sale; the till words it.
enum class SaleLineProblem {
    None,
    NoQuantity,          // below 1
    OverStock,           // above the rack's stock as looked up
    NegativePrice,
    DiscountOverPercent, // a percentage outside 0..100
    DiscountOverPrice,   // an amount outside 0..the price
    Duplicate,           // the product from that rack is a line already
};

// A sale being rung up: its header and its lines, each line checked as it
// goes in or is edited, so the lines a draft holds are always sellable as
// far as the till can tell (the save checks the stock again under lock).
class SaleDraft : public LinesDraft<SaleLine> {
public:
    using Problem = SaleLineProblem;

    SaleHeader header;

    // The check of a line, new (`row` -1) or edited in place (its row): a
    // whole quantity of at least 1 within the rack's stock, a price of at
    // least 0, the discount as it was given within 0..100 % or 0..the
    // price, and no second line of the product from the same rack. A line
    // that passes gets the other discount figure derived from the given one.
    SaleLineProblem checkLine(SaleLine &line, int row = -1) const;
    // Above the rack's stock as looked up: one line per product and rack,
    // so the other lines do not count.
    bool exceedsStock(const SaleLine &line, int = -1) const { return line.exceedsStock(); }
    // The row of the product's line from that rack, or -1.
    int find(const QString &kodebarang, int idrak) const;

    double grandTotal() const;
    // The figures with the header's discount and payment.
    SaleFigures figures() const { return SaleFigures::of(header, m_lines); }
    // The line of a product on a rack as the till showed it, for a message.
    SaleLine lineOf(const QString &kodebarang, int idrak) const;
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
    static QString save(const SaleDraft &sale) { return save(sale.header, sale.lines()); }

    // The statements of that save, as one batch (for the save and the bench).
    static DocumentBatch saveBatch(const SaleHeader &header, const QVector<SaleLine> &lines);

    // The receipt rows of a sale (dataset "Nota"): one row per line, each
    // with the whole header.
    static QString receiptSql(const QString &nonotajual);
};

} // namespace Kandira

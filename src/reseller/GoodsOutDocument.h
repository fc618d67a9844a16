#pragma once
// The goods-out note ("nota reseller") as a document, without widgets:
// goods taken from the shop's racks by a reseller employee, who holds them on
// consignment until a deposit settles them.
//
// A save is one transaction and one request: the racks' stock rows locked
// in (product, rack) order, the number, the header with its total computed
// from the lines, the lines, the goods moved from the racks into the
// employee's reseller stock, and a rack that would go below zero refusing
// the whole note (EStockShortage). Lines of one product and rack (batches
// with different expiry dates) are counted together against that rack.
//
// A delete is one transaction and one request too: the stored note is read
// under a lock and what is stored is reversed, never what a list shows; a
// note that is gone, or whose goods the employee no longer holds (settled by
// a deposit), is refused with a text for the user and nothing changes.

#include "DocumentDraft.h"
#include "DocumentSave.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace Kandira {

// A refusal of a reseller document: the text is for the user, nothing changed.
class EResellerRefused : public EMessage {
public:
    using EMessage::EMessage;
};

// The text when the document to delete is no longer stored.
extern const QString MsgResellerDocumentGone;
// The refusal of a batch that expires before the note's take date.
extern const QString MsgExpiredBeforeTakeDate;

// One batch handed over: a product from one rack, a quantity, the selling
// price and a per-unit discount of it, and when the batch expires.
struct GoodsOutLine {
    QString kodebarang;
    int idrak = 0;
    int jumlah = 0;
    double hargajual = 0;
    Discount discount;       // per unit, of hargajual
    int expiredJumlahHari = 0;
    QDate expiredTanggal;    // a day; the batch is sellable up to and including it
    // Only for messages and the screen: the product's and the rack's names
    // as the user sees them, and the rack's stock as it was looked up.
    QString namabarang;
    QString rak;
    int stok = 0;

    double subtotal() const { return (hargajual - discount.nominal) * jumlah; }
    // The line as a message names it: code, name, rack and expiry date.
    QString describe() const;
};

struct GoodsOutHeader {
    QDate tanggal;           // the take date (a day)
    int idkaryawan = 0;
    int iduser = 0;
};

// A note whose goods were already settled: the employee holds less of one of
// its batches than the note handed over.
class EGoodsOutSettled : public EResellerRefused {
public:
    EGoodsOutSettled(const QString &kodebarang, const QString &namabarang, const QDate &expired, int held,
                     int onNote);
    QString kodebarang() const { return m_kode; }

private:
    QString m_kode;
};

// What keeps a line out of a note; the window words it.
enum class GoodsOutLineProblem {
    None,
    NoQuantity,          // below 1
    NoPrice,             // not above 0
    OverStock,           // with the note's other lines of that product and rack, above the rack's stock
    DiscountOverPercent, // a percentage outside 0..100
    DiscountOverPrice,   // an amount outside 0..the price
    ExpiredBeforeTakeDate,
    Duplicate,           // the batch (product, rack, expiry) is a line already
};

// A goods-out note being entered: its header and its lines, each line
// checked as it goes in.
class GoodsOutDraft : public LinesDraft<GoodsOutLine> {
public:
    using Problem = GoodsOutLineProblem;

    GoodsOutHeader header;

    // The figures typed: a quantity of at least 1 and a price above 0.
    GoodsOutLineProblem checkFigures(const GoodsOutLine &line) const;
    // The quantity, with the note's other lines of the product and rack
    // (all but `row`), above the rack's stock as looked up.
    bool exceedsStock(const GoodsOutLine &line, int row = -1) const;
    // The whole check of a line, new (`row` -1) or stored at `row`: the
    // figures, the stock, the discount as given within 0..100 % or 0..the
    // price, an expiry not before the take date, no second line of the
    // batch. A line that passes gets the other discount figure derived.
    GoodsOutLineProblem checkLine(GoodsOutLine &line, int row = -1) const;

    double total() const;
    // The line of a product on a rack as the window showed it, for a message.
    GoodsOutLine lineOf(const QString &kodebarang, int idrak) const;

private:
    int quantityOnRack(const QString &kodebarang, int idrak, int exceptRow) const;
    int find(const GoodsOutLine &line) const;
};

class GoodsOutDocument {
public:
    static double total(const QVector<GoodsOutLine> &lines);

    // Refuses values no note may store (EResellerRefused naming the first):
    // no employee, no date, no lines, a quantity below 1, a negative price,
    // a discount outside 0..100 % of the price, an expiry before the take
    // date, one batch (product, rack, expiry) twice.
    static void check(const GoodsOutHeader &header, const QVector<GoodsOutLine> &lines);
    // The first line that expires before the take date (-1: none), and the
    // refusal that names such a line.
    static int firstExpiredLine(const QDate &tanggal, const QVector<GoodsOutLine> &lines);
    static QString expiredLineText(const GoodsOutLine &line);

    // Stores the note and returns its number (see above).
    static QString save(const GoodsOutHeader &header, const QVector<GoodsOutLine> &lines);
    static QString save(const GoodsOutDraft &note) { return save(note.header, note.lines()); }
    static DocumentBatch saveBatch(const GoodsOutHeader &header, const QVector<GoodsOutLine> &lines);

    // Deletes the stored note with its effects (see above).
    static void remove(const QString &nonotareseller);
    // The statements of that delete, as one request's text (for the bench).
    static QStringList removeStatements(const QString &nonotareseller);

    // The rows of the printed note (dataset "Nota"): one per line, each with
    // the header, the operator, the rack, the employee and the line's subtotal.
    static QString noteSql(const QString &nonotareseller);
    // The newest stored note ("" when there is none), for the template designer.
    static QString newestNumber();

    // The error numbers the delete's checks raise on the server.
    static constexpr int GoneErrorCode = 30011;
    static constexpr int SettledErrorCode = 30012;
};

} // namespace Kandira

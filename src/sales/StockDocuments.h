#pragma once
// The stock documents, without widgets: finished goods coming in from
// production ("Produk Masuk"), a count that sets racks to the counted stock
// ("Penyesuaian Stok") and raw materials bought from a supplier and paid from
// a cash account ("Pembelian Bahan Baku").
//
// Each save is one transaction and one request between BEGIN and COMMIT:
// the stock rows locked in (code, rack) order, the number, the header, the
// lines, the stock and, for a purchase, the money. A failure rolls all of it
// back, the number included.

#include "DocumentDraft.h"
#include "DocumentSave.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace Kandira {

// ---- Product intake -------------------------------------------------------------

struct IntakeLine {
    QString kodebarang;
    int idrak = 0;
    int jumlah = 0;
    double hargajual = 0;
    double hargapokok = 0;
    int jumlahhari_expired = 0;
    QDate tanggal_expired;
    // Only for the screen: the product's and the rack's names.
    QString namabarang{};
    QString rak{};
};

struct IntakeHeader {
    QDate tanggal; // the time of day is the server's at save
    int iduser = 0;
};

// What keeps a line out of an intake; the window words it.
enum class IntakeLineProblem {
    None,
    NoRack,
    NoQuantity,          // below 1
    NegativeSellingPrice,
    NegativeCostPrice,
    Duplicate,           // the product on that rack is a line already
};

// An intake being entered: its header and its lines, each checked as it goes in.
class IntakeDraft : public LinesDraft<IntakeLine> {
public:
    using Problem = IntakeLineProblem;

    IntakeHeader header;

    // The inputs, in the order they are named: a rack, a quantity of at
    // least 1, a selling and a cost price of at least 0.
    IntakeLineProblem checkFigures(const IntakeLine &line) const;
    // Those, then no second line of the product on the rack (all but `row`).
    IntakeLineProblem checkLine(const IntakeLine &line, int row = -1) const;
};

class IntakeDocument {
public:
    // The expiry date of a shelf life counted from the intake date, and back.
    static QDate expiryOf(const QDate &tanggal, int days) { return tanggal.addDays(days); }
    static int daysUntil(const QDate &tanggal, const QDate &expiry) { return int(tanggal.daysTo(expiry)); }

    // Refuses what no intake may store (EMessage): no lines, no product or
    // rack, a quantity below 1, a negative price, a product twice on one rack.
    static void check(const IntakeHeader &header, const QVector<IntakeLine> &lines);
    // Stores the intake and puts its goods on their racks; returns its number.
    static QString save(const IntakeHeader &header, const QVector<IntakeLine> &lines);
    static QString save(const IntakeDraft &intake) { return save(intake.header, intake.lines()); }
    static DocumentBatch saveBatch(const IntakeHeader &header, const QVector<IntakeLine> &lines);
};

// ---- Stock adjustment --------------------------------------------------------------

struct AdjustmentLine {
    QString kodebarang;
    int idrak = 0;
    int stokbaru = 0;   // the counted stock; 0 empties the rack
    QString keterangan; // the reason
    QString catatan;
    // Only for the screen: the product's and the rack's names and the
    // rack's stock as it was looked up (the save stores the stock it finds).
    QString namabarang{};
    QString rak{};
    int stoklama = 0;
};

struct AdjustmentHeader {
    QDateTime tanggal;
    int iduser = 0;
};

// What keeps a line out of a count; the window words it.
enum class AdjustmentLineProblem {
    None,
    NoRack,
    NoCount,   // below 0: nothing was counted (0 is a count: the rack is empty)
    NoReason,
    Duplicate, // the product on that rack is a line already
};

// A count being entered: its header and its lines, each checked as it goes in.
class AdjustmentDraft : public LinesDraft<AdjustmentLine> {
public:
    using Problem = AdjustmentLineProblem;

    AdjustmentHeader header;

    // The inputs, in the order they are named: a rack, a count, a reason.
    AdjustmentLineProblem checkFigures(const AdjustmentLine &line) const;
    // Those, then no second line of the product on the rack (all but `row`).
    AdjustmentLineProblem checkLine(const AdjustmentLine &line, int row = -1) const;
};

class AdjustmentDocument {
public:
    // Refuses: no lines, no product or rack, a negative count, no reason, a
    // product and rack counted twice.
    static void check(const AdjustmentHeader &header, const QVector<AdjustmentLine> &lines);
    // Stores the count and sets each rack to its counted stock. The old
    // figure stored with each line is the rack's stock as the save found it
    // under lock, not as the window showed it earlier.
    static QString save(const AdjustmentHeader &header, const QVector<AdjustmentLine> &lines);
    static QString save(const AdjustmentDraft &count) { return save(count.header, count.lines()); }
    static DocumentBatch saveBatch(const AdjustmentHeader &header, const QVector<AdjustmentLine> &lines);
};

// ---- Raw-material purchase --------------------------------------------------------

struct PurchaseLine {
    QString kodebarangmentah;
    int idrak = 0;
    int jumlah = 0;
    double hargabeli = 0;
    // Only for the screen: the material's and the rack's names.
    QString namabarang{};
    QString rak{};

    double subtotal() const { return hargabeli * jumlah; }
};

struct PurchaseHeader {
    QDate tanggal;
    QString nobukti;
    int iduser = 0;
    QString catatan;
    int idkas = 0;
    int idsupplier = 0;
};

// What keeps a line out of a purchase; the window words it.
enum class PurchaseLineProblem {
    None,
    NoQuantity,    // below 1
    NegativePrice,
    NoRack,
    Duplicate,     // the material on that rack is a line already
};

// A purchase being entered: its header and its lines, each checked as it goes in.
class PurchaseDraft : public LinesDraft<PurchaseLine> {
public:
    using Problem = PurchaseLineProblem;

    PurchaseHeader header;

    // The inputs, in the order they are named: a quantity of at least 1, a
    // price of at least 0, a rack.
    PurchaseLineProblem checkFigures(const PurchaseLine &line) const;
    // Those, then no second line of the material on the rack (all but `row`).
    PurchaseLineProblem checkLine(const PurchaseLine &line, int row = -1) const;
    double total() const;
};

class PurchaseDocument {
public:
    static double total(const QVector<PurchaseLine> &lines);
    // Refuses: no supplier or cash account, no lines, no material or rack,
    // a quantity below 1, a negative price, a material twice on one rack.
    static void check(const PurchaseHeader &header, const QVector<PurchaseLine> &lines);
    // Stores the purchase, raises the racks' material stock and pays the
    // total out of the cash account, all or nothing.
    static QString save(const PurchaseHeader &header, const QVector<PurchaseLine> &lines);
    static QString save(const PurchaseDraft &purchase) { return save(purchase.header, purchase.lines()); }
    static DocumentBatch saveBatch(const PurchaseHeader &header, const QVector<PurchaseLine> &lines);
};

} // namespace Kandira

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

// ---- Drafts -------------------------------------------------------------------

// The draft of a stock document: its header and its lines of an item on a
// rack, each line checked as it goes in: the inputs as the window names
// them (checkFigures), then no second line of the item on the rack.
template <class LineType, class ProblemType, class HeaderType>
class RackLinesDraft : public LinesDraft<LineType> {
public:
    using Problem = ProblemType;

    HeaderType header;

    virtual ~RackLinesDraft() = default;
    virtual Problem checkFigures(const LineType &line) const = 0;
    // The line new (`row` -1) or at `row`: the figures, then no other line
    // of its item on its rack.
    Problem checkLine(const LineType &line, int row = -1) const
    {
        const Problem figures = checkFigures(line);
        if (figures != Problem::None)
            return figures;
        for (int r = 0; r < this->m_lines.size(); ++r)
            if (r != row && this->m_lines[r].itemCode() == line.itemCode() && this->m_lines[r].idrak == line.idrak)
                return Problem::Duplicate;
        return Problem::None;
    }
};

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

    // What tells two lines on one rack apart.
    const QString &itemCode() const { return kodebarang; }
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

// An intake being entered.
class IntakeDraft : public RackLinesDraft<IntakeLine, IntakeLineProblem, IntakeHeader> {
public:
    // The inputs, in the order they are named: a rack, a quantity of at
    // least 1, a selling and a cost price of at least 0.
    IntakeLineProblem checkFigures(const IntakeLine &line) const override;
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

    // What tells two lines on one rack apart.
    const QString &itemCode() const { return kodebarang; }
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

// A count being entered.
class AdjustmentDraft : public RackLinesDraft<AdjustmentLine, AdjustmentLineProblem, AdjustmentHeader> {
public:
    // The inputs, in the order they are named: a rack, a count, a reason.
    AdjustmentLineProblem checkFigures(const AdjustmentLine &line) const override;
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

    // What tells two lines on one rack apart.
    const QString &itemCode() const { return kodebarangmentah; }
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

// A purchase being entered.
class PurchaseDraft : public RackLinesDraft<PurchaseLine, PurchaseLineProblem, PurchaseHeader> {
public:
    // The inputs, in the order they are named: a quantity of at least 1, a
    // price of at least 0, a rack.
    PurchaseLineProblem checkFigures(const PurchaseLine &line) const override;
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

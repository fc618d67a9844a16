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
};

struct IntakeHeader {
    QDate tanggal; // the time of day is the server's at save
    int iduser = 0;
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
    static DocumentBatch saveBatch(const IntakeHeader &header, const QVector<IntakeLine> &lines);
};

// ---- Stock adjustment --------------------------------------------------------------

struct AdjustmentLine {
    QString kodebarang;
    int idrak = 0;
    int stokbaru = 0;   // the counted stock; 0 empties the rack
    QString keterangan; // the reason
    QString catatan;
};

struct AdjustmentHeader {
    QDateTime tanggal;
    int iduser = 0;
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
    static DocumentBatch saveBatch(const AdjustmentHeader &header, const QVector<AdjustmentLine> &lines);
};

// ---- Raw-material purchase --------------------------------------------------------

struct PurchaseLine {
    QString kodebarangmentah;
    int idrak = 0;
    int jumlah = 0;
    double hargabeli = 0;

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

class PurchaseDocument {
public:
    static double total(const QVector<PurchaseLine> &lines);
    // Refuses: no supplier or cash account, no lines, no material or rack,
    // a quantity below 1, a negative price, a material twice on one rack.
    static void check(const PurchaseHeader &header, const QVector<PurchaseLine> &lines);
    // Stores the purchase, raises the racks' material stock and pays the
    // total out of the cash account, all or nothing.
    static QString save(const PurchaseHeader &header, const QVector<PurchaseLine> &lines);
    static DocumentBatch saveBatch(const PurchaseHeader &header, const QVector<PurchaseLine> &lines);
};

} // namespace Kandira

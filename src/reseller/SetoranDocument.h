#pragma once
// A reseller's deposit (setoran) as a document, without widgets: the goods an
// employee holds split into what may be sold and what has expired, the
// settlement figures, the save (number, header, sold and returned lines,
// reseller stock, cash and receivable in one transaction and one request),
// its deletion from what is stored, and the rows of its printed note.
//
// A deposit never touches the racks: sold goods are gone and expired goods
// come back only to be written off, so only the employee's reseller stock,
// the cash account and the employee's receivable change.

#include "DocumentSave.h"
#include "GoodsOutDocument.h"

#include <QDate>
#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>

namespace Kandira {

// One batch the employee holds (product, expiry, price) and the quantity the
// deposit settles of it: sold on a sellable line, returned on a return line.
struct SetoranLine {
    QString kodebarang;
    QString namabarang;       // shown and named in messages only
    QDateTime expired_tanggal;
    double hargajual = 0;
    int stok_lama = 0;        // held when the goods were collected
    int jumlah = 0;           // sold or returned

    double subtotal() const { return jumlah * hargajual; }
    int sisa() const { return stok_lama - jumlah; }
};

// The goods of one employee for a deposit on one day. A batch expiring on
// the deposit day itself may still be sold; one that expired the day before
// comes back whole.
struct SetoranGoods {
    QVector<SetoranLine> terjual; // sellable, nothing sold yet
    QVector<SetoranLine> retur;   // expired, all of it returned
    // The expiry symbols of the days of the month these batches expire on
    // (expired_logo by day), for matching a line with the goods in hand.
    QMap<int, QByteArray> logos;

    static bool isSellable(const QDateTime &expired, const QDate &tanggal) { return expired.date() >= tanggal; }
    static SetoranGoods split(const QVector<SetoranLine> &held, const QDate &tanggal);
    // One request: every reseller-stock row of the employee (rows holding 0
    // too) with the product's name, and the expiry symbols of their days.
    static SetoranGoods collect(int idkaryawan, const QDate &tanggal);
};

struct SetoranHeader {
    int idkaryawan = 0;
    QDate tanggal;
    int idkas = 0;
    int iduser = 0;
    Discount komisi;            // of the sales total, in % or as an amount
    double biaya_transport = 0;
    double total_bayar = 0;
};

// The settlement, computed from the sold lines and the header alone.
struct SetoranFigures {
    double total_penjualan = 0; // value of the goods sold
    Discount komisi;            // the commission on that value
    double biaya_transport = 0;
    double total_setoran = 0;   // amount due: sales - commission - transport
    double total_bayar = 0;
    double hutang_bayar = 0;    // unpaid remainder; below 0 when more was paid

    static SetoranFigures of(const SetoranHeader &header, const QVector<SetoranLine> &terjual);
};

// A deposit as it is being made: the header and the typed lines. It works
// out its own settlement and says why it may not be stored; the save takes
// it as it is and the window only words the answer.
struct SetoranDraft {
    SetoranHeader header;
    QVector<SetoranLine> terjual; // every sellable batch, also those with nothing sold
    QVector<SetoranLine> retur;

    SetoranFigures figures() const { return SetoranFigures::of(header, terjual); }
    // The user's text for what no deposit may store ("" when it may be
    // stored): no employee or cash account, a quantity below 0 or above what
    // was held when collected, an amount below 0, a commission above the
    // sales, a sold line that has expired, a batch twice.
    QString refusal() const;
};

// A deposit (or its deletion) the data refuses; the text is for the user and
// nothing was written.
class ESetoranRefused : public EResellerRefused {
public:
    using EResellerRefused::EResellerRefused;
};

// Sold plus returned of a batch above what the employee holds now (another
// workstation may have settled some of it meanwhile). `held` is the stock
// before this deposit.
class EResellerStockShortage : public ESetoranRefused {
public:
    EResellerStockShortage(const QString &kode, const QDateTime &expired, double harga, int held);
    QString kode() const { return m_kode; }
    QDateTime expired() const { return m_expired; }
    double harga() const { return m_harga; }
    int held() const { return m_held; }

private:
    QString m_kode;
    QDateTime m_expired;
    double m_harga;
    int m_held;
};

// "...melebihi Stok Reseller!" with the batch and what is held.
QString ResellerStockShortageText(const QString &kode, const QString &nama, const QDateTime &expired, int held);

// The employee's reseller-stock rows a deposit takes goods from: locked in
// key order before anything is written, and refused under that lock when
// one would go below zero.
class ResellerStockGuard {
public:
    static constexpr int ShortageErrorCode = 30021;

    struct Move {
        QString kode;
        QDateTime expired;
        double harga = 0;
        int jumlah = 0;
    };

    ResellerStockGuard(int idkaryawan, const QVector<Move> &moves);
    bool isEmpty() const { return m_moves.isEmpty(); }
    QString lockStatement() const;
    // After the stock routine: fails with ShortageErrorCode naming the first batch below zero.
    QString refuseBelowZeroStatement() const;
    // Called only from the handler that caught `e`: another error goes on as it is.
    [[noreturn]] static void rethrow(const EDatabaseError &e);

private:
    QString keyList() const;

    int m_idkaryawan;
    QVector<Move> m_moves; // merged per batch, in key order
};

class SetoranDocument {
public:
    // Stores the deposit and returns its number; a draft with a refusal is
    // refused with it (ESetoranRefused) before anything is sent. One
    // transaction: the batches locked, the number, the header with its
    // figures computed afresh, every sellable line (also those with nothing
    // sold) and every return line, the reseller stock lowered (refused whole
    // when a batch would go below zero: EResellerStockShortage), the amount
    // paid into the cash account and the remainder onto the employee's
    // receivable.
    static QString save(const SetoranDraft &draft);
    static DocumentBatch saveBatch(const SetoranDraft &draft);

    // Deletes a stored deposit: its header read under lock, its goods put back
    // into the employee's stock, the amount paid taken out of its account and
    // the remainder off the receivable, all from the stored row; a deposit
    // that is gone throws ESetoranRefused(MsgResellerDocumentGone) and changes
    // nothing.
    static void remove(const QString &nonotasetoran);

    // The rows of the printed note (dataset "Nota"): the header with each
    // sold line (jenis "terjual") and each returned line (jenis "retur"); a
    // returned line carries its quantity in stok_terjual too.
    static QString noteSql(const QString &nonotasetoran);
};

// The browser's delete of a deposit (see SetoranDocument::remove).
void DeleteSetoranReseller(const QString &nonotasetoran);

} // namespace Kandira

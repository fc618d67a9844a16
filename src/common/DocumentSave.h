#pragma once
// The pieces every document save is built from (sale, intake, adjustment,
// purchase, reseller notes, cash vouchers), without widgets:
//
//  - DocumentBatch: the number from sp_kode, the document's statements and
//    the number read back, sent as ONE request inside the caller's
//    transaction (RunInTransaction), each result checked;
//  - StockGuard: the rack-stock rows a document takes goods from, locked in
//    one stable order (product, rack) and refused, under that lock, when a
//    row would go below zero (EStockShortage names the product);
//  - Discount: a discount given in percent or as an amount of a base figure,
//    the other figure derived with the program's rounding.
//
// A document class (SaleDocument and its kin) takes plain values, checks
// them, fills a DocumentBatch and runs it through SaveDocument.

#include "Errors.h"
#include "SqlBatch.h"
#include "SqlText.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace Kandira {

// ---- Numbered documents ------------------------------------------------------

class DocumentBatch {
public:
    // `numberKind` is the sp_kode key ("penjualan", "produk_masuk", ...); the
    // new number is the batch's first statement, held in numberVariable().
    explicit DocumentBatch(const QString &numberKind);

    // The SQL expression of the new number, for the header and the lines.
    static QString numberVariable() { return QStringLiteral("@kandira_nomor"); }

    // Statements run before the number is taken (the stock locks): a refused
    // document then waits for nothing and holds no counter.
    DocumentBatch &addBeforeNumber(const QString &statement);
    DocumentBatch &add(const QString &statement);
    DocumentBatch &operator<<(const QString &statement) { return add(statement); }

    QString text() const;

    // Sends everything as one request on the shared connection and returns
    // the number issued. Must run inside a transaction (SaveDocument), so a
    // failed statement leaves neither rows nor a used number behind.
    QString exec() const;

private:
    SqlBatch toBatch() const;

    QString m_kind;
    QStringList m_before;
    QStringList m_statements;
};

// Runs `build` in one transaction (retried whole on deadlock or lock wait
// timeout) and returns the number its batch issued. `build` is called again
// on a retry, so it must only read its own arguments.
QString SaveDocument(const std::function<DocumentBatch()> &build);

// ---- Rack stock ----------------------------------------------------------------

// Goods of one product leaving one rack.
struct RackQuantity {
    QString kode;
    int idrak = 0;
    int jumlah = 0;
};

// A document that would take a rack's stock below zero. `available` is the
// stock the rack held before the document.
class EStockShortage : public EMessage {
public:
    EStockShortage(const QString &kode, int idrak, int available);
    QString kode() const { return m_kode; }
    int idrak() const { return m_idrak; }
    int available() const { return m_available; }

private:
    QString m_kode;
    int m_idrak;
    int m_available;
};

// "Penjualan tidak boleh melebihi Stok Persediaan!", and the same warning
// naming the product, its rack and the stock there.
extern const QString MsgStockExceeded;
QString StockShortageText(const QString &kodebarang, const QString &namabarang, const QString &rak, int stok);

class StockGuard {
public:
    // The server error a refusal arrives as (a SIGNAL of the guard's statement).
    static constexpr int ShortageErrorCode = 30001;

    // A stock table keyed by (codeColumn, idrak) with its quantity in `stok`.
    explicit StockGuard(const QString &table = QStringLiteral("barang_stok"),
                        const QString &codeColumn = QStringLiteral("kodebarang"));

    // Lines of one product and rack are added together; the result is sorted
    // by product and rack, the order every document locks in.
    static QVector<RackQuantity> merged(const QVector<RackQuantity> &moves);

    // Locks the rows the goods leave (SELECT ... FOR UPDATE in key order):
    // two tills selling from the same racks wait for each other in the same
    // order instead of deadlocking.
    QString lockStatement(const QVector<RackQuantity> &moves) const;

    // Run after the stock routine has taken the goods off: fails with
    // ShortageErrorCode, naming the first product and rack now below zero.
    QString refuseBelowZeroStatement(const QVector<RackQuantity> &moves) const;

    // EStockShortage for the guard's refusal; any other error is rethrown as
    // is. Called only from the handler that caught `e`.
    [[noreturn]] static void rethrow(const EDatabaseError &e);

private:
    QString keyList(const QVector<RackQuantity> &moves) const;

    QString m_table;
    QString m_codeColumn;
};

// ---- Discounts -------------------------------------------------------------------

// A discount on a base figure (a unit price, a sale's grand total). Amounts
// are whole currency units, percentages have two decimals; the figure the
// user typed is kept and the other one derived from it.
struct Discount {
    double persen = 0;
    double nominal = 0;
    bool byPercent = true;

    static Discount fromPercent(double persen, double base);
    static Discount fromAmount(double nominal, double base);
    // The same choice applied to another base (the price changed): the typed
    // figure stays, the other one follows.
    Discount rebased(double base) const;
    // Within 0..100 % and 0..base.
    bool isWithin(double base) const;
    // The figure the user gave (the percentage or the amount) within its
    // bounds, 0..100 % or 0..base; the derived one is not looked at.
    bool givenWithin(double base) const;
};

// Whole currency units, halves away from zero.
double roundMoney(double value);
double roundPercent(double value);

} // namespace Kandira

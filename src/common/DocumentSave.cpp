#include "DocumentSave.h"

#include "FormatSettings.h"
#include "SqlText.h"

#include <QMap>
#include <QPair>

#include <cmath>

namespace Kandira {

const QString MsgStockExceeded = QStringLiteral("Penjualan tidak boleh melebihi Stok Persediaan!");

QString StockShortageText(const QString &kodebarang, const QString &namabarang, const QString &rak, int stok)
{
    return MsgStockExceeded + QLatin1Char('\n') + kodebarang + QStringLiteral(" - ") + namabarang
        + QStringLiteral(" (") + rak + QStringLiteral("): Stok ") + formatAmount(stok);
}

// ---- DocumentBatch -------------------------------------------------------------

DocumentBatch::DocumentBatch(const QString &numberKind) : m_kind(numberKind) {}

DocumentBatch &DocumentBatch::addBeforeNumber(const QString &statement)
{
    m_before << statement;
    return *this;
}

DocumentBatch &DocumentBatch::add(const QString &statement)
{
    m_statements << statement;
    return *this;
}

namespace {

// A cluster node that aborts a transaction half-way through a request (a
// conflict with another node's commit, the node leaving its cluster) may go
// on with the request's next statements outside any transaction, each
// committed at once: a stock or cash move without its document. Before each
// statement after the first, this ends the request with a conflict instead,
// and the whole save runs again.
const QString StillInTransaction = QStringLiteral(
    "BEGIN NOT ATOMIC\n"
    "  IF @@in_transaction = 0 THEN\n"
    "    SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'The transaction was rolled back half-way';\n"
    "  END IF;\n"
    "END");

} // namespace

SqlBatch DocumentBatch::toBatch() const
{
    QStringList statements = m_before;
    statements << QStringLiteral("CALL sp_kode(%1, %2)").arg(QuotedStr(m_kind), numberVariable());
    statements += m_statements;
    SqlBatch batch;
    for (const QString &s : std::as_const(statements)) {
        if (!batch.isEmpty())
            batch << StillInTransaction;
        batch << s;
    }
    batch << QStringLiteral("SELECT %1").arg(numberVariable());
    return batch;
}

QString DocumentBatch::text() const { return toBatch().text(); }

QString DocumentBatch::exec() const
{
    const QVector<BatchResult> results = toBatch().exec();
    // The read-back of the number is the batch's last result set.
    for (int i = results.size() - 1; i >= 0; --i) {
        if (!results[i].isSelect)
            continue;
        const QString number = results[i].rows.isEmpty() ? QString() : results[i].rows.first().value(0).toString();
        if (!number.isEmpty())
            return number;
        break;
    }
    throw EMessage(QStringLiteral("No document number was issued for '%1'").arg(m_kind));
}

QString SaveDocument(const std::function<DocumentBatch()> &build)
{
    QString number;
    RunInTransaction([&] {
        try {
            number = build().exec();
        } catch (const EDatabaseError &e) {
            StockGuard::rethrow(e);
        }
    });
    return number;
}

// ---- Stock -----------------------------------------------------------------------

EStockShortage::EStockShortage(const QString &kode, int idrak, int available)
    : EMessage(QStringLiteral("Stock of %1 on rack %2 is %3")
                   .arg(kode, QString::number(idrak), QString::number(available))),
      m_kode(kode), m_idrak(idrak), m_available(available)
{
}

StockGuard::StockGuard(const QString &table, const QString &codeColumn)
    : m_table(table), m_codeColumn(codeColumn)
{
}

QVector<RackQuantity> StockGuard::merged(const QVector<RackQuantity> &moves)
{
    QMap<QPair<QString, int>, int> sums; // sorted by product, then rack
    for (const RackQuantity &m : moves)
        sums[{m.kode, m.idrak}] += m.jumlah;
    QVector<RackQuantity> out;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        out.append(RackQuantity{it.key().first, it.key().second, it.value()});
    return out;
}

QString StockGuard::keyList(const QVector<RackQuantity> &moves) const
{
    QStringList keys;
    for (const RackQuantity &m : moves)
        keys << QStringLiteral("(%1,%2)").arg(QuotedStr(m.kode), QString::number(m.idrak));
    return keys.join(QLatin1Char(','));
}

QString StockGuard::lockStatement(const QVector<RackQuantity> &moves) const
{
    const QVector<RackQuantity> rows = merged(moves);
    // Through the primary key, so only these rows are locked, in key order.
    return QStringLiteral("SELECT %1, idrak, stok FROM %2 FORCE INDEX (PRIMARY) WHERE (%1, idrak) IN (%3) "
                          "ORDER BY %1, idrak FOR UPDATE")
        .arg(m_codeColumn, m_table, keyList(rows));
}

QString StockGuard::refuseBelowZeroStatement(const QVector<RackQuantity> &moves) const
{
    const QVector<RackQuantity> rows = merged(moves);
    // The moved quantities as a derived table, to report the stock as it was.
    QStringList moved;
    for (const RackQuantity &m : rows)
        moved << QStringLiteral("SELECT %1 AS kode, %2 AS idrak, %3 AS jumlah")
                     .arg(QuotedStr(m.kode), QString::number(m.idrak), QString::number(m.jumlah));
    // The rows are this transaction's own (locked and changed), so a read
    // sees their current figures. It goes from the moved rows to the stock
    // rows by key: a read inside a compound statement takes shared locks,
    // and any other row it touched would make it wait on another till.
    return QStringLiteral(
               "BEGIN NOT ATOMIC\n"
               "  DECLARE v_kurang VARCHAR(200);\n"
               "  SET v_kurang = (SELECT CONCAT(s.idrak, CHAR(9), s.stok + m.jumlah, CHAR(9), s.%1)\n"
               "                    FROM (%3) m STRAIGHT_JOIN %2 s FORCE INDEX (PRIMARY)\n"
               "                      ON s.%1 = m.kode AND s.idrak = m.idrak\n"
               "                   WHERE s.stok < 0 ORDER BY s.%1, s.idrak LIMIT 1);\n"
               "  IF v_kurang IS NOT NULL THEN\n"
               "    SIGNAL SQLSTATE '45000' SET MYSQL_ERRNO = %4, MESSAGE_TEXT = v_kurang;\n"
               "  END IF;\n"
               "END")
        .arg(m_codeColumn, m_table, moved.join(QStringLiteral(" UNION ALL ")), QString::number(ShortageErrorCode));
}

void StockGuard::rethrow(const EDatabaseError &e)
{
    if (e.errorCode() != ShortageErrorCode)
        throw; // as it is: a copy would lose what kind of error it is
    // "<idrak> TAB <stock before> TAB <code>": the code last, as it may hold anything.
    const QString text = e.message();
    const int first = text.indexOf(QLatin1Char('\t'));
    const int second = first < 0 ? -1 : text.indexOf(QLatin1Char('\t'), first + 1);
    if (second < 0)
        throw; // as it is: a copy would lose what kind of error it is
    throw EStockShortage(text.mid(second + 1), text.left(first).toInt(),
                         text.mid(first + 1, second - first - 1).toInt());
}

// ---- Discount ------------------------------------------------------------------------

double roundMoney(double value) { return std::round(value); }
double roundPercent(double value) { return std::round(value * 100.0) / 100.0; }

Discount Discount::fromPercent(double persen, double base)
{
    Discount d;
    d.byPercent = true;
    d.persen = persen;
    d.nominal = base == 0 ? 0 : roundMoney(persen / 100.0 * base);
    return d;
}

Discount Discount::fromAmount(double nominal, double base)
{
    Discount d;
    d.byPercent = false;
    d.nominal = nominal;
    d.persen = base == 0 ? 0 : roundPercent(nominal / base * 100.0);
    return d;
}

Discount Discount::rebased(double base) const
{
    return byPercent ? fromPercent(persen, base) : fromAmount(nominal, base);
}

bool Discount::isWithin(double base) const
{
    return persen >= 0 && persen <= 100 && nominal >= 0 && nominal <= base;
}

bool Discount::givenWithin(double base) const
{
    return byPercent ? persen >= 0 && persen <= 100 : nominal >= 0 && nominal <= base;
}

} // namespace Kandira

#include "SqlBatch.h"

#include "DbSession.h"
#include "DbTransaction.h"
#include "Errors.h"

#include <QRandomGenerator>

#include "Messages.h"
#include "UserPrompt.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace Kandira {

int BatchResult::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant BatchResult::value(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    if (row < 0 || row >= rows.size() || column < 0)
        return {};
    return rows[row][column];
}

SqlBatch::SqlBatch(const QString &connectionName) : m_connection(connectionName) {}

SqlBatch &SqlBatch::add(const QString &statement)
{
    m_statements << statement;
    return *this;
}

QString SqlBatch::text() const { return m_statements.join(QStringLiteral(";\n")); }

namespace {

BatchResult readResult(QSqlQuery &q)
{
    BatchResult r;
    r.isSelect = q.isSelect();
    if (r.isSelect) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            r.fields << rec.fieldName(i);
        while (q.next()) {
            QVector<QVariant> row(rec.count());
            for (int i = 0; i < rec.count(); ++i)
                row[i] = q.value(i);
            r.rows << row;
        }
    } else {
        r.rowsAffected = q.numRowsAffected();
    }
    return r;
}

} // namespace

QVector<BatchResult> SqlBatch::exec() const
{
    QVector<BatchResult> results;
    if (m_statements.isEmpty())
        return results;
    QSqlDatabase db = m_connection.isEmpty() ? sharedConnection() : QSqlDatabase::database(m_connection);
    const bool repeatable = std::all_of(m_statements.cbegin(), m_statements.cend(), isRepeatableStatement);
    for (;;) {
        QSqlQuery q = runStatement(db, text(), repeatable);
        results << readResult(q);
        // The driver fetches the following results one by one; a statement that
        // failed ends the chain with its error set.
        while (q.nextResult())
            results << readResult(q);
        if (!q.lastError().isValid())
            return results;
        const QSqlError error = q.lastError();
        if (!repeatable || !isConnectionLost(error.nativeErrorCode().toInt()))
            raiseStatementError(db, error);
        // Only reads: after the reconnect the whole batch is simply sent again.
        results.clear();
        recoverLostConnection(db, error, LostWork::Repeatable);
    }
}

bool isRetryableConflict(int errorCode) { return errorCode == 1213 || errorCode == 1205; }

namespace {
std::atomic<qint64> g_committed{0};
std::atomic<qint64> g_conflicts{0};
std::atomic<qint64> g_failovers{0};
} // namespace

TransactionCounts transactionCounts()
{
    return TransactionCounts{g_committed.load(), g_conflicts.load(), g_failovers.load()};
}

void RunInTransaction(const std::function<void()> &work, int attempts)
{
    bool reconnected = false;
    for (int attempt = 1;; ++attempt) {
        // Only the outermost runner may start over, and only it learns that
        // its session was lost instead of ending the action.
        const bool outermost = !DbTransaction::active();
        try {
            std::optional<TransactionRetryScope> retry;
            if (outermost)
                retry.emplace();
            DbTransaction transaction;
            work();
            transaction.commit();
            if (outermost)
                ++g_committed;
            break;
        } catch (const ETransactionLost &) {
            if (!outermost)
                throw;
            if (attempt >= attempts)
                WarnAndAbort(MsgNotSavedConnectionLost());
            ++g_failovers;
            reconnected = true;
            continue; // the reconnect has waited already
        } catch (const EDatabaseError &e) {
            // The guard has rolled back.
            if (!outermost || attempt >= attempts)
                throw;
            if (!isRetryableConflict(e.errorCode())) {
                // A cluster node losing the others aborts its transactions
                // half-way, and their next statement fails in any odd way.
                if (!recoverFromClusterChange(sharedConnection()))
                    throw;
                ++g_failovers;
                reconnected = true;
                continue;
            }
            ++g_conflicts;
        }
        // A short, growing and jittered pause lets the other till finish.
        QThread::msleep(20 * attempt + QRandomGenerator::global()->bounded(30));
    }
    // Only now, with the work stored, is there something to tell.
    if (reconnected)
        prompt().message(MsgIcon::Information, MsgConnectionRestored(), MsgButtons::Ok);
}

} // namespace Kandira

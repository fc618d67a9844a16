#include "SqlBatch.h"

#include "DbSession.h"
#include "DbTransaction.h"
#include "Errors.h"

#include <QRandomGenerator>

#include <algorithm>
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

void RunInTransaction(const std::function<void()> &work, int attempts)
{
    for (int attempt = 1;; ++attempt) {
        bool outermost = false;
        try {
            DbTransaction transaction;
            outermost = transaction.isOutermost();
            work();
            transaction.commit();
            return;
        } catch (const EDatabaseError &e) {
            // The guard has rolled back; only the outermost one may start over.
            if (!outermost || !isRetryableConflict(e.errorCode()) || attempt >= attempts)
                throw;
        }
        // A short, growing and jittered pause lets the other till finish.
        QThread::msleep(20 * attempt + QRandomGenerator::global()->bounded(30));
    }
}

} // namespace Kandira

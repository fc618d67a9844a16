#pragma once
// Several statements sent to the server as one request. A document's save
// (number, header, lines, stock, cash) costs one round trip this way; every
// result of the batch is stepped through and the first failed statement
// raises EDatabaseError, so a failure half-way is never taken for success.

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace Kandira {

// The outcome of one statement of a batch.
struct BatchResult {
    bool isSelect = false;
    QStringList fields;                 // column names of a result set
    QVector<QVector<QVariant>> rows;    // its rows
    int rowsAffected = -1;              // INSERT / UPDATE / DELETE

    int fieldIndex(const QString &name) const;
    QVariant value(int row, const QString &field) const;
};

class SqlBatch {
public:
    // Empty name: the shared connection.
    explicit SqlBatch(const QString &connectionName = QString());

    // One statement, without its closing semicolon. Values go in through
    // QuotedStr / SqlNumber, never as typed text.
    SqlBatch &add(const QString &statement);
    SqlBatch &operator<<(const QString &statement) { return add(statement); }

    bool isEmpty() const { return m_statements.isEmpty(); }
    int size() const { return m_statements.size(); }
    QString text() const;

    // Sends the statements as one request and returns one result per result
    // the server sent (a CALL adds one of its own after any rows it returns).
    // Throws EDatabaseError for the first statement that failed.
    QVector<BatchResult> exec() const;

private:
    QString m_connection;
    QStringList m_statements;
};

// True for the errors after which a transaction may simply run again:
// deadlock (1213) and lock wait timeout (1205).
bool isRetryableConflict(int errorCode);

// Runs `work` inside one DbTransaction and commits it. A deadlock, a lock
// wait timeout or a cluster's certification conflict (1213, also at COMMIT)
// rolls everything back and runs `work` again after a short random pause; a
// lost connection or a node cut off from its cluster moves to the next
// server and runs it again there (the user is told afterwards that the
// connection was restored). Up to `attempts` times in all, then the error
// reaches the caller; inside an outer transaction there is no retry (the
// outer one decides). `work` must therefore take all its values from its
// arguments, not from what an earlier attempt changed.
void RunInTransaction(const std::function<void()> &work, int attempts = 12);

// Counts of this process's transactions run by RunInTransaction, for
// measuring a cluster's cost.
struct TransactionCounts {
    qint64 committed = 0;
    qint64 conflicts = 0; // attempts run again after 1213 / 1205
    qint64 failovers = 0; // attempts run again on another session
};
TransactionCounts transactionCounts();

} // namespace Kandira

#pragma once
// Scope guard for one database transaction on the shared connection: every
// statement of a document's save or delete runs inside it, commit() makes
// them permanent together, and leaving the scope without commit (an
// exception on the way) rolls all of them back. A guard opened inside
// another one joins it; only the outermost commits.

#include <QSqlDatabase>

namespace Kandira {

class DbTransaction {
public:
    DbTransaction();
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    void commit();
    // False when this guard joined a transaction opened further out.
    bool isOutermost() const { return m_outermost; }
    // True while a guard is open on this thread's shared connection.
    static bool active();

private:
    QSqlDatabase m_db;
    bool m_outermost = false;
    bool m_done = false;
};

} // namespace Kandira

#include "DbTransaction.h"

#include "Errors.h"
#include "GlobalUnit.h"

#include <QSqlError>

namespace Kandira {

namespace {
int g_depth = 0;

[[noreturn]] void fail(const QSqlDatabase &db)
{
    throw EDatabaseError(db.lastError().nativeErrorCode().toInt(), db.lastError().text());
}
} // namespace

DbTransaction::DbTransaction() : m_db(sharedConnection())
{
    m_outermost = g_depth == 0;
    if (m_outermost && !m_db.transaction())
        fail(m_db);
    ++g_depth;
}

DbTransaction::~DbTransaction()
{
    --g_depth;
    if (m_outermost && !m_done)
        m_db.rollback();
}

void DbTransaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    if (m_outermost && !m_db.commit()) {
        m_db.rollback();
        fail(m_db);
    }
}

} // namespace Kandira

#include "DbTransaction.h"

#include "DbSession.h"
#include "Errors.h"
#include "GlobalUnit.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Kandira {

namespace {
// Per thread, as the shared connection is (GlobalUnit).
thread_local int g_depth = 0;
} // namespace

DbTransaction::DbTransaction() : m_db(sharedConnection())
{
    m_outermost = g_depth == 0;
    // Nothing has run yet, so a begin that met a lost connection may be sent again.
    if (m_outermost)
        runStatement(m_db, QStringLiteral("START TRANSACTION"), true);
    ++g_depth;
}

DbTransaction::~DbTransaction()
{
    --g_depth;
    // Never through runStatement: a destructor must not wait for a server or
    // throw, and a lost session has been rolled back by the server anyway.
    if (m_outermost && !m_done)
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

void DbTransaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_outermost)
        return;
    QSqlError error;
    {
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("COMMIT")))
            return;
        error = q.lastError();
    }
    // Whether a COMMIT that lost its answer went through cannot be known here.
    if (isConnectionLost(error.nativeErrorCode().toInt()))
        recoverLostConnection(m_db, error, LostWork::Commit);
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    throw EDatabaseError(error.nativeErrorCode().toInt(),
                         error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

bool DbTransaction::active() { return g_depth > 0; }

} // namespace Kandira

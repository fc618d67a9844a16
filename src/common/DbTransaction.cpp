#include "DbTransaction.h"

#include "DbSession.h"
#include "Errors.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Kandira {

DbTransaction::DbTransaction() : m_db(sharedConnection())
{
    // Nothing has run yet, so a begin that met a lost connection may be sent again.
    if (enterSharedTransaction()) {
        m_outermost = true;
        try {
            runStatement(m_db, QStringLiteral("START TRANSACTION"), true);
        } catch (...) {
            leaveSharedTransaction();
            throw;
        }
    }
}

DbTransaction::~DbTransaction()
{
    leaveSharedTransaction();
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
    // A cluster node cut off from the others refuses the COMMIT before the
    // transaction leaves it: nothing was stored, as with a statement before.
    if (error.nativeErrorCode().toInt() == NodeNotReadyError)
        recoverLostConnection(m_db, error, LostWork::Write);
    // Whether a COMMIT that lost its answer went through cannot be known here.
    if (isConnectionLost(error.nativeErrorCode().toInt()))
        recoverLostConnection(m_db, error, LostWork::Commit);
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    throw EDatabaseError(error.nativeErrorCode().toInt(),
                         error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

bool DbTransaction::active() { return sharedTransactionOpen(); }

} // namespace Kandira

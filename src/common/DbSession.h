#pragma once
// Every statement the program sends goes through runStatement(), the one
// place that notices a lost server connection (a restarted or unreachable
// server, a killed session) and deals with it:
//
//  - the connection is opened again with the same settings and session
//    modes, a few tries with short waits, while a busy indicator shows;
//  - a read outside a transaction is sent again, and the user is told once
//    that the connection was restored;
//  - work inside a transaction has been rolled back by the server with the
//    lost session: a transaction that RunInTransaction runs is run again
//    whole on the new session (ETransactionLost); any other one ends with
//    the user told that the data was not saved and can be saved again (EAbort);
//  - a write outside a transaction is not repeated either (the server may or
//    may not have run it), the user is asked to check it;
//  - when the server stays away the user gets one clear message, the action
//    ends, and the next action tries again.
// Whatever lived in the old session (temporary tables, session variables)
// is gone; sessionEvents() tells the windows that keep such state.
//
// The settings may name several servers, the nodes of a cluster
// ("db1,db2,db3"): the program works on the first that answers and is ready
// (a node cut off from the others answers 1047 and is passed over), and a
// lost connection, or such a node, moves on to the next one.

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "Errors.h"

#include <functional>

class QSqlError;

namespace Kandira {

// True for the client and server errors that mean the session is gone, or
// that its server can take no work (a cluster node cut off from the others).
bool isConnectionLost(int errorCode);

// The error of a cluster node outside the primary component.
constexpr int NodeNotReadyError = 1047;

// The servers a `server=` setting names (comma separated), in its order.
QStringList serverList(const QString &setting);

// False for a cluster node outside the primary component; a server that is
// no cluster node is always ready. Throws EDatabaseError.
bool isServerReady(const QSqlDatabase &db);

// After a transaction failed on `db`: true when the failure may have come
// from its cluster rather than from the work, so the transaction should run
// again. A node that has lost the others moves `db` to the next ready server
// (EAbort with a message when none answers); a node whose cluster changed
// since it was last looked at (it left and came back, or another node did)
// has aborted its open transactions half-way, whose next statement then
// fails in any odd way. Always false for a server that is no cluster node.
bool recoverFromClusterChange(const QSqlDatabase &db);

// The server the shared connection works on ("" without a connection).
QString currentServer();

// Work of a transaction that the server rolled back with its lost session,
// now connected again (to the same server or the next): the transaction may
// run again whole. Thrown only inside a TransactionRetryScope.
class ETransactionLost : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// Marks, on this thread, a transaction that its runner will run again whole.
class TransactionRetryScope {
public:
    TransactionRetryScope();
    ~TransactionRetryScope();
    TransactionRetryScope(const TransactionRetryScope &) = delete;
    TransactionRetryScope &operator=(const TransactionRetryScope &) = delete;
};

// True for statements that only read (SELECT, SHOW, ...) or only set the
// session (SET), so sending them again after a reconnect changes nothing.
bool isRepeatableStatement(const QString &sql);

// Runs `sql` as one request on `db`, forward-only, and returns the query
// before its first row. Failures raise EDatabaseError; a lost connection is
// handled as described above. `repeatable` says whether the whole text may
// be sent again after a reconnect (by default: what isRepeatableStatement
// says of its first statement).
QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql);
QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql, bool repeatable);

// What was under way when the connection went.
enum class LostWork {
    Repeatable, // may simply be sent again
    Write,      // a change outside a transaction
    Commit,     // the COMMIT of a transaction: its outcome is unknown
};

// Handles a lost connection that a caller found by itself (a later result of
// a batch, a COMMIT). Reconnects and returns when `work` may be sent again;
// otherwise tells the user and throws EAbort. Work inside a transaction of
// the shared connection is always treated as not saved.
void recoverLostConnection(const QSqlDatabase &db, const QSqlError &error, LostWork work);

// Raises the error of a statement whose request had already started (a later
// result of a multi-statement text): a lost connection there is handled as a
// lost write, anything else becomes EDatabaseError.
[[noreturn]] void raiseStatementError(const QSqlDatabase &db, const QSqlError &error);

// The shared connection of this thread: the program has one, each worker
// thread (several tills in one process, as the concurrency tests run them)
// opens and names its own.
QSqlDatabase sharedConnection();
void setSharedConnection(const QSqlDatabase &conn);
// Opens `conn` with the given settings and makes it the shared connection.
// On failure shows "Terjadi kesalahan ..." and aborts (no return).
bool ConnectDB(QSqlDatabase &conn, const QString &host, const QString &user,
               const QString &password, const QString &database, int port);

// The nesting of DbTransaction guards on this thread's shared connection.
// enter returns true for the outermost guard.
bool enterSharedTransaction();
void leaveSharedTransaction();
bool sharedTransactionOpen();

// Session modes every connection of the program runs with: backslashes are
// plain characters in literals (NO_BACKSLASH_ESCAPES) and double-quoted
// literals keep working (no ANSI_QUOTES). Throws EDatabaseError.
void prepareSession(const QSqlDatabase &db);

// Opens, on the calling thread, a second connection `name` like the one
// named `source` (same settings, session modes and servers to fail over to),
// on the server `source` works on when it answers. Throws EDatabaseError
// when no server does.
void openCompanionConnection(const QString &source, const QString &name);
// Closes and forgets a connection openCompanionConnection opened, on the
// same thread.
void closeCompanionConnection(const QString &name);

// Forgets that `db` lost its session (a fresh ConnectDB).
void connectionEstablished(const QSqlDatabase &db);

// Switched on while the program waits for the server to come back, off
// afterwards. The widget side shows a busy cursor with it.
void setBusyIndicator(std::function<void(bool busy)> indicator);

// The waits before each reconnect attempt, in milliseconds (the first is
// usually 0). Tests shorten them.
void setReconnectWaits(const QList<int> &waits);

// Signals about the sessions of the program's connections.
class SessionEvents : public QObject {
    Q_OBJECT
signals:
    // `connectionName` was opened again after its session was lost: its
    // temporary tables and session variables are gone.
    void sessionRestored(const QString &connectionName);
};
SessionEvents &sessionEvents();

// The texts the user sees.
QString MsgConnectionRestored();
QString MsgNotSavedConnectionLost();
QString MsgWriteUncertain();
QString MsgCommitUncertain();
QString MsgServerUnreachable();

} // namespace Kandira

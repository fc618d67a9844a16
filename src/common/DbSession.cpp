#include "DbSession.h"

#include "Errors.h"
#include "Messages.h"
#include "UserPrompt.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QThread>

namespace Kandira {

namespace {

// Per thread: see sharedConnection().
thread_local QString g_sharedConnection;
thread_local int g_transactionDepth = 0;

thread_local int g_retryDepth = 0;

std::function<void(bool)> g_busy;
// A restarted server is usually back within a second or two.
QList<int> g_waits = {0, 250, 500, 1000, 2000};
// Several tills in one process (the concurrency tests) reconnect at once.
QMutex g_connectionsLock;
// Connections whose session was lost and could not be opened again yet: the
// next statement on them tries first.
QSet<QString> g_lost;
// The servers each connection may use, in the order the settings name them.
QHash<QString, QStringList> g_servers;

void setLost(const QString &connectionName, bool lost)
{
    QMutexLocker locker(&g_connectionsLock);
    if (lost)
        g_lost.insert(connectionName);
    else
        g_lost.remove(connectionName);
}

bool isLost(const QString &connectionName)
{
    QMutexLocker locker(&g_connectionsLock);
    return g_lost.contains(connectionName);
}

QStringList serversOf(const QSqlDatabase &db)
{
    QMutexLocker locker(&g_connectionsLock);
    const QStringList servers = g_servers.value(db.connectionName());
    return servers.isEmpty() ? QStringList{db.hostName()} : servers;
}

[[noreturn]] void raise(const QSqlError &err)
{
    throw EDatabaseError(err.nativeErrorCode().toInt(),
                         err.databaseText().isEmpty() ? err.text() : err.databaseText());
}

class BusyScope {
public:
    BusyScope() { if (g_busy) g_busy(true); }
    ~BusyScope() { if (g_busy) g_busy(false); }
};

// A SHOW ... LIKE 'name' value, upper case ("" when there is no such row).
QString shownValue(const QSqlDatabase &db, const QString &show)
{
    QSqlQuery q(db);
    if (!q.exec(show))
        raise(q.lastError());
    return q.next() ? q.value(1).toString().toUpper() : QString();
}

QString statusValue(const QSqlDatabase &db, const QString &name)
{
    return shownValue(db, QStringLiteral("SHOW GLOBAL STATUS LIKE '%1'").arg(name));
}

// A server that is no cluster node has no such variable, or has it off.
bool isClusterNode(const QSqlDatabase &db)
{
    return shownValue(db, QStringLiteral("SHOW GLOBAL VARIABLES LIKE 'wsrep_on'")) == QLatin1String("ON");
}

// The cluster configuration each connection's node was last seen in.
QHash<QString, QString> g_clusterViews;

bool clusterChangedSinceLastSeen(const QSqlDatabase &db)
{
    const QString view = isClusterNode(db) ? statusValue(db, QStringLiteral("wsrep_cluster_conf_id")) : QString();
    QMutexLocker locker(&g_connectionsLock);
    const bool changed = g_clusterViews.value(db.connectionName()) != view;
    g_clusterViews.insert(db.connectionName(), view);
    return changed;
}

// Opens `db` on `server` in the program's session modes. A cluster node
// that is not in the primary component answers but cannot take work.
bool openOn(QSqlDatabase &db, const QString &server, QSqlError *error)
{
    db.close();
    db.setHostName(server);
    if (!db.open()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    try {
        prepareSession(db);
        if (!isClusterNode(db))
            return true;
        if (statusValue(db, QStringLiteral("wsrep_ready")) == QLatin1String("ON")) {
            clusterChangedSinceLastSeen(db);
            return true;
        }
        if (error)
            *error = QSqlError(QString(), QStringLiteral("WSREP has not yet prepared node for application use"),
                               QSqlError::ConnectionError, QString::number(NodeNotReadyError));
    } catch (const EDatabaseError &e) {
        if (error)
            *error = QSqlError(QString(), e.message(), QSqlError::ConnectionError, QString::number(e.errorCode()));
    }
    db.close();
    return false;
}

// The servers of `db` from the one after `current` round to `current`
// itself, which comes last: a server that failed is tried again only when
// no other one answers.
QStringList failoverOrder(const QStringList &servers, const QString &current)
{
    const int at = servers.indexOf(current);
    if (at < 0)
        return servers;
    return servers.mid(at + 1) + servers.mid(0, at + 1);
}

bool reopen(QSqlDatabase db)
{
    for (const QString &server : failoverOrder(serversOf(db), db.hostName()))
        if (openOn(db, server, nullptr))
            return true;
    return false;
}

// Opens `db` again with the settings it keeps (host, port, user, password,
// database, options), a few tries with growing waits.
bool reconnect(const QSqlDatabase &db)
{
    BusyScope busy;
    for (int wait : std::as_const(g_waits)) {
        if (wait > 0)
            QThread::msleep(wait);
        if (reopen(db)) {
            setLost(db.connectionName(), false);
            emit sessionEvents().sessionRestored(db.connectionName());
            return true;
        }
    }
    setLost(db.connectionName(), true);
    return false;
}

bool insideTransaction(const QSqlDatabase &db)
{
    return sharedTransactionOpen() && db.connectionName() == sharedConnection().connectionName();
}

} // namespace

QSqlDatabase sharedConnection() { return QSqlDatabase::database(g_sharedConnection, false); }
void setSharedConnection(const QSqlDatabase &conn) { g_sharedConnection = conn.connectionName(); }

QStringList serverList(const QString &setting)
{
    QStringList servers;
    for (const QString &part : setting.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            servers << part.trimmed();
    return servers.isEmpty() ? QStringList{setting.trimmed()} : servers;
}

bool isServerReady(const QSqlDatabase &db)
{
    return !isClusterNode(db) || statusValue(db, QStringLiteral("wsrep_ready")) == QLatin1String("ON");
}

bool recoverFromClusterChange(const QSqlDatabase &db)
{
    try {
        if (!db.isOpen() || !isClusterNode(db))
            return false;
        if (isServerReady(db))
            return clusterChangedSinceLastSeen(db);
    } catch (const EDatabaseError &) {
        // The server does not even answer that: it is as good as gone.
    }
    if (!reconnect(db))
        WarnAndAbort(MsgServerUnreachable());
    return true;
}

bool ConnectDB(QSqlDatabase &conn, const QString &host, const QString &user,
               const QString &password, const QString &database, int port)
{
    try {
        setSharedConnection(conn);
        conn.close();
        const QStringList servers = serverList(host);
        {
            QMutexLocker locker(&g_connectionsLock);
            g_servers.insert(conn.connectionName(), servers);
        }
        conn.setPort(port);
        conn.setUserName(user);
        conn.setPassword(password);
        conn.setDatabaseName(database);
        // Fail fast on an unreachable server instead of hanging the start.
        conn.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
        QSqlError err;
        bool opened = false;
        for (const QString &server : servers)
            if ((opened = openOn(conn, server, &err)))
                break;
        if (!opened)
            throw EDatabaseError(err.nativeErrorCode().toInt(),
                                 err.databaseText().isEmpty() ? err.text() : err.databaseText());
        connectionEstablished(conn);
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        conn.close();
        WarnAndAbort(ErrorCodeText(e));
    }
}

bool enterSharedTransaction() { return g_transactionDepth++ == 0; }
void leaveSharedTransaction() { --g_transactionDepth; }
bool sharedTransactionOpen() { return g_transactionDepth > 0; }

QString MsgConnectionRestored()
{
    return QStringLiteral("The connection to the database server was lost and has been restored.\n"
                          "You can go on working.");
}

QString MsgNotSavedConnectionLost()
{
    return QStringLiteral("The connection to the database server was lost, so your data has NOT been saved.\n"
                          "The connection has been restored: please save again.");
}

QString MsgWriteUncertain()
{
    return QStringLiteral("The connection to the database server was lost during your last change, "
                          "which may not have been saved.\n"
                          "The connection has been restored: please check the data and make the change "
                          "again if it is missing.");
}

QString MsgCommitUncertain()
{
    return QStringLiteral("The connection to the database server was lost while your data was being saved, "
                          "so it is not certain that it was stored.\n"
                          "The connection has been restored: please check whether the data is there "
                          "before saving it again.");
}

QString MsgServerUnreachable()
{
    return QStringLiteral("The database server cannot be reached, so this action was not done.\n"
                          "Please check the network and the server, then try again: the program "
                          "connects by itself as soon as the server answers.");
}

bool isConnectionLost(int errorCode)
{
    switch (errorCode) {
    case 1053: // server shutdown in progress
    case 1927: // connection was killed
    case 2002: // cannot connect through the socket
    case 2003: // cannot connect to the server
    case 2006: // server has gone away
    case 2013: // lost connection during query
    case 2055: // lost connection at a later stage
    case 4031: // disconnected after being idle too long
    case 1180: // a cluster node that lost the others while replicating its commit
    case NodeNotReadyError: // a cluster node cut off from the others: no work until it is back
        return true;
    default:
        return false;
    }
}

bool isRepeatableStatement(const QString &sql)
{
    static const QRegularExpression leading(
        QStringLiteral("^(?:\\s|\\(|/\\*.*?\\*/|--[^\\n]*\\n|#[^\\n]*\\n)*(\\w+)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression locking(QStringLiteral("\\bfor\\s+update\\b|\\block\\s+in\\s+share\\s+mode\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString verb = leading.match(sql).captured(1).toLower();
    if (verb == QLatin1String("set"))
        return true;
    const bool reads = verb == QLatin1String("select") || verb == QLatin1String("show")
        || verb == QLatin1String("describe") || verb == QLatin1String("desc") || verb == QLatin1String("explain");
    return reads && !locking.match(sql).hasMatch();
}

QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql)
{
    return runStatement(db, sql, isRepeatableStatement(sql));
}

QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql, bool repeatable)
{
    // The server was away at the last statement: try to reach it first.
    if (!db.isOpen() && isLost(db.connectionName()) && !reconnect(db))
        WarnAndAbort(MsgServerUnreachable());
    for (;;) {
        QSqlError error;
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (q.exec(sql))
                return q;
            error = q.lastError();
        }
        if (!isConnectionLost(error.nativeErrorCode().toInt()))
            raise(error);
        recoverLostConnection(db, error, repeatable ? LostWork::Repeatable : LostWork::Write);
    }
}

void recoverLostConnection(const QSqlDatabase &db, const QSqlError &error, LostWork work)
{
    const bool transactionLost = work != LostWork::Commit && insideTransaction(db);
    if (!reconnect(db))
        WarnAndAbort(MsgServerUnreachable());
    if (work == LostWork::Commit)
        WarnAndAbort(MsgCommitUncertain());
    if (transactionLost && g_retryDepth > 0)
        throw ETransactionLost(error.nativeErrorCode().toInt(), error.databaseText());
    if (transactionLost)
        WarnAndAbort(MsgNotSavedConnectionLost());
    if (work == LostWork::Write)
        WarnAndAbort(MsgWriteUncertain());
    prompt().message(MsgIcon::Information, MsgConnectionRestored(), MsgButtons::Ok);
}

void raiseStatementError(const QSqlDatabase &db, const QSqlError &error)
{
    if (isConnectionLost(error.nativeErrorCode().toInt()))
        recoverLostConnection(db, error, LostWork::Write);
    raise(error);
}

void prepareSession(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select @@SESSION.sql_mode")) || !q.next())
        raise(q.lastError());
    QStringList modes = q.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    modes.removeAll(QStringLiteral("ANSI_QUOTES"));
    modes.removeAll(QStringLiteral("ANSI"));
    if (!modes.contains(QStringLiteral("NO_BACKSLASH_ESCAPES")))
        modes << QStringLiteral("NO_BACKSLASH_ESCAPES");
    if (!q.exec(QStringLiteral("set SESSION sql_mode = '%1'").arg(modes.join(QLatin1Char(',')))))
        raise(q.lastError());
}

void connectionEstablished(const QSqlDatabase &db) { setLost(db.connectionName(), false); }

void openCompanionConnection(const QString &source, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::cloneDatabase(source, name);
    QStringList servers;
    {
        QMutexLocker locker(&g_connectionsLock);
        servers = g_servers.value(source);
        if (servers.isEmpty())
            servers = QStringList{db.hostName()};
        g_servers.insert(name, servers);
    }
    // The source's own server first, then the others in their order.
    QStringList order = failoverOrder(servers, db.hostName());
    order.removeAll(db.hostName());
    order.prepend(db.hostName());
    QSqlError error;
    for (const QString &server : order)
        if (openOn(db, server, &error))
            return;
    raise(error);
}

void closeCompanionConnection(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QMutexLocker locker(&g_connectionsLock);
    g_servers.remove(name);
    g_lost.remove(name);
    g_clusterViews.remove(name);
}

TransactionRetryScope::TransactionRetryScope() { ++g_retryDepth; }
TransactionRetryScope::~TransactionRetryScope() { --g_retryDepth; }

QString currentServer()
{
    const QSqlDatabase db = sharedConnection();
    return db.isOpen() ? db.hostName() : QString();
}

void setBusyIndicator(std::function<void(bool)> indicator) { g_busy = std::move(indicator); }

void setReconnectWaits(const QList<int> &waits) { g_waits = waits.isEmpty() ? QList<int>{0} : waits; }

SessionEvents &sessionEvents()
{
    static SessionEvents events;
    return events;
}

} // namespace Kandira

/*
 * Reads datasets' rows on one background thread with a connection of its own and hands them back
 * in chunks. A RowLoad is where the two sides meet under its mutex: the reader calls setColumns,
 * hand and finish, while the dataset's thread calls take, allow, waitUntilRead and abandon. Each
 * chunk handed over uses one credit and hand blocks at none, so the reader runs no further ahead
 * than the dataset has granted; each chunk and the end are announced by a queued call to
 * takeLoadedRows. The same thread also frees the row vectors that datasets drop.
 */
#include "RowLoader.h"

#include "DbSession.h"
#include "Query.h"
#include "RowReader.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <deque>
#include <limits>

namespace Kandira {

namespace {

// What a connection is opened on: a copy of another one is made again
// when this changes (another database, another server).
QString keyOf(const QSqlDatabase &db)
{
    // The parts are joined with a line break into a single comparable string.
    return QStringList{db.driverName(), db.hostName(), QString::number(db.port()), db.userName(), db.databaseName()}
        .join(QLatin1Char('\n'));
}

const QString ReaderConnection = QStringLiteral("kandira-row-reader");

// The reader thread and its queue. It lives as long as the application
// object and waits for its thread when that goes.
class RowReaderThread : public QObject {
public:
    // The application object owns the reader, so it is destroyed with it and its destructor stops
    // the thread.
    RowReaderThread() : QObject(QCoreApplication::instance())
    {
        m_thread = QThread::create([this] { serve(); });
        m_thread->setObjectName(QStringLiteral("row reader"));
        m_thread->start();
    }

    ~RowReaderThread() override
    {
        {
            QMutexLocker locker(&m_lock);
            // Every load, queued or running, is abandoned so a hand blocked for credits returns
            // and the thread can see m_stopping.
            m_stopping = true;
            for (const auto &load : m_queue)
                load->abandon();
            if (m_current)
                m_current->abandon();
            m_wake.wakeAll();
        }
        m_thread->wait();
        delete m_thread;
    }

    void enqueue(const std::shared_ptr<RowLoad> &load)
    {
        QMutexLocker locker(&m_lock);
        m_queue.push_back(load);
        m_wake.wakeAll();
    }

    void discard(Rows &&rows)
    {
        QMutexLocker locker(&m_lock);
        m_discarded.push_back(std::move(rows));
        m_wake.wakeAll();
    }

    void waitUntilIdle()
    {
        QMutexLocker locker(&m_lock);
        // Busy while a load is queued or running or dropped rows wait or are being freed; serve
        // wakes m_idle at the start of each round.
        while (!m_queue.empty() || !m_discarded.empty() || m_current || m_freeing)
            m_idle.wait(&m_lock);
    }

    // Tells the dataset, on its own thread, that its load moved on.
    void notify(const std::shared_ptr<RowLoad> &load)
    {
        // The call runs later on the thread this object belongs to; when target() gives no dataset
        // the news is dropped.
        QMetaObject::invokeMethod(this, [load] {
            if (Query *q = load->target())
                q->takeLoadedRows(load);
        }, Qt::QueuedConnection);
    }

private:
    void serve()
    {
        for (;;) {
            std::shared_ptr<RowLoad> load;
            Rows freed;
            {
                QMutexLocker locker(&m_lock);
                // Reaching the top of the loop means the previous load or batch of rows is done.
                m_current.reset();
                m_freeing = false;
                m_idle.wakeAll();
                while (m_queue.empty() && m_discarded.empty() && !m_stopping)
                    m_wake.wait(&m_lock);
                // A stop ends the loop even with loads still queued; they were abandoned by the
                // destructor.
                if (m_stopping)
                    break;
                // Rows wanted come before rows dropped.
                if (!m_queue.empty()) {
                    load = m_current = m_queue.front();
                    m_queue.pop_front();
                } else {
                    freed = std::move(m_discarded.front());
                    m_discarded.pop_front();
                    m_freeing = true;
                }
            }
            if (!load) {
                // Destroying the moved vector here frees the rows on this thread.
                freed = Rows(); // here, away from the window
                continue;
            }
            m_readOk = false;
            if (!load->isAbandoned())
                read(load);
            // An abandoned load never counts as failed, since finish checks that flag.
            load->finish(!m_readOk);
            notify(load);
        }
        // The reader's connection is closed on the thread that used it.
        closeConnection();
        QMutexLocker locker(&m_lock);
        m_current.reset();
        m_idle.wakeAll();
    }

    void read(const std::shared_ptr<RowLoad> &shared)
    {
        RowLoad &load = *shared;
        try {
            QSqlQuery q = execute(load);
            RowReader reader(q);
            load.setColumns(reader.columnNames(), reader.columnTypes());
            Rows chunk;
            // Rows gather in chunks of RowLoadChunk.
            chunk.reserve(RowLoadChunk);
            while (!load.isAbandoned() && reader.next()) {
                chunk.append(reader.row());
                if (chunk.size() == RowLoadChunk) {
                    // A refused hand means the load was abandoned; returning leaves m_readOk
                    // false.
                    if (!handOver(shared, std::move(chunk)))
                        return;
                    chunk = Rows();
                    chunk.reserve(RowLoadChunk);
                }
            }
            // The last, shorter chunk.
            if (!chunk.isEmpty() && !handOver(shared, std::move(chunk)))
                return;
            while (q.nextResult()) {}
            // An error left by a later result set marks the read failed.
            m_readOk = !q.lastError().isValid();
        } catch (const std::exception &) {
            // The window reads the rows itself then, and tells the user what went wrong.
        }
    }

    bool handOver(const std::shared_ptr<RowLoad> &load, Rows &&chunk)
    {
        // hand may block until the dataset grants a credit.
        const bool taken = load->hand(std::move(chunk));
        if (taken)
            notify(load);
        return taken;
    }

    // Runs the statement on the reader's connection; a lost session is
    // opened again (on the next server when its own is gone) and the
    // statement sent once more.
    QSqlQuery execute(const RowLoad &load)
    {
        // At most two attempts: only a first failure that reports a lost connection closes it and
        // tries again; any other error throws EDatabaseError.
        for (int attempt = 0;; ++attempt) {
            QSqlError error;
            {
                // The query lives in its own block, so it is gone before closeConnection removes
                // its connection.
                QSqlQuery q(connectionFor(load));
                q.setForwardOnly(true);
                if (q.exec(load.sql))
                    return q;
                error = q.lastError();
            }
            const int code = error.nativeErrorCode().toInt();
            if (attempt > 0 || !isConnectionLost(code))
                throw EDatabaseError(code, error.databaseText());
            closeConnection();
        }
    }

    QSqlDatabase connectionFor(const RowLoad &load)
    {
        // The connection is made again when the dataset's connection now points elsewhere or the
        // reader's is closed.
        if (m_connectionKey != load.connectionKey || !QSqlDatabase::database(ReaderConnection, false).isOpen()) {
            closeConnection();
            openCompanionConnection(load.connectionName, ReaderConnection);
            m_connectionKey = load.connectionKey;
        }
        return QSqlDatabase::database(ReaderConnection, false);
    }

    void closeConnection()
    {
        if (QSqlDatabase::contains(ReaderConnection))
            closeCompanionConnection(ReaderConnection);
        m_connectionKey.clear();
    }

    QThread *m_thread = nullptr;
    QMutex m_lock;
    QWaitCondition m_wake;
    QWaitCondition m_idle;
    std::deque<std::shared_ptr<RowLoad>> m_queue;
    std::deque<Rows> m_discarded;
    std::shared_ptr<RowLoad> m_current;
    // Set while dropped rows are being freed, so waitUntilIdle still counts the thread as busy.
    bool m_freeing = false;
    bool m_stopping = false;
    // The reader thread's own.
    QString m_connectionKey;
    bool m_readOk = false;
};

// A QPointer becomes null once the application object has destroyed the reader, so later calls
// create a new one.
QPointer<RowReaderThread> g_reader;

} // namespace

// The connection's name and key are taken when the load is made, so a later change of the shared
// connection does not move it.
RowLoad::RowLoad(Query *target, const QString &sql)
    : sql(sql), connectionName(target->connection().connectionName()), connectionKey(keyOf(target->connection())),
      m_target(target)
{
}

void RowLoad::abandon()
{
    m_abandoned = true;
    QMutexLocker locker(&m_lock);
    // Wakes a reader blocked in hand and a dataset blocked in waitUntilRead.
    m_changed.wakeAll();
}

Rows RowLoad::take(QStringList *names, QVector<int> *types, int *chunks, bool *read)
{
    QMutexLocker locker(&m_lock);
    // Columns are handed over once, as soon as they are known or at the end even if none came.
    if (!m_columnsTaken && (!m_names.isEmpty() || m_read)) {
        *names = m_names;
        *types = m_types;
        m_columnsTaken = true;
    }
    Rows out;
    for (Rows &chunk : m_ready)
        out.append(std::move(chunk));
    *chunks = int(m_ready.size());
    m_ready.clear();
    *read = m_read;
    return out;
}

void RowLoad::allow(int chunks)
{
    QMutexLocker locker(&m_lock);
    m_credits += chunks;
    m_changed.wakeAll();
}

void RowLoad::waitUntilRead()
{
    QMutexLocker locker(&m_lock);
    // Half of the int maximum means the reader never waits for credits, while later allow calls
    // still cannot overflow.
    m_credits = std::numeric_limits<int>::max() / 2;
    m_changed.wakeAll();
    while (!m_read)
        m_changed.wait(&m_lock);
}

bool RowLoad::failed()
{
    QMutexLocker locker(&m_lock);
    return m_failed;
}

void RowLoad::setColumns(const QStringList &names, const QVector<int> &types)
{
    QMutexLocker locker(&m_lock);
    m_names = names;
    m_types = types;
}

bool RowLoad::hand(Rows &&chunk)
{
    QMutexLocker locker(&m_lock);
    // Waits for a credit; an abandoned load refuses the chunk.
    while (m_credits <= 0 && !m_abandoned)
        m_changed.wait(&m_lock);
    if (m_abandoned)
        return false;
    --m_credits;
    m_ready.append(std::move(chunk));
    return true;
}

void RowLoad::finish(bool failed)
{
    QMutexLocker locker(&m_lock);
    m_read = true;
    // An abandoned load is read but never failed.
    m_failed = failed && !m_abandoned;
    m_changed.wakeAll();
}

void startRowLoad(const std::shared_ptr<RowLoad> &load)
{
    // The reader thread is created on the first load.
    if (!g_reader)
        g_reader = new RowReaderThread;
    g_reader->enqueue(load);
}

void discardRows(Rows &&rows)
{
    if (!g_reader)
        g_reader = new RowReaderThread;
    g_reader->discard(std::move(rows));
}

void waitForRowLoads()
{
    // Returns at once when no reader was ever started.
    if (g_reader)
        g_reader->waitUntilIdle();
}

} // namespace Kandira

/*
 * Runs several tills at once, each on its own thread with its own named connection. Each till
 * connects through ConnectDB over the server list, rotated so that till t starts on servers[t %
 * n], then saves documents one after another and tallies the outcome of each into its own
 * TillResult. A shared prompt answers every message box with OK, counts the texts under a mutex
 * and keeps the last text per thread, which is how a till sorts a failed save into not saved,
 * uncertain or error. installTillPrompt must be in place before runTills for that sorting to see
 * any text.
 */
#include "Tills.h"

#include "DatabaseSupport.h"
#include "DbSession.h"
#include "Errors.h"
#include "UserPrompt.h"

#include <QHash>
#include <QSqlDatabase>
#include <QThread>

namespace Kandira::Kill {

namespace {

// Thread-local, so each till reads only the message its own thread was shown.
thread_local QString t_lastMessage;

class TillPrompt : public UserPrompt {
public:
    // Tills call this concurrently: the last text is stored per thread without a lock, while the
    // shared counts are locked.
    MsgAnswer message(MsgIcon, const QString &text, MsgButtons) override
    {
        t_lastMessage = text;
        QMutexLocker locker(&m_lock);
        ++m_counts[text];
        return MsgAnswer::Ok;
    }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    int count(const QString &text)
    {
        QMutexLocker locker(&m_lock);
        return m_counts.value(text);
    }

private:
    QMutex m_lock;
    QHash<QString, int> m_counts;
};

TillPrompt &tillPrompt()
{
    static TillPrompt prompt;
    return prompt;
}

// For servers a,b,c and first = 4, the list starts at index 4 % 3 = 1, giving "b,c,a".
QString rotated(const QStringList &servers, int first)
{
    QStringList order;
    for (int k = 0; k < servers.size(); ++k)
        order << servers[(first + k) % servers.size()];
    return order.join(QLatin1Char(','));
}

void runTill(const TillRun &run, int till, TillResult &result)
{
    const Test::ServerSettings s = Test::testServer();
    // A connection name per till, because threads cannot share one connection.
    const QString name = QStringLiteral("till-%1").arg(till);
    {
        QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        try {
            ConnectDB(conn, rotated(run.servers, till), s.user, s.password, run.database, s.port);
        } catch (const EAbort &) {
            // Without a connection the till attempts none of its documents.
            result.errors << QStringLiteral("no connection: ") + t_lastMessage;
            return;
        }
        for (int i = 0; i < run.documents; ++i) {
            if (run.beforeEach)
                run.beforeEach();
            bool acknowledged = false;
            // Cleared so that a message from an earlier document cannot be taken for this one's.
            t_lastMessage.clear();
            try {
                run.saveOne(till, i);
                acknowledged = true;
                ++result.acknowledged;
                result.servers << currentServer();
            } catch (const EAbort &) {
                if (t_lastMessage == MsgCommitUncertain())
                    ++result.uncertain;
                else if (t_lastMessage == MsgNotSavedConnectionLost() || t_lastMessage == MsgServerUnreachable())
                    ++result.notSaved;
                else
                    result.errors << t_lastMessage;
            } catch (const EDatabaseError &e) {
                result.errors << QStringLiteral("%1 (%2, on %3)").arg(e.message()).arg(e.errorCode()).arg(currentServer());
            } catch (const std::exception &e) {
                result.errors << exceptionText(e);
            }
            if (run.afterEach)
                run.afterEach(till, acknowledged);
        }
        conn.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

QVector<TillResult> runTills(const TillRun &run, qint64 *elapsedMs)
{
    // Sized up front; each thread writes only its own slot, so no lock is needed, and the vector
    // is never resized while the threads run.
    QVector<TillResult> results(run.tills);
    QList<QThread *> threads;
    for (int t = 0; t < run.tills; ++t)
        threads << QThread::create([&run, &results, t] { runTill(run, t, results[t]); });
    // The timer starts after the threads are created, so it measures from the first start to the
    // last join.
    QElapsedTimer timer;
    timer.start();
    for (QThread *th : threads)
        th->start();
    for (QThread *th : threads) {
        th->wait();
        delete th;
    }
    if (elapsedMs)
        *elapsedMs = timer.elapsed();
    return results;
}

void installTillPrompt() { setPrompt(&tillPrompt()); }

int promptsShown(const QString &text) { return tillPrompt().count(text); }

} // namespace Kandira::Kill

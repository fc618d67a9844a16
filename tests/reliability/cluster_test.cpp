// cluster_test [--tills N] [--documents N]
//
// Tills keep selling while cluster nodes die: tills (threads with their own
// connections, over the document layer) save sales, intakes and cash-in
// vouchers on shared racks and accounts, spread over a three-node cluster
// (scripts/cluster.sh; KANDIRA_TEST_SERVER_DIR names its folder). During
// the run node 2 is killed (SIGKILL) and rejoins, then node 3 is cut off
// from the others and rejoins. Afterwards every acknowledged document is
// stored once, no number is used twice, stock and cash equal the stored
// documents, every node holds the same tables, and the tills of the lost
// nodes carried on on another one. Prints the figures.
//
// The tills are held back at fixed points of their progress until each
// node event is done, so the events always fall inside the run.
#include "KillHarness.h"
#include "Tills.h"

#include "DatabaseSupport.h"
#include "DbSession.h"
#include "Errors.h"
#include "GlobalUnit.h"
#include "SqlBatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using namespace Kandira;
using namespace Kandira::Kill;

namespace {

// The kinds the tills save, in this order. A till's i-th document uses entry (till + i) modulo the
// count, so till 0 saves sale, intake, cash-in, sale, and till 1 starts at intake.
const QStringList KindNames = {QStringLiteral("sale"), QStringLiteral("intake"), QStringLiteral("cash-in")};

QString clusterDir() { return qEnvironmentVariable("KANDIRA_TEST_SERVER_DIR"); }

QStringList clusterServers()
{
    QFile f(clusterDir() + QStringLiteral("/servers"));
    // Without the server list nothing can run, so a missing or unreadable file ends the test at
    // once.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no cluster in %s (scripts/cluster.sh start)", qPrintable(clusterDir()));
    return serverList(QString::fromUtf8(f.readAll()).trimmed());
}

bool cluster(const QString &command, int node)
{
    const QString script = QStringLiteral(KANDIRA_SOURCE_DIR "/scripts/cluster.sh");
    // QProcess::execute blocks until the script has finished. Only exit code 0 counts as success;
    // a crash or a script that cannot start gives a negative code, which is false as well.
    return QProcess::execute(script, {command, QString::number(node), clusterDir()}) == 0;
}

// The tills' progress, and the gate that holds them at the node events.
class Progress {
public:
    // m_cap starts at 0, so every claim blocks until main first calls setCap.
    explicit Progress(int total) : m_total(total) {}
    // Raises the number of documents the tills may start. wakeAll lets every blocked claim check
    // the new cap.
    void setCap(int cap)
    {
        QMutexLocker locker(&m_lock);
        m_cap = cap;
        m_moved.wakeAll();
    }
    // Each call counts one started document, and a claim is never given back. With 8 tills of 100
    // documents and a cap of 300, the 301st start waits until main raises the cap.
    void claim()
    {
        QMutexLocker locker(&m_lock);
        while (m_claimed >= m_cap)
            m_moved.wait(&m_lock);
        ++m_claimed;
    }
    // Counts every finished document, acknowledged or not, so that waitFor moves on. Only
    // acknowledged ones record their time, which longestGap uses.
    void finishOne(bool acknowledged, qint64 atMs)
    {
        QMutexLocker locker(&m_lock);
        ++m_done;
        if (acknowledged)
            m_acks << atMs;
        m_moved.wakeAll();
    }
    // Lets waitFor return if the tills stop before a fraction is reached; otherwise main would
    // wait for ever.
    void tillsEnded()
    {
        QMutexLocker locker(&m_lock);
        m_ended = true;
        m_moved.wakeAll();
    }
    // Waits until `fraction` of all documents are done (or the tills ended).
    void waitFor(double fraction)
    {
        QMutexLocker locker(&m_lock);
        // The target is truncated. With 800 documents, 1.0 / 8 waits for 100 finished documents
        // and 5.0 / 8 waits for 500.
        while (!m_ended && m_done < int(fraction * m_total))
            m_moved.wait(&m_lock);
    }
    // The longest stretch without an acknowledged save from `fromMs` to `toMs`.
    qint64 longestGap(qint64 fromMs, qint64 toMs)
    {
        // Sorts a copy under the lock, so tills can keep adding to m_acks afterwards. The stretch
        // begins at fromMs and each gap is clipped at toMs. Acks 900, 1200, 4000 and 6000, with
        // fromMs 1000 and toMs 5000, give the gaps 200, 2800 and 1000, so the result is 2800. When
        // there is no ack after fromMs the result is 0.
        QMutexLocker locker(&m_lock);
        QVector<qint64> acks = m_acks;
        std::sort(acks.begin(), acks.end());
        qint64 last = fromMs, gap = 0;
        for (qint64 at : std::as_const(acks)) {
            if (at <= fromMs)
                continue;
            gap = std::max(gap, std::min(at, toMs) - last);
            last = at;
            if (at >= toMs)
                break;
        }
        return gap;
    }

private:
    QMutex m_lock;
    QWaitCondition m_moved;
    int m_total;
    // Documents the tills may start in total; only main moves it.
    int m_cap = 0;
    int m_claimed = 0;
    int m_done = 0;
    bool m_ended = false;
    // Times of acknowledged saves, in ms on main's clock.
    QVector<qint64> m_acks;
};

// CHECKSUM TABLE of every table of `database`, per node.
QStringList nodeChecksums(const QStringList &servers, const QString &database)
{
    // Connects straight to each node with the test server's settings, so every node is read on its
    // own.
    const Test::ServerSettings s = Test::testServer();
    QStringList sums;
    for (const QString &server : servers) {
        // One connection name per server, so that removeDatabase drops exactly this connection.
        const QString name = QStringLiteral("checksum-") + server;
        QString text;
        {
            // The inner scope ends db and q before removeDatabase; Qt warns when a connection is
            // removed while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            db.setHostName(server);
            db.setPort(s.port);
            db.setUserName(s.user);
            db.setPassword(s.password);
            db.setDatabaseName(database);
            QSqlQuery q(db);
            QStringList tables;
            // Only base tables, in name order, so the texts of equal nodes match string for
            // string.
            if (db.open() && q.exec(QStringLiteral("select table_name from information_schema.tables where table_schema = "
                                                   "database() and table_type = 'BASE TABLE' order by table_name"))) {
                while (q.next())
                    tables << QLatin1Char('`') + q.value(0).toString() + QLatin1Char('`');
                // One statement for every table; each row holds a table name and its checksum,
                // joined as "name=sum ".
                if (q.exec(QStringLiteral("checksum table ") + tables.join(QLatin1Char(','))))
                    while (q.next())
                        text += q.value(0).toString() + QLatin1Char('=') + q.value(1).toString() + QLatin1Char(' ');
            }
            // An empty result becomes a message with the query's error (or the connection's if the
            // query has none), so a node that cannot be read shows why in the failure line.
            if (text.isEmpty())
                text = QStringLiteral("(unreadable: %1)").arg(q.lastError().text().isEmpty() ? db.lastError().text() : q.lastError().text());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        sums << text;
    }
    return sums;
}

// True when every entry equals the first. For an empty list the lambda never runs, so first() is
// never called.
bool allEqual(const QStringList &sums) { return std::all_of(sums.cbegin(), sums.cend(), [&](const QString &x) { return x == sums.first(); }); }

// The nodes apply each other's transactions a moment after the commit.
bool waitForEqualNodes(const QStringList &servers, const QString &database)
{
    // Up to 600 rounds, 100 ms apart, plus the time the checksum queries take.
    for (int i = 0; i < 600; ++i) {
        if (allEqual(nodeChecksums(servers, database)))
            return true;
        QThread::msleep(100);
    }
    return false;
}

const DocumentKind *findKind(const QString &name)
{
    for (const DocumentKind &k : kinds())
        if (k.name == name)
            return &k;
    // An unknown name ends the test, so selected never holds a null pointer.
    qFatal("no document kind %s", qPrintable(name));
}

// saveOne stores the kind here and afterEach reads it to credit the acknowledgement. Because it is
// per thread, tills running at the same time do not overwrite each other's value.
thread_local int t_kind = 0;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int tills = 8, documents = 100;
    const QStringList args = app.arguments();
    // i + 1 < size means a flag at the very end, without a value, is ignored; a value that is not
    // a number gives 0.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--tills")) tills = args[++i].toInt();
        else if (args[i] == QLatin1String("--documents")) documents = args[++i].toInt();
    }
    installTillPrompt();
    const QStringList servers = clusterServers();

    Test::FreshDatabase db;
    Test::connectShared(db.name());
    QList<const DocumentKind *> selected;
    for (const QString &name : KindNames)
        selected << findKind(name);
    for (const DocumentKind *k : selected)
        k->setUp();
    // The set-up rows must be on every node before any till starts, or a till on a lagging node
    // would not find them.
    if (!waitForEqualNodes(servers, db.name()))
        qFatal("the nodes do not agree on the set-up");

    const int total = tills * documents;
    Progress progress(total);
    // With 800 documents the cap is 300. The kill comes at 100 done and the rejoin at 200, so the
    // tills cannot run past the rejoin before it happens.
    progress.setCap(total * 3 / 8);
    // Atomics because several till threads count at once; the vector is sized here once, since
    // atomics cannot be moved.
    std::vector<std::atomic<int>> acknowledgedOfKind(selected.size());
    QElapsedTimer clock;
    clock.start();

    TillRun run;
    run.database = db.name();
    run.servers = servers;
    run.tills = tills;
    run.documents = documents;
    run.saveOne = [&](int till, int i) {
        t_kind = (till + i) % selected.size();
        // till * 100000 + i gives each till its own range of indices, as long as documents stays
        // below 100000.
        selected[t_kind]->saveOne(till * 100000 + i);
    };
    run.beforeEach = [&] { progress.claim(); };
    run.afterEach = [&](int, bool acknowledged) {
        if (acknowledged)
            ++acknowledgedOfKind[t_kind];
        progress.finishOne(acknowledged, clock.elapsed());
    };
    QVector<TillResult> results;
    qint64 elapsed = 0;
    // The tills run on their own thread so main can wait on progress and drive the node events.
    // results and elapsed are read only after wait().
    QThread *tillThread = QThread::create([&] {
        results = runTills(run, &elapsed);
        progress.tillsEnded();
    });
    tillThread->start();

    QStringList failures;
    // Node 2 dies; the cluster goes on with two nodes, then node 2 catches up.
    progress.waitFor(1.0 / 8);
    const qint64 killedAt = clock.elapsed();
    if (!cluster(QStringLiteral("kill"), 2))
        failures << QStringLiteral("node 2 could not be killed");
    progress.waitFor(2.0 / 8);
    const qint64 rejoin2At = clock.elapsed();
    if (!cluster(QStringLiteral("rejoin"), 2))
        failures << QStringLiteral("node 2 did not rejoin");
    // The time the rejoin script took is rejoined2At - rejoin2At, which is printed below.
    const qint64 rejoined2At = clock.elapsed();
    // 11/16 of 800 is 550, which leaves room for the isolation at 400 and the rejoin at 500.
    progress.setCap(total * 11 / 16);
    // Node 3 is cut off: it answers, but is not ready, until it rejoins.
    progress.waitFor(4.0 / 8);
    const qint64 isolatedAt = clock.elapsed();
    if (!cluster(QStringLiteral("isolate"), 3))
        failures << QStringLiteral("node 3 could not be cut off");
    progress.waitFor(5.0 / 8);
    const qint64 rejoin3At = clock.elapsed();
    if (!cluster(QStringLiteral("rejoin"), 3))
        failures << QStringLiteral("node 3 did not rejoin");
    // Lifts the cap fully, so the tills can finish every document.
    progress.setCap(total);
    tillThread->wait();
    delete tillThread;

    // Compared again only after the tills have ended, since the nodes apply each other's commits
    // with a delay.
    if (!waitForEqualNodes(servers, db.name()))
        failures << QStringLiteral("the nodes' tables differ: ") + nodeChecksums(servers, db.name()).join(QStringLiteral(" | "));

    int acknowledged = 0, uncertain = 0, notSaved = 0, stored = 0;
    for (int t = 0; t < results.size(); ++t) {
        const TillResult &r = results[t];
        acknowledged += r.acknowledged;
        uncertain += r.uncertain;
        notSaved += r.notSaved;
        for (const QString &e : r.errors)
            failures << QStringLiteral("till %1: %2").arg(t).arg(e);
        // The tills that started on the lost nodes carried on elsewhere.
        const QString startedOn = servers[t % servers.size()];
        // Applies to tills whose start server is the second or third in the list. If the servers
        // they saved on, less the start server, are none, the till never moved.
        if ((t % servers.size() == 1 || t % servers.size() == 2) && (r.servers - QSet<QString>{startedOn}).isEmpty())
            failures << QStringLiteral("till %1 never saved anywhere but %2").arg(t).arg(startedOn);
    }
    if (notSaved > 0)
        failures << QStringLiteral("%1 saves ended unsaved").arg(notSaved);

    std::printf("%-8s %12s %8s %8s\n", "kind", "acknowledged", "stored", "numbers");
    for (int k = 0; k < selected.size(); ++k) {
        const DocumentKind &kind = *selected[k];
        const int kindStored = scalarOf(QStringLiteral("select count(*) from %1").arg(kind.headerTable)).toInt();
        // The last seven characters of the number column, read as an integer. Fewer distinct
        // values than rows means some number was issued twice.
        const int numbers = scalarOf(QStringLiteral("select count(distinct cast(right(%1, 7) as unsigned)) from %2")
                                         .arg(kind.numberColumn, kind.headerTable)).toInt();
        const int acks = acknowledgedOfKind[k].load();
        std::printf("%-8s %12d %8d %8d\n", qPrintable(kind.name), acks, kindStored, numbers);
        if (numbers != kindStored)
            failures << QStringLiteral("%1: %2 documents share %3 numbers").arg(kind.name).arg(kindStored).arg(numbers);
        // Fewer stored documents than acknowledged saves means an acknowledged document was lost.
        if (kindStored < acks)
            failures << QStringLiteral("%1: %2 saves acknowledged, %3 stored").arg(kind.name).arg(acks).arg(kindStored);
        for (const QString &f : kind.check())
            failures << kind.name + QStringLiteral(": ") + f;
        stored += kindStored;
    }
    // Any stored document must come from a save that was either acknowledged or left uncertain at
    // COMMIT. For example, 700 acknowledged and 5 uncertain allow at most 705 stored.
    if (stored > acknowledged + uncertain)
        failures << QStringLiteral("%1 stored, more than the %2 acknowledged and %3 uncertain saves").arg(stored).arg(acknowledged).arg(uncertain);

    const TransactionCounts counts = transactionCounts();
    std::printf("tills %d x %d documents on %d nodes: %d acknowledged, %d uncertain at COMMIT, %d not saved, "
                "%d stored, in %.1f s (%.1f saves/s)\n",
                tills, documents, int(servers.size()), acknowledged, uncertain, notSaved, stored, elapsed / 1000.0,
                elapsed > 0 ? acknowledged * 1000.0 / elapsed : 0.0);
    // The percentage is guarded against zero commits.
    std::printf("transactions run again: %lld after a conflict (%.1f %% of commits), %lld on another server; "
                "\"connection restored\" shown %d times\n",
                qlonglong(counts.conflicts), counts.committed ? counts.conflicts * 100.0 / counts.committed : 0.0,
                qlonglong(counts.failovers), promptsShown(MsgConnectionRestored()));
    std::printf("node 2 killed at %.1f s: longest wait for a save %.2f s; rejoined in %.1f s\n", killedAt / 1000.0,
                progress.longestGap(killedAt, rejoin2At) / 1000.0, (rejoined2At - rejoin2At) / 1000.0);
    std::printf("node 3 cut off at %.1f s: longest wait for a save %.2f s\n", isolatedAt / 1000.0,
                progress.longestGap(isolatedAt, rejoin3At) / 1000.0);
    for (const QString &f : std::as_const(failures))
        std::printf("  FAIL %s\n", qPrintable(f));
    std::printf("%s\n", failures.isEmpty() ? "PASS" : "FAIL");
    // The exit status is 0 only when no failure was recorded.
    return failures.isEmpty() ? 0 : 1;
}

// kill_harness run [--kills N] [--kinds a,b] [--max-delay MS] [--seed S]
// kill_harness list
// (kill_harness child KIND DATABASE is what `run` starts.)
//
// Runs against the test server that scripts/kill-harness.sh (or CTest)
// starts; see README.
#include "KillHarness.h"

#include "Errors.h"
#include "GlobalUnit.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The environment posix_spawn hands on, so each child reaches the same test server as the parent.
extern char **environ;

using namespace Kandira;
using namespace Kandira::Kill;

namespace {

const DocumentKind *findKind(const QString &name)
{
    for (const DocumentKind &k : kinds())
        if (k.name == name)
            return &k;
    // The child returns 2 for an unknown kind, so the parent sees an exit that is not a kill.
    return nullptr;
}

// write(2) without stdio buffering puts each marker in the pipe at once; a buffered marker would
// be lost when SIGKILL hits.
void say(const char *text) { ::write(STDOUT_FILENO, text, 1); }

// The child: saves documents one after another until it is killed. It tells
// the parent 'R' once connected, 'B' before each save and 'C' after each
// commit, so the parent knows what the database must at least hold.
int runChild(const QString &kindName, const QString &database)
{
    const DocumentKind *kind = findKind(kindName);
    if (!kind)
        return 2;
    Test::connectShared(database);
    // Documents of one child follow on from the ones its predecessors made.
    int i = QRandomGenerator::global()->bounded(1000000);
    // Sent only after connecting, so the random delay before the kill measures time spent saving.
    say("R");
    try {
        for (;; ++i) {
            say("B");
            kind->saveOne(i);
            say("C");
        }
    } catch (const std::exception &e) {
        // Any failed save ends the child with 3; the parent counts that child as one that ended by
        // itself.
        std::fprintf(stderr, "%s: save failed: %s\n", qPrintable(kindName), qPrintable(exceptionText(e)));
        return 3;
    }
}

struct KindTally {
    int kills = 0;
    // The last marker read was 'B', so the kill landed during a save whose outcome the parent does
    // not know.
    int insideSave = 0;   // killed between 'B' and 'C'
    int acknowledged = 0; // commits the children reported
};

// One child of `kind`, killed after a random delay. Returns false when the
// child ended by itself (a save failed).
bool killOnce(const QString &exe, const QString &kind, const QString &database, int maxDelayUs, KindTally &t)
{
    int out[2];
    if (pipe(out) != 0)
        qFatal("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the write end. The parent closes its own copy after spawning, so
    // read returns end-of-file once the child is gone.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray path = exe.toLocal8Bit(), k = kind.toUtf8(), db = database.toUtf8();
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>("child"), const_cast<char *>(k.constData()),
                    const_cast<char *>(db.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ) != 0)
        qFatal("cannot start %s", path.constData());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    char c = 0;
    // Skips bytes up to 'R'. If the child ends before connecting, read hits end-of-file and c is
    // not 'R', so no kill is sent.
    while (::read(out[0], &c, 1) == 1 && c != 'R') {}
    bool alive = c == 'R';
    if (alive) {
        // Waits between 0 and maxDelayUs inclusive; the default of 150 ms gives 0 to 150000 µs.
        QThread::usleep(QRandomGenerator::global()->bounded(maxDelayUs + 1));
        ::kill(pid, SIGKILL);
    }
    char last = c;
    char buf[4096];
    // Drains whatever the child wrote before it died, counting each commit and remembering the
    // last marker.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == 'C')
                ++t.acknowledged;
            last = buf[i];
        }
    ::close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Only a death by SIGKILL counts as a kill; a normal exit or any other signal makes killOnce
    // return false.
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (killed) {
        ++t.kills;
        if (last == 'B')
            ++t.insideSave;
    }
    return killed;
}

// The server ends a killed client's session (rolling back its transaction)
// once it notices the closed socket: wait until none is left.
void waitForKilledSessions()
{
    QElapsedTimer timer;
    timer.start();
    // Sessions on this database other than the checker's own; polled every 50 ms for at most 30 s.
    while (scalarOf(QStringLiteral("select count(*) from information_schema.processlist "
                                   "where db = database() and id <> connection_id()")).toInt() > 0) {
        if (timer.elapsed() > 30000)
            qFatal("sessions of killed children are still open after 30 s");
        QThread::msleep(50);
    }
}

// Numbers: each stored once, issued without a gap, and the counter at the last one.
QStringList checkNumbers(const DocumentKind &k, int &stored)
{
    QStringList failures;
    const QString col = k.numberColumn, table = k.headerTable;
    const QString digits = QStringLiteral("cast(right(%1, 7) as unsigned)").arg(col);
    // With 10 rows numbered 1 to 10, distinct, highest and counter are all 10 and nothing fails.
    // If number 7 was skipped, the highest is 11 and the gap is reported.
    stored = scalarOf(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    const int distinct = scalarOf(QStringLiteral("select count(distinct %1) from %2").arg(digits, table)).toInt();
    const int highest = scalarOf(QStringLiteral("select ifnull(max(%1), 0) from %2").arg(digits, table)).toInt();
    // The counter row of nomor_dokumen keyed by the kind's numberKey.
    const int counter = scalarOf(QStringLiteral("select nomor from nomor_dokumen where kunci = %1").arg(QuotedStr(k.numberKey))).toInt();
    if (distinct != stored)
        failures << QStringLiteral("%1 documents share %2 numbers").arg(stored).arg(distinct);
    if (highest != stored)
        failures << QStringLiteral("%1 documents, highest number %2: numbers were skipped").arg(stored).arg(highest);
    if (counter != highest)
        failures << QStringLiteral("the counter stands at %1, the highest number stored is %2").arg(counter).arg(highest);
    return failures;
}

int runParent(const QStringList &args)
{
    int kills = 200, maxDelayMs = 150;
    QStringList chosen;
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--kills")) kills = args[++i].toInt();
        else if (args[i] == QLatin1String("--kinds")) chosen = args[++i].split(QLatin1Char(','));
        else if (args[i] == QLatin1String("--max-delay")) maxDelayMs = args[++i].toInt();
    }
    QList<const DocumentKind *> selected;
    for (const DocumentKind &k : kinds())
        if (chosen.isEmpty() || chosen.contains(k.name))
            selected << &k;
    if (selected.isEmpty()) {
        std::fprintf(stderr, "no document kinds to run (built without any?)\n");
        return 2;
    }

    Test::FreshDatabase db;
    Test::connectShared(db.name());
    for (const DocumentKind *k : selected)
        k->setUp();

    const QString exe = QCoreApplication::applicationFilePath();
    QMap<QString, KindTally> tally;
    int failedChildren = 0;
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < kills; ++n) {
        // Kinds take turns; 200 kills over 2 kinds give 100 each.
        const DocumentKind *k = selected[n % selected.size()];
        if (!killOnce(exe, k->name, db.name(), maxDelayMs * 1000, tally[k->name]))
            ++failedChildren;
        // More than three children that ended by themselves stop the loop. totalKills then stays
        // below kills and the run fails.
        if (failedChildren > 3)
            break;
    }
    waitForKilledSessions();

    int totalKills = 0, totalInside = 0, totalFailures = 0, totalStored = 0;
    std::printf("%-12s %6s %12s %12s %8s %9s\n", "kind", "kills", "inside save", "acknowledged", "stored", "failures");
    QStringList report;
    for (const DocumentKind *k : selected) {
        const KindTally t = tally.value(k->name);
        int stored = 0;
        QStringList failures = checkNumbers(*k, stored);
        // A document reported committed by 'C' but missing from the table.
        if (stored < t.acknowledged)
            failures << QStringLiteral("%1 saves were reported committed, %2 documents are stored").arg(t.acknowledged).arg(stored);
        failures += k->check();
        std::printf("%-12s %6d %12d %12d %8d %9lld\n", qPrintable(k->name), t.kills, t.insideSave, t.acknowledged,
                    stored, qlonglong(failures.size()));
        for (const QString &f : std::as_const(failures))
            report << k->name + QStringLiteral(": ") + f;
        totalKills += t.kills;
        totalInside += t.insideSave;
        totalFailures += failures.size();
        totalStored += stored;
    }
    std::printf("%-12s %6d %12d %12s %8d %9d\n", "all", totalKills, totalInside, "", totalStored, totalFailures);
    for (const QString &line : std::as_const(report))
        std::printf("  %s\n", qPrintable(line));
    std::printf("%d kills in %.1f s; children that ended by themselves: %d\n", totalKills, timer.elapsed() / 1000.0,
                failedChildren);
    // Passes only with no failed check, no child that ended by itself and every kill carried out.
    return totalFailures == 0 && failedChildren == 0 && totalKills >= kills ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Drops the program name, so args[0] is the mode.
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("child"))
        return runChild(args.value(1), args.value(2));
    if (mode == QLatin1String("list")) {
        for (const DocumentKind &k : kinds())
            std::printf("%s\n", qPrintable(k.name));
        return 0;
    }
    if (mode == QLatin1String("run"))
        return runParent(args.mid(1));
    std::fprintf(stderr, "usage: kill_harness run [--kills N] [--kinds a,b] [--max-delay MS] | list\n");
    return 2;
}

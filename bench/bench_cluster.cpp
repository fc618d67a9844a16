// bench_cluster [--tills N] [--sales N] [--one-counter]
//
// Sale saves per second and how many transactions ran again, for the tills
// on the server(s) in KANDIRA_TEST_SERVER_DIR: its `servers` list (a cluster
// from scripts/cluster.sh) or the one server of its client.cnf. Each till is
// a thread with its own connection, saving sales of one or two products from
// one shared rack into one drawer account. --one-counter makes every node
// take its numbers from the one counter row of the kind, as a single server
// does, to show what numbering per node saves. bench/run-cluster.sh runs the
// whole comparison.
#include "KillHarness.h"
#include "Tills.h"

#include "DatabaseSupport.h"
#include "DbSession.h"
#include "GlobalUnit.h"
#include "SqlBatch.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace Kandira;
using namespace Kandira::Kill;

namespace {

QStringList benchServers()
{
    QFile f(qEnvironmentVariable("KANDIRA_TEST_SERVER_DIR") + QStringLiteral("/servers"));
    if (f.open(QIODevice::ReadOnly))
        return serverList(QString::fromUtf8(f.readAll()).trimmed());
    return {Test::testServer().host};
}

const DocumentKind &saleKind()
{
    for (const DocumentKind &k : kinds())
        if (k.name == QLatin1String("sale"))
            return k;
    qFatal("no sale kind");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int tills = 1, sales = 200;
    bool oneCounter = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--tills") && i + 1 < args.size()) tills = args[++i].toInt();
        else if (args[i] == QLatin1String("--sales") && i + 1 < args.size()) sales = args[++i].toInt();
        else if (args[i] == QLatin1String("--one-counter")) oneCounter = true;
    }
    installTillPrompt();
    const QStringList servers = benchServers();
    Test::FreshDatabase db;
    Test::connectShared(db.name());
    saleKind().setUp();

    TillRun run;
    run.database = db.name();
    run.servers = servers;
    run.tills = tills;
    run.documents = sales;
    run.saveOne = [](int till, int i) { saleKind().saveOne(till * 100000 + i); };
    if (oneCounter)
        run.onConnected = [] { ExecSQL(QStringLiteral("set session auto_increment_increment = 1, auto_increment_offset = 1")); };
    qint64 elapsed = 0;
    const TransactionCounts before = transactionCounts();
    const QVector<TillResult> results = runTills(run, &elapsed);
    const TransactionCounts after = transactionCounts();

    int acknowledged = 0, failed = 0;
    for (const TillResult &r : results) {
        acknowledged += r.acknowledged;
        failed += r.notSaved + r.uncertain + r.errors.size();
    }
    const qint64 committed = after.committed - before.committed;
    const qint64 conflicts = after.conflicts - before.conflicts;
    std::printf("%-7s %-11s %5d tills %6d sales %7.1f s %8.1f sales/s %8.1f %% run again (%lld) %4d failed\n",
                servers.size() > 1 ? "cluster" : "single", oneCounter ? "one counter" : "per node", tills,
                acknowledged, elapsed / 1000.0, elapsed > 0 ? acknowledged * 1000.0 / elapsed : 0.0,
                committed > 0 ? conflicts * 100.0 / committed : 0.0, qlonglong(conflicts), failed);
    return failed == 0 ? 0 : 1;
}

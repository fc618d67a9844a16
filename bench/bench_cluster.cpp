// bench_cluster [--tills N] [--sales N] [--one-counter]
//
// Sale saves per second and how many transactions ran again, for the tills
// on the server(s) in KANDIRA_TEST_SERVER_DIR: its `servers` list (a cluster
// from scripts/cluster.sh) or the one server of its client.cnf. Each till is
// a thread with its own connection, saving sales from a rack and into a
// drawer account of its own, as a shop's tills do; --shared makes every till
// sell from one rack into one account (the fixtures of the cluster test). --one-counter builds the database
// without the numbering per node (every node then takes its numbers from the
// one counter row of the kind, as before), to show what it saves.
// bench/run-cluster.sh runs the whole comparison.
#include "KillHarness.h"
#include "Tills.h"

#include "DatabaseSupport.h"
#include "SaleDocument.h"
#include "DbSession.h"
#include "GlobalUnit.h"
#include "SqlBatch.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <memory>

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

// A rack with stock and a drawer account for each till.
struct OwnTill {
    int idrak = 0;
    int idkas = 0;
};

QVector<OwnTill> setUpOwnTills(int tills)
{
    Test::exec(QStringLiteral("insert into gudang (asalgudang) values ('Bench')"));
    Test::exec(QStringLiteral("insert into barang (kodebarang, namabarang, hargajual) values ('BENCH1', 'Roti', 1000)"));
    QVector<OwnTill> own(tills);
    for (int t = 0; t < tills; ++t) {
        Test::exec(QStringLiteral("insert into rak (idgudang, nama) select max(idgudang), 'Bench %1' from gudang").arg(t));
        own[t].idrak = Test::scalar(QStringLiteral("select idrak from rak where nama = 'Bench %1'").arg(t)).toInt();
        Test::exec(QStringLiteral("insert into barang_stok (kodebarang, idrak, stok) values ('BENCH1', %1, 10000000)").arg(own[t].idrak));
        Test::exec(QStringLiteral("insert into kas (kas, saldoawal, saldo) values ('Bench %1', 0, 0)").arg(t));
        own[t].idkas = Test::scalar(QStringLiteral("select idkas from kas where kas = 'Bench %1'").arg(t)).toInt();
    }
    return own;
}

void sellFromOwnRack(const OwnTill &till, int idpelanggan, int idtermin, int iduser, int i)
{
    SaleLine line;
    line.kodebarang = QStringLiteral("BENCH1");
    line.idrak = till.idrak;
    line.jumlahitem = 1 + i % 3;
    line.hargajual = 1000;
    SaleHeader h;
    h.tanggal = QDate::currentDate();
    h.iduser = iduser;
    h.idkas = till.idkas;
    h.idpelanggan = idpelanggan;
    h.idtermin = idtermin;
    h.jumlahbayar = SaleDocument::grandTotal({line});
    SaleDocument::save(h, {line});
}

// The database as the program's scripts build it, or without the
// numbering per node.
std::unique_ptr<Test::FreshDatabase> benchDatabase(bool oneCounter)
{
    if (!oneCounter)
        return std::make_unique<Test::FreshDatabase>();
    QStringList scripts = QDir(QStringLiteral(KANDIRA_SOURCE_DIR "/db")).entryList({QStringLiteral("[0-9][0-9]-*.sql")}, QDir::Files, QDir::Name);
    scripts.removeAll(QStringLiteral("14-cluster-numbering.sql"));
    return std::make_unique<Test::FreshDatabase>(scripts);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int tills = 1, sales = 200;
    bool oneCounter = false, shared = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--tills") && i + 1 < args.size()) tills = args[++i].toInt();
        else if (args[i] == QLatin1String("--sales") && i + 1 < args.size()) sales = args[++i].toInt();
        else if (args[i] == QLatin1String("--one-counter")) oneCounter = true;
        else if (args[i] == QLatin1String("--shared")) shared = true;
    }
    installTillPrompt();
    const QStringList servers = benchServers();
    const auto db = benchDatabase(oneCounter);
    Test::connectShared(db->name());
    saleKind().setUp();

    TillRun run;
    run.database = db->name();
    run.servers = servers;
    run.tills = tills;
    run.documents = sales;
    const QVector<OwnTill> own = shared ? QVector<OwnTill>() : setUpOwnTills(tills);
    // The sale kind's customer, term and operator serve the own tills too.
    const int idpelanggan = Test::scalar(QStringLiteral("select idpelanggan from pelanggan where noktp = 'KILL'")).toInt();
    const int idtermin = Test::scalar(QStringLiteral("select idtermin from termin where termin = 'Kill tunai'")).toInt();
    const int iduser = Test::scalar(QStringLiteral("select iduser from `user` where uname = 'killharness'")).toInt();
    if (shared)
        run.saveOne = [](int till, int i) { saleKind().saveOne(till * 100000 + i); };
    else
        run.saveOne = [&](int till, int i) { sellFromOwnRack(own[till], idpelanggan, idtermin, iduser, i); };
    qint64 elapsed = 0;
    const TransactionCounts before = transactionCounts();
    const QVector<TillResult> results = runTills(run, &elapsed);
    const TransactionCounts after = transactionCounts();

    int acknowledged = 0, failed = 0;
    QString firstError;
    for (const TillResult &r : results) {
        acknowledged += r.acknowledged;
        failed += r.notSaved + r.uncertain + r.errors.size();
        if (firstError.isEmpty() && !r.errors.isEmpty())
            firstError = r.errors.first();
    }
    const qint64 committed = after.committed - before.committed;
    const qint64 conflicts = after.conflicts - before.conflicts;
    std::printf("%-7s %-11s %-6s %5d tills %6d sales %7.1f s %8.1f sales/s %8.1f %% run again (%lld) %4d failed\n",
                servers.size() > 1 ? "cluster" : "single", oneCounter ? "one counter" : "per node",
                shared ? "shared" : "own", tills,
                acknowledged, elapsed / 1000.0, elapsed > 0 ? acknowledged * 1000.0 / elapsed : 0.0,
                committed > 0 ? conflicts * 100.0 / committed : 0.0, qlonglong(conflicts), failed);
    if (!firstError.isEmpty())
        std::printf("  first failure: %s\n", qPrintable(firstError));
    return failed == 0 ? 0 : 1;
}

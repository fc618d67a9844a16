// Times what a user waits on in the goods and material windows of a large
// shop, and counts the requests each action sends to the server (entries of
// the server's general log for the program's connection), side by side with
// the bare mariadb client running the same SELECT.
//
//   kandira_bench CLIENT_CNF DBNAME ADMIN_SOCKET [REPEATS]
//
// CLIENT_CNF: option file of the program's database account (0600).
// ADMIN_SOCKET: the server's socket, for reading the general log as the
// server's administrator (the operating-system user). bench/run.sh prepares all.

#include "BahanBakuUnit.h"
#include "BarangUnit.h"
#include "CariBahanUnit.h"
#include "CariBarangUnit.h"
#include "GlobalUnit.h"
#include "KandiraApplication.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

using namespace Kandira;

namespace {

// The option file and database from the first two arguments, the administrator's connection that
// reads the general log, the id of the program's "cnDB" connection (set once it opens) and the
// counted runs per action, at least 1.
QString g_cnf, g_db;
QSqlDatabase g_admin;
qlonglong g_thread = 0;
int g_repeats = 5;

// Returns the text after "key=" on the first trimmed line that starts with it, so "host = x" with
// spaces does not match; an absent key, or a file that cannot be read, gives an empty string, and
// an empty port then becomes 0 through toInt().
QString cnfValue(const QString &key)
{
    QFile f(g_cnf);
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

// Counts query entries of the program's thread plus those whose user_host starts with
// "kandira_bench[" (the backslash makes the underscore literal in LIKE). measure() only uses the
// difference of two readings, so older entries drop out; a failed read ends the benchmark.
qlonglong logEntries()
{
    QSqlQuery q(g_admin);
    // The program's connection and the one lists read their rows on.
    if (!q.exec(QStringLiteral("select count(*) from mysql.general_log where command_type = 'Query'"
                               " and (thread_id = %1 or user_host like 'kandira\\_bench[%')").arg(g_thread)) || !q.next())
        qFatal("cannot read the general log: %s", qPrintable(q.lastError().text()));
    return q.value(0).toLongLong();
}

// The goods list reads its rows in the background, the window answering
// meanwhile: the user waits until the last row is in.
int rowsWhenLoaded(Query *q)
{
    // A local event loop waits only while rows are still coming, and ends on either loaded or
    // loadFailed, so a failed load returns the rows present instead of blocking.
    if (q->isLoading()) {
        QEventLoop loop;
        QObject::connect(q, &Query::loaded, &loop, &QEventLoop::quit);
        QObject::connect(q, &Query::loadFailed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return q->rowCount();
}

// Taken by value so the caller's vector stays unsorted; an even count gives the upper middle, e.g.
// {3,1,4,2} sorts to {1,2,3,4} and index 2 gives 3; empty gives 0.
double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Seconds the bare client needs for `sql`, run `times` times in one session,
// less the same session running nothing, per run.
double clientSeconds(const QString &sql, int times)
{
    // Each run is a new client process with its output discarded; a non-zero exit ends the whole
    // benchmark.
    auto run = [](const QString &text) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-extra-file=") + g_cnf, QStringLiteral("-N"),
                                            QStringLiteral("-B"), QStringLiteral("-e"), text, g_db});
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            qFatal("mariadb failed: %s", p.readAllStandardError().constData());
        return t.nsecsElapsed() / 1e9;
    };
    // All copies go in one -e joined by ";\n", so one process start and one login cover every run.
    QStringList many;
    for (int i = 0; i < times; ++i)
        many << sql;
    QVector<double> full, empty;
    // Three rounds of an empty "DO 0" session and of the full script; subtracting the medians
    // removes start and login. Example: full 0.50 s, empty 0.10 s, times 5 gives 0.08 s per run; a
    // negative difference clamps to 0.
    for (int round = 0; round < 3; ++round) {
        empty << run(QStringLiteral("DO 0"));
        full << run(many.join(QStringLiteral(";\n")));
    }
    return std::max(0.0, (median(full) - median(empty)) / times);
}

struct Row {
    QString action;
    double requests;
    double programMs;
    double clientMs;
    int rows;
};

// Runs `action` (which returns the statement it sent and the rows it shows)
// once to warm up, then `g_repeats` times counted and timed.
Row measure(const QString &name, const std::function<QPair<QString, int>()> &action)
{
    // The first call warms caches and is neither timed nor counted. Requests are the log
    // difference averaged, e.g. 10 entries over 5 repeats gives 2.0; the client is timed on the
    // statement of the last call, seconds turned into ms.
    action();
    const qlonglong before = logEntries();
    QVector<double> times;
    QPair<QString, int> last;
    for (int i = 0; i < g_repeats; ++i) {
        QElapsedTimer t;
        t.start();
        last = action();
        times << t.nsecsElapsed() / 1e6;
    }
    const double requests = double(logEntries() - before) / g_repeats;
    return {name, requests, median(times), clientSeconds(last.first, g_repeats) * 1000, last.second};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KandiraApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: kandira_bench CLIENT_CNF DBNAME ADMIN_SOCKET [REPEATS]\n");
        return 2;
    }
    g_cnf = QString::fromLocal8Bit(argv[1]);
    g_db = QString::fromLocal8Bit(argv[2]);
    // A REPEATS that is not a number (atoi gives 0) or below 1 becomes 1.
    if (argc > 4)
        g_repeats = std::max(1, atoi(argv[4]));

    g_admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("bench-admin"));
    // The administrator connects through the socket as the operating-system user from USER, or
    // "root" when it is unset.
    g_admin.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + QString::fromLocal8Bit(argv[3]));
    g_admin.setUserName(qEnvironmentVariable("USER", QStringLiteral("root")));
    if (!g_admin.open())
        qFatal("admin connection: %s", qPrintable(g_admin.lastError().text()));

    ApplyLocaleSettings();
    // The connection is named "cnDB" as the program opens it; host, user, password and port come
    // from the option file, and a failed connect ends with 1.
    QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("cnDB"));
    if (!ConnectDB(conn, cnfValue(QStringLiteral("host")), cnfValue(QStringLiteral("user")),
                   cnfValue(QStringLiteral("password")), g_db, cnfValue(QStringLiteral("port")).toInt()))
        return 1;
    {
        // connection_id() is the thread_id the general log records, which is how logEntries()
        // finds this connection's entries.
        QSqlQuery q(conn);
        q.exec(QStringLiteral("select connection_id()"));
        q.next();
        g_thread = q.value(0).toLongLong();
    }

    QVector<Row> rows;
    {
        // The steps run in order on one window, each starting from the filters the previous one
        // left: keyword "Donat" over all categories, category 7 with the keyword cleared, the rack
        // panel, then all categories with the keyword still empty.
        auto *list = new TfrmDataBarang;
        list->CekBoxSemua->setChecked(true);
        list->edtKeyword->setText(QStringLiteral("Donat"));
        rows << measure(QStringLiteral("goods list: name \"Donat\", all categories"), [list] {
            list->btnCari->click();
            return qMakePair(list->qryDaftar->sql(), rowsWhenLoaded(list->qryDaftar));
        });
        list->CekBoxSemua->setChecked(false);
        list->cbbTipe->setKeyValue(7);
        list->edtKeyword->clear();
        rows << measure(QStringLiteral("goods list: category 7"), [list] {
            list->btnCari->click();
            return qMakePair(list->qryDaftar->sql(), rowsWhenLoaded(list->qryDaftar));
        });
        rows << measure(QStringLiteral("goods list: rack panel follows a row"), [list] {
            // Moves one row ahead, wrapping to 0 after the last, so every run makes the rack panel
            // load for another row; the statement reported is the rack query's expanded SQL.
            list->qryDaftar->setRecNo((list->qryDaftar->recNo() + 1) % list->qryDaftar->rowCount());
            return qMakePair(list->qryRak->expandedSql(), list->qryRak->rowCount());
        });
        list->CekBoxSemua->setChecked(true);
        rows << measure(QStringLiteral("goods list: every active product"), [list] {
            list->btnCari->click();
            return qMakePair(list->qryDaftar->sql(), rowsWhenLoaded(list->qryDaftar));
        });
        delete list;
    }
    // The window is open already; the user waits on the search.
    auto goodsSearch = [](const QString &label, const QString &keyword, const GoodsSearchScope &scope) {
        auto *f = new TfrmCariBarang(label, scope);
        f->edtCari->setText(keyword);
        return [f] {
            f->search();
            return qMakePair(f->qryCari->sql(), f->qryCari->rowCount());
        };
    };
    rows << measure(QStringLiteral("goods search: code prefix \"BRG0123\""),
                    goodsSearch(QStringLiteral("Kode Barang"), QStringLiteral("BRG0123"), GoodsSearchScope::allRacks()));
    rows << measure(QStringLiteral("goods search: name fragment \"Tart 9\""),
                    goodsSearch(QStringLiteral("Nama Barang"), QStringLiteral("Tart 9"), GoodsSearchScope::allRacks()));
    rows << measure(QStringLiteral("goods search: cashier 1, name \"Roti\""),
                    goodsSearch(QStringLiteral("Nama Barang"), QStringLiteral("Roti"), GoodsSearchScope::cashier(1)));
    // The statement for the bare client comes from GoodsLookupSql with the same code and cashier
    // scope as the lookup itself.
    rows << measure(QStringLiteral("goods lookup by code (till)"), [] {
        const auto found = LookupGoodsByCode(QStringLiteral("BRG054321"), GoodsSearchScope::cashier(1));
        return qMakePair(GoodsLookupSql(QStringLiteral("BRG054321"), GoodsSearchScope::cashier(1)), int(found.size()));
    });
    auto materialSearch = [](const QString &label, const QString &keyword) {
        auto *f = new TfrmCariBahan(label);
        f->edtCari->setText(keyword);
        return [f] {
            f->search();
            return qMakePair(f->qryCari->sql(), f->qryCari->rowCount());
        };
    };
    rows << measure(QStringLiteral("material search: code \"BHN012\""),
                    materialSearch(QStringLiteral("Kode Bahan"), QStringLiteral("BHN012")));
    rows << measure(QStringLiteral("material search: name \"Gula 7\""),
                    materialSearch(QStringLiteral("Nama Bahan"), QStringLiteral("Gula 7")));
    {
        auto *list = new TfrmDataBahan;
        list->edtKeyword->setText(QStringLiteral("Tepung"));
        rows << measure(QStringLiteral("material list: name \"Tepung\""), [list] {
            list->btnCari->click();
            return qMakePair(list->qryDaftar->sql(), rowsWhenLoaded(list->qryDaftar));
        });
        delete list;
    }

    // A negative width left-aligns the action column; ratio is program ms over client ms, 0 when
    // the client's time was clamped to 0.
    QTextStream out(stdout);
    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("action"), -44)
               .arg(QStringLiteral("rows"), 7)
               .arg(QStringLiteral("requests"), 9)
               .arg(QStringLiteral("program ms"), 11)
               .arg(QStringLiteral("client ms"), 10)
               .arg(QStringLiteral("ratio"), 6);
    for (const Row &r : rows)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(r.action, -44)
                   .arg(r.rows, 7)
                   .arg(r.requests, 9, 'f', 1)
                   .arg(r.programMs, 11, 'f', 1)
                   .arg(r.clientMs, 10, 'f', 1)
                   .arg(r.clientMs > 0 ? r.programMs / r.clientMs : 0.0, 6, 'f', 2);
    return 0;
}

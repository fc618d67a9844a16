#pragma once
// What the round-trip benchmarks of the document windows share: a user who
// answers every question (no print), the option file of the private server,
// plain statements, and the meter that counts the requests (general-log
// entries of the program's connection), the statements (Questions) and the
// time of one action.

#include "GlobalUnit.h"
#include "TestSupport.h"
#include "UserPrompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace Kandira::Bench {

// Answers every question as a cashier in a hurry: no receipt, OK otherwise.
class BenchPrompt : public UserPrompt {
public:
    QStringList shown;
    MsgAnswer message(MsgIcon, const QString &text, MsgButtons buttons) override
    {
        shown << text;
        if (text == QLatin1String("Cetak Nota?"))
            return MsgAnswer::Cancel;
        return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
};

inline void run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql.left(80)), qPrintable(q.lastError().text()));
}

inline qlonglong one(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.value(q.record().count() - 1).toLongLong();
}

// Reads the server's counters on a connection of its own.
class Meter {
public:
    Meter(QSqlDatabase observer, qlonglong thread) : m_db(observer), m_thread(thread) {}

    void start()
    {
        m_questions = one(m_db, QStringLiteral("SHOW GLOBAL STATUS LIKE 'Questions'"));
        m_requests = requests();
        m_timer.start();
    }
    // Requests and statements of the program's connection since start(), and milliseconds.
    void stop(int &requestsOut, int &statementsOut, double &ms)
    {
        ms = m_timer.nsecsElapsed() / 1e6;
        const qlonglong q = one(m_db, QStringLiteral("SHOW GLOBAL STATUS LIKE 'Questions'"));
        requestsOut = int(requests() - m_requests);
        // Less the observer's own: the count after start() and this SHOW.
        statementsOut = int(q - m_questions - 2);
    }

private:
    qlonglong requests()
    {
        return one(m_db, QStringLiteral("select count(*) from mysql.general_log where thread_id = %1 and "
                                        "command_type = 'Query'").arg(m_thread));
    }

    QSqlDatabase m_db;
    qlonglong m_thread;
    qlonglong m_questions = 0;
    qlonglong m_requests = 0;
    QElapsedTimer m_timer;
};

struct Sample {
    int requests = 0, statements = 0;
    QVector<double> ms;
};

inline void press(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { Test::pressKey(key, m); }
inline void type(const QString &text) { Test::typeKeys(text); }

inline double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v[v.size() / 2];
}

// The program's connection ("cnDB", as the program opens it) and the
// observer's, both from the option file of the private server.
struct Connections {
    QSqlDatabase cnDB;
    QSqlDatabase observer;
    QString optionFile, database;
};

inline Connections connectBench(const QString &optionFile, const QString &database)
{
    const Test::ServerSettings s = Test::readOptionFile(optionFile);
    ApplyLocaleSettings();
    Connections c;
    c.cnDB = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("cnDB"));
    ConnectDB(c.cnDB, s.host, s.user, s.password, database, s.port);
    c.observer = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("observer"));
    c.observer.setHostName(s.host);
    c.observer.setPort(s.port);
    c.observer.setUserName(s.user);
    c.observer.setPassword(s.password);
    c.observer.setDatabaseName(database);
    if (!c.observer.open())
        qFatal("observer: %s", qPrintable(c.observer.lastError().text()));
    c.optionFile = optionFile;
    c.database = database;
    return c;
}

// The start every benchmark's main() shares once its application exists:
// the arguments (client option file, database), `answers` as the user, and
// both connections. Wrong arguments end the program with its usage.
inline Connections startBench(int argc, char *argv[], const char *name, BenchPrompt &answers)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <client option file> <database>\n", name);
        std::exit(2);
    }
    setPrompt(&answers);
    return connectBench(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
}

// A shop with 60 products (B001..B060, price 1.000 x n) on racks A and B,
// stock enough for every run, and operator 1 working cashier 1 on cash
// account 1 with both racks granted.
inline void seedShop(QSqlDatabase db)
{
    run(db, "INSERT INTO gudang (idgudang, asalgudang) VALUES (1, 'Toko')");
    run(db, "INSERT INTO rak (idrak, idgudang, nama) VALUES (1, 1, 'Rak A'), (2, 1, 'Rak B')");
    run(db, "INSERT INTO kategori_barang (idkategoribarang, kategoribarang, kodekategoribarang) VALUES (1, 'Roti', 'RT')");
    QStringList goods, stock;
    for (int i = 1; i <= 60; ++i) {
        goods << QStringLiteral("('B%1', 'Roti nomor %1', 1, %2, 1)").arg(i, 3, 10, QLatin1Char('0')).arg(1000 * i);
        stock << QStringLiteral("('B%1', 1, 1000000), ('B%1', 2, 1000000)").arg(i, 3, 10, QLatin1Char('0'));
    }
    run(db, "INSERT INTO barang (kodebarang, namabarang, idkategoribarang, hargajual, aktif) VALUES " + goods.join(','));
    run(db, "INSERT INTO barang_stok (kodebarang, idrak, stok) VALUES " + stock.join(','));
    run(db, "INSERT INTO `user` (iduser, uname, pwd, nama) VALUES (1, 'kasir', '-', 'Kasir')");
    run(db, "INSERT INTO kas (idkas, kas, saldoawal) VALUES (1, 'Kas Toko', 0)");
    run(db, "INSERT INTO kasir (idkasir, namakasir, iduser, idkas) VALUES (1, 'KASIR 1', 1, 1)");
    run(db, "INSERT INTO kasir_rak_detail (idkasir, idrak, status) VALUES (1, 1, 1), (1, 2, 1)");
}

// One bare request on the program's connection, measured `times` times.
inline Sample bareSelect(Meter &meter, QSqlDatabase db, int times = 20)
{
    Sample bare;
    for (int i = 0; i < times; ++i) {
        meter.start();
        run(db, QStringLiteral("select 1"));
        double ms;
        meter.stop(bare.requests, bare.statements, ms);
        bare.ms << ms;
    }
    return bare;
}

// The median time of the bare mariadb client running `script` (statements
// ending in "$$"), process start included.
inline double clientMedian(const QString &optionFile, const QString &database, const QString &script, int repeats)
{
    QVector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-extra-file=") + optionFile, database,
                                            QStringLiteral("--delimiter=$$")});
        p.write(script.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished();
        times << t.nsecsElapsed() / 1e6;
        if (p.exitCode() != 0)
            qFatal("mariadb: %s", p.readAllStandardError().constData());
    }
    return median(times);
}

// The save statements of a document as the program's session runs them.
inline QString clientTransaction(const QString &statements, const QString &end = QStringLiteral("COMMIT"))
{
    return QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')$$\n"
                          "START TRANSACTION$$\n")
           + statements + QStringLiteral("$$\n") + end + QStringLiteral("$$\n");
}

// action -> lines on the document -> sample; action names carry a sort
// digit in front, dropped when printed.
using Table = std::map<QString, std::map<int, Sample>>;

inline void printTable(const Table &table)
{
    std::printf("| action | lines on the document | requests | statements | ms |\n|---|---|---|---|---|\n");
    for (const auto &[action, byLines] : table)
        for (const auto &[lines, smp] : byLines)
            std::printf("| %s | %d | %d | %d | %.2f |\n", qPrintable(action.mid(2)), lines, smp.requests,
                        smp.statements, median(smp.ms));
}

} // namespace Kandira::Bench

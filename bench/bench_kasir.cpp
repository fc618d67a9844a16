// The till's round trips and times, measured on the real window offscreen.
//
// Rings up sales of 1, 10 and 50 lines from the keyboard and measures, per
// action (code lookup, add a line, change a line in the grid, delete a line,
// open the payment, save), the requests the program sent (entries of the
// server's general log for its connection), the statements in them (the
// server's Questions counter) and the time the action took. Run it through
// bench/run-kasir.sh, which starts a private server with the general log on.
//
//   kasir_bench <client option file> <database>

#include "DbTransaction.h"
#include "GlobalUnit.h"
#include "KandiraApplication.h"
#include "PenjualanKasirBayarUnit.h"
#include "PenjualanKasirUnit.h"
#include "CurrentUser.h"
#include "SaleDocument.h"
#include "TestSupport.h"
#include "UserPrompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

using namespace Kandira;

namespace {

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

struct Settings {
    QString host, user, password;
    int port = 3306;
};

Settings readOptionFile(const QString &path)
{
    Settings s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("user")) s.user = value;
        else if (key == QLatin1String("password")) s.password = value;
        else if (key == QLatin1String("host")) s.host = value;
        else if (key == QLatin1String("port")) s.port = value.toInt();
    }
    return s;
}

void run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql.left(80)), qPrintable(q.lastError().text()));
}

qlonglong one(QSqlDatabase db, const QString &sql)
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

void press(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { Test::pressKey(key, m); }
void type(const QString &text) { Test::typeKeys(text); }

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KandiraApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: kasir_bench <client option file> <database>\n");
        return 2;
    }
    BenchPrompt answers;
    setPrompt(&answers);
    const Settings s = readOptionFile(QString::fromLocal8Bit(argv[1]));
    const QString database = QString::fromLocal8Bit(argv[2]);

    ApplyLocaleSettings();
    QSqlDatabase cnDB = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("cnDB"));
    ConnectDB(cnDB, s.host, s.user, s.password, database, s.port);
    QSqlDatabase observer = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("observer"));
    observer.setHostName(s.host);
    observer.setPort(s.port);
    observer.setUserName(s.user);
    observer.setPassword(s.password);
    observer.setDatabaseName(database);
    if (!observer.open())
        qFatal("observer: %s", qPrintable(observer.lastError().text()));

    // A shop with 60 products on two racks, stock enough for every run.
    run(cnDB, "INSERT INTO gudang (idgudang, asalgudang) VALUES (1, 'Toko')");
    run(cnDB, "INSERT INTO rak (idrak, idgudang, nama) VALUES (1, 1, 'Rak A'), (2, 1, 'Rak B')");
    run(cnDB, "INSERT INTO kategori_barang (idkategoribarang, kategoribarang, kodekategoribarang) VALUES (1, 'Roti', 'RT')");
    QStringList goods, stock;
    for (int i = 1; i <= 60; ++i) {
        goods << QStringLiteral("('B%1', 'Roti nomor %1', 1, %2, 1)").arg(i, 3, 10, QLatin1Char('0')).arg(1000 * i);
        stock << QStringLiteral("('B%1', 1, 1000000), ('B%1', 2, 1000000)").arg(i, 3, 10, QLatin1Char('0'));
    }
    run(cnDB, "INSERT INTO barang (kodebarang, namabarang, idkategoribarang, hargajual, aktif) VALUES " + goods.join(','));
    run(cnDB, "INSERT INTO barang_stok (kodebarang, idrak, stok) VALUES " + stock.join(','));
    run(cnDB, "INSERT INTO `user` (iduser, uname, pwd, nama) VALUES (1, 'kasir', '-', 'Kasir')");
    run(cnDB, "INSERT INTO kas (idkas, kas, saldoawal) VALUES (1, 'Kas Toko', 0)");
    run(cnDB, "INSERT INTO kasir (idkasir, namakasir, iduser, idkas) VALUES (1, 'KASIR 1', 1, 1)");
    run(cnDB, "INSERT INTO kasir_rak_detail (idkasir, idrak, status) VALUES (1, 1, 1), (1, 2, 1)");
    run(cnDB, "INSERT INTO pelanggan (idpelanggan, noktp, nama) VALUES (1, '0', 'UMUM')");
    run(cnDB, "INSERT INTO termin (idtermin, termin, hari, bulan, tahun) VALUES (1, 'TUNAI', 0, 0, 0)");
    CurrentUser = TUser{1, QStringLiteral("kasir"), QString(), QStringLiteral("Kasir")};

    Meter meter(observer, one(cnDB, QStringLiteral("select connection_id()")));
    // Baseline: one bare request on the program's connection.
    Sample bare;
    for (int i = 0; i < 20; ++i) {
        meter.start();
        run(cnDB, QStringLiteral("select 1"));
        double ms;
        meter.stop(bare.requests, bare.statements, ms);
        bare.ms << ms;
    }

    auto *w = new TfrmTransPenjualanKasir;
    w->setObjectName(QStringLiteral("frmTransPenjualanKasir"));
    w->PrepareSale();
    w->show();
    if (!Test::reactivate(w))
        qFatal("the till did not become the active window");

    // action -> lines -> sample
    std::map<QString, std::map<int, Sample>> table;
    auto measure = [&](const QString &action, int lines, const std::function<void()> &work) {
        meter.start();
        work();
        Sample &smp = table[action][lines];
        double ms;
        meter.stop(smp.requests, smp.statements, ms);
        smp.ms << ms;
    };

    const int repeats = 5;
    QString saveText;
    for (int lines : {1, 10, 50}) {
        for (int r = 0; r < repeats; ++r) {
            // A desktop gives the till its activation back after the payment.
            Test::reactivate(w);
            for (int i = 1; i <= lines; ++i) {
                const QString code = QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'));
                w->edtKodeBarang->setFocus();
                const bool last = i == lines;
                auto lookup = [&] { type(code); press(Qt::Key_Return); };
                auto add = [&] {
                    type(QStringLiteral("2"));
                    press(Qt::Key_Return);
                    press(Qt::Key_Return);
                    press(Qt::Key_Return);
                    press(Qt::Key_Return);
                };
                // The last line's actions are measured: they meet all the lines before.
                if (last) {
                    measure(QStringLiteral("1 code lookup"), lines, lookup);
                    measure(QStringLiteral("2 add a line"), lines, add);
                } else {
                    lookup();
                    add();
                }
            }
            // A quantity changed in the grid.
            measure(QStringLiteral("3 change a line in the grid"), lines, [&] {
                w->dbgPenjualan->setFocus();
                w->dbgPenjualan->setCurrentIndex(w->lines()->index(0, 3));
                type(QStringLiteral("3")); // opens the cell's editor with the 3
                press(Qt::Key_Return);
                // The view commits the editor on its next turn of the loop.
                while (qobject_cast<QLineEdit *>(Test::keyTarget()))
                    QCoreApplication::processEvents();
            });
            measure(QStringLiteral("4 delete a line"), lines, [&] {
                w->dbgPenjualan->setFocus();
                w->dbgPenjualan->setCurrentIndex(w->lines()->index(w->lines()->count() - 1, 0));
                press(Qt::Key_Delete);
            });
            if (w->lines()->isEmpty()) {
                w->edtKodeBarang->setFocus();
                type(QStringLiteral("B001"));
                press(Qt::Key_Return);
                type(QStringLiteral("1"));
                for (int k = 0; k < 4; ++k)
                    press(Qt::Key_Return);
            }
            saveText = SaleDocument::saveBatch(
                           SaleHeader{QDate::currentDate(), 1, 1, 1, 1, Discount(), 1e9}, w->saleLines())
                           .text();
            // F9 opens the payment; the save is measured from the Save key to the emptied till.
            bool opened = false;
            QTimer::singleShot(0, [&] {
                auto *pay = qobject_cast<TfrmTransPenjualanKasirBayar *>(QApplication::activeModalWidget());
                if (!pay)
                    qFatal("the payment window did not open");
                opened = true;
                pay->cbbPelanggan->setText(QStringLiteral("UMUM"));
                pay->cbbTermin->setText(QStringLiteral("TUNAI"));
                pay->edtBayar->setText(QStringLiteral("100000000"));
                measure(QStringLiteral("6 save"), lines, [&] { QTest::mouseClick(pay->btnSimpan, Qt::LeftButton); });
            });
            press(Qt::Key_F9);
            if (!opened || !w->lines()->isEmpty())
                qFatal("the sale was not stored: %s", qPrintable(answers.shown.join(" | ")));
        }
    }

    // Opening the payment window on its own: requests up to its first paint.
    for (int lines : {1, 10, 50}) {
        for (int r = 0; r < repeats; ++r) {
            Test::reactivate(w);
            w->edtKodeBarang->setFocus();
            type(QStringLiteral("B001"));
            press(Qt::Key_Return);
            type(QStringLiteral("1"));
            for (int k = 0; k < 4; ++k)
                press(Qt::Key_Return);
            QTimer::singleShot(0, [&] {
                Sample &smp = table[QStringLiteral("5 open the payment (F9)")][lines];
                double ms;
                meter.stop(smp.requests, smp.statements, ms);
                smp.ms << ms;
                QApplication::activeModalWidget()->close();
            });
            meter.start();
            press(Qt::Key_F9);
            while (!w->lines()->isEmpty()) {
                w->dbgPenjualan->setFocus();
                w->dbgPenjualan->setCurrentIndex(w->lines()->index(0, 0));
                press(Qt::Key_Delete);
            }
        }
    }

    auto median = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0.0 : v[v.size() / 2];
    };
    std::printf("Till round trips (median of %d runs; requests = general-log entries of the program's connection)\n\n",
                repeats);
    std::printf("| action | lines on the sale | requests | statements | ms |\n|---|---|---|---|---|\n");
    for (const auto &[action, byLines] : table)
        for (const auto &[lines, smp] : byLines)
            std::printf("| %s | %d | %d | %d | %.2f |\n", qPrintable(action.mid(2)), lines, smp.requests,
                        smp.statements, median(smp.ms));
    std::printf("| bare `select 1` on the same connection | - | %d | %d | %.2f |\n", bare.requests, bare.statements,
                median(bare.ms));

    // The same save text through the bare mariadb client (process start included).
    auto client = [&](const QString &sql) {
        QVector<double> times;
        for (int i = 0; i < repeats; ++i) {
            QProcess p;
            QElapsedTimer t;
            t.start();
            p.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-extra-file=") + QString::fromLocal8Bit(argv[1]),
                                                database, QStringLiteral("--delimiter=$$")});
            p.write(sql.toUtf8());
            p.closeWriteChannel();
            p.waitForFinished();
            times << t.nsecsElapsed() / 1e6;
            if (p.exitCode() != 0)
                qFatal("mariadb: %s", p.readAllStandardError().constData());
        }
        return median(times);
    };
    const double clientSelect = client(QStringLiteral("select 1$$\n"));
    const double clientSave = client(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')$$\n"
                                                    "START TRANSACTION$$\n")
                                     + saveText + QStringLiteral("$$\nCOMMIT$$\n"));
    std::printf("\nBare mariadb client (process start included): select 1 %.2f ms; the 50-line save's "
                "statements in one transaction %.2f ms\n",
                clientSelect, clientSave);
    delete w;
    return 0;
}

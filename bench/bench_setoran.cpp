// The reseller deposit's round trips and times, measured on the real window
// offscreen.
//
// For employees holding 1, 10 and 50 batches it opens the deposit window,
// collects the goods ("Proses"), types a sold quantity into the grid, gives
// the commission, saves, and deletes the deposit again as the browser does,
// and prints per action the requests the program sent (general-log entries
// of its connection), the statements in them and the milliseconds. Run it
// through `bench/run-kasir.sh setoran`.
//
//   setoran_bench <client option file> <database>

#include "BenchSupport.h"
#include "CurrentUser.h"
#include "GlobalUnit.h"
#include "KandiraApplication.h"
#include "SetoranDocument.h"
#include "SetoranResellerUnit.h"

#include <cstdio>
#include <functional>
#include <map>

using namespace Kandira;
using namespace Kandira::Bench;

int main(int argc, char *argv[])
{
    // Rendering goes to the offscreen platform, so the windows are built, shown and given keys
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KandiraApplication app(argc, argv);
    BenchPrompt answers;
    const Connections c = startBench(argc, argv, "setoran_bench", answers);
    const QString optionFile = c.optionFile;
    const QString database = c.database;
    QSqlDatabase cnDB = c.cnDB;

    // Three resellers holding 1, 10 and 50 batches that never run out.
    const QList<int> sizes{1, 10, 50};
    // The category row comes first because every one of the 50 goods below is filed under category
    // 1.
    run(cnDB, "INSERT INTO kategori_barang (idkategoribarang, kategoribarang, kodekategoribarang) VALUES (1, 'Roti', 'RT')");
    QStringList goods, held;
    // Goods B001 to B050 are priced at 1000 per step of the number; for example, i = 7 gives
    // ('B007', 'Roti nomor 7', 1, 7000, 1).
    for (int i = 1; i <= 50; ++i)
        goods << QStringLiteral("('B%1', 'Roti nomor %1', 1, %2, 1)").arg(i, 3, 10, QLatin1Char('0')).arg(1000 * i);
    // Each employee's id equals the number of batches they hold: employee n holds B001 up to B(n).
    // With an expiry in 2099 and a stock of 1000000, Proses always finds every batch; for example,
    // n = 10 adds ten rows for employee 10.
    for (int n : sizes)
        for (int i = 1; i <= n; ++i)
            held << QStringLiteral("(%1, 'B%2', '2099-12-31', %3, 1000000)")
                        .arg(n)
                        .arg(i, 3, 10, QLatin1Char('0'))
                        .arg(1000 * i);
    run(cnDB, "INSERT INTO barang (kodebarang, namabarang, idkategoribarang, hargajual, aktif) VALUES " + goods.join(','));
    run(cnDB, "INSERT INTO `user` (iduser, uname, pwd, nama) VALUES (1, 'admin', '-', 'Admin')");
    run(cnDB, "INSERT INTO kas (idkas, kas, saldoawal) VALUES (1, 'Kas Toko', 0)");
    run(cnDB, "INSERT INTO jabatan (idjabatan, jabatan) VALUES (1, 'Reseller')");
    run(cnDB, "INSERT INTO karyawan (idkaryawan, nik, nama, idjabatan) VALUES (1, 'R1', 'Satu', 1),"
              " (10, 'R10', 'Sepuluh', 1), (50, 'R50', 'Lima puluh', 1)");
    run(cnDB, "INSERT INTO reseller_stok (idkaryawan, kodebarang, expired_tanggal, hargajual, stok) VALUES "
                  + held.join(','));
    CurrentUser = TUser{1, QStringLiteral("admin"), QString(), QStringLiteral("Admin")};

    // The meter is tied to this connection's id, so only the requests the program sends on cnDB
    // are counted, not those of the observer.
    Meter meter(c.observer, one(cnDB, QStringLiteral("select connection_id()")));
    Table table;
    // Samples are kept per action, then per batch count; every run appends its milliseconds, so
    // each cell gets one time per repeat and the median is taken over them.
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
    for (int n : sizes) {
        for (int r = 0; r < repeats; ++r) {
            // A fresh window is built for every run, so step 1 measures a full open rather than a
            // reused one; it is deleted at the end of the run.
            auto *w = new TfrmSetoranReseller;
            w->setObjectName(QStringLiteral("frmSetoranReseller"));
            measure(QStringLiteral("1 open for the browser's employee"), n, [&] {
                w->RefreshForm();
                w->choose(1, n);
            });
            // Showing and activating come after the open is measured, so their time is not part of
            // step 1.
            w->show();
            if (!Test::reactivate(w))
                qFatal("the deposit window did not become active");
            measure(QStringLiteral("2 Proses (collect the goods held)"), n, [&] {
                w->btnProses->setFocus();
                press(Qt::Key_Return);
            });
            // Proses must collect exactly one line per batch held; any other count would make the
            // times below meaningless, so the run aborts.
            if (w->soldLines()->count() != n)
                qFatal("Proses collected %d lines, not %d", w->soldLines()->count(), n);
            measure(QStringLiteral("3 a sold quantity typed in the grid"), n, [&] {
                w->DBAdvGrid1->setFocus();
                // The sold-quantity cell is column 5 of the last line. F2 opens its editor, and
                // the event loop runs before Ctrl+A so that the editor exists to receive it.
                w->DBAdvGrid1->setCurrentIndex(w->soldLines()->index(n - 1, 5));
                press(Qt::Key_F2);
                QCoreApplication::processEvents();
                press(Qt::Key_A, Qt::ControlModifier);
                type(QStringLiteral("3"));
                press(Qt::Key_Return);
                QCoreApplication::processEvents();
            });
            measure(QStringLiteral("4 commission, transport, paid (Enter each)"), n, [&] {
                w->edtKomisiPersentase->setFocus();
                type(QStringLiteral("10"));
                press(Qt::Key_Return);
                type(QStringLiteral("500"));
                press(Qt::Key_Return);
                type(QStringLiteral("1000"));
                press(Qt::Key_Return);
            });
            // The save's statements are captured while the draft still holds its lines. After the
            // last loop this is the 50-batch save, which the bare client replays below.
            saveText = SetoranDocument::saveBatch(w->draft()).text();
            measure(QStringLiteral("5 save"), n, [&] { press(Qt::Key_Return); });
            const QString saved = w->lastSaved();
            // A stored deposit leaves a saved number and an empty grid; otherwise the prompts
            // shown so far are printed and the bench stops.
            if (saved.isEmpty() || !w->soldLines()->isEmpty())
                qFatal("the deposit was not stored: %s", qPrintable(answers.shown.join(" | ")));
            measure(QStringLiteral("6 delete (from the browser)"), n, [&] { DeleteSetoranReseller(saved); });
            delete w;
        }
    }

    std::printf("Deposit round trips (median of %d runs; requests = general-log entries of the program's "
                "connection)\n\n",
                repeats);
    printTable(table);

    const double clientSelect = clientMedian(optionFile, database, QStringLiteral("select 1$$\n"), repeats);
    // The captured save is sent through the bare client inside one transaction that ends in
    // ROLLBACK, so the replayed rows do not stay in the database.
    const double clientSave = clientMedian(optionFile, database, clientTransaction(saveText, QStringLiteral("ROLLBACK")),
                                           repeats);
    std::printf("\nBare mariadb client (process start included): select 1 %.2f ms; the 50-batch save's "
                "statements in one transaction %.2f ms\n",
                clientSelect, clientSave);
    return 0;
}

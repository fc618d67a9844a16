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

#include "BenchSupport.h"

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
using namespace Kandira::Bench;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KandiraApplication app(argc, argv);
    BenchPrompt answers;
    const Connections c = startBench(argc, argv, "kasir_bench", answers);
    const QString optionFile = c.optionFile;
    const QString database = c.database;
    QSqlDatabase cnDB = c.cnDB;

    seedShop(cnDB);
    run(cnDB, "INSERT INTO pelanggan (idpelanggan, noktp, nama) VALUES (1, '0', 'UMUM')");
    run(cnDB, "INSERT INTO termin (idtermin, termin, hari, bulan, tahun) VALUES (1, 'TUNAI', 0, 0, 0)");
    CurrentUser = TUser{1, QStringLiteral("kasir"), QString(), QStringLiteral("Kasir")};

    Meter meter(c.observer, one(cnDB, QStringLiteral("select connection_id()")));
    // Baseline: one bare request on the program's connection.
    const Sample bare = bareSelect(meter, cnDB);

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
                           SaleHeader{QDate::currentDate(), 1, 1, 1, 1, Discount(), 1e9}, w->draft().lines())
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
    const double clientSelect = clientMedian(optionFile, database, QStringLiteral("select 1$$\n"), repeats);
    const double clientSave = clientMedian(optionFile, database, clientTransaction(saveText), repeats);
    std::printf("\nBare mariadb client (process start included): select 1 %.2f ms; the 50-line save's "
                "statements in one transaction %.2f ms\n",
                clientSelect, clientSave);
    delete w;
    return 0;
}

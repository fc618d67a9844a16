// The goods-out note's round trips and times, measured on the real windows
// offscreen: code lookup, add a line, delete a line and save in the note
// window with 1, 10 and 50 lines; the delete of a stored note (the document
// alone, and through the browser with its re-reads), and choosing another
// employee in the browser. Run it through bench/run-kasir.sh reseller, which
// starts a private server with the general log on.
//
//   reseller_bench <client option file> <database>

#include "BenchSupport.h"

#include "CurrentUser.h"
#include "GlobalUnit.h"
#include "GoodsOutDocument.h"
#include "KandiraApplication.h"
#include "ResellerUnit.h"
#include "TambahTransaksiResellerUnit.h"

#include <QTimer>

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
    const Connections c = startBench(argc, argv, "reseller_bench", answers);
    const QString optionFile = c.optionFile;
    const QString database = c.database;
    QSqlDatabase cnDB = c.cnDB;

    // The shop, and two reseller employees.
    seedShop(cnDB);
    run(cnDB, "INSERT INTO jabatan (idjabatan, jabatan) VALUES (1, 'Reseller')");
    run(cnDB, "INSERT INTO karyawan (idkaryawan, nik, nama, idjabatan) VALUES (1, 'R1', 'Budi', 1), (2, 'R2', 'Sinta', 1)");
    CurrentUser = TUser{1, QStringLiteral("kasir"), QString(), QStringLiteral("Kasir")};

    Meter meter(c.observer, one(cnDB, QStringLiteral("select connection_id()")));
    const Sample bare = bareSelect(meter, cnDB);

    std::map<QString, std::map<int, Sample>> table;
    auto measure = [&](const QString &action, int lines, const std::function<void()> &work) {
        meter.start();
        work();
        Sample &smp = table[action][lines];
        double ms;
        meter.stop(smp.requests, smp.statements, ms);
        smp.ms << ms;
    };

    auto *w = new TfrmTambahTransaksiReseller;
    w->setObjectName(QStringLiteral("frmTambahTransaksiReseller"));
    w->prepareAdd(1, QStringLiteral("Budi"));
    w->show();
    if (!Test::reactivate(w))
        qFatal("the note window did not become active");

    const int repeats = 5;
    QString saveText;
    QStringList saved;
    for (int lines : {1, 10, 50}) {
        for (int r = 0; r < repeats; ++r) {
            for (int i = 1; i <= lines; ++i) {
                const QString code = QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'));
                w->edtKodeBarang->setFocus();
                auto lookup = [&] { type(code); press(Qt::Key_Return); };
                // Quantity, price as looked up, "(%)", no discount, "Jumlah Hari", 3 days: the line.
                auto add = [&] {
                    type(QStringLiteral("2"));
                    press(Qt::Key_Return);
                    press(Qt::Key_Return);
                    press(Qt::Key_Return);
                    press(Qt::Key_Return);
                    press(Qt::Key_Return);
                    w->edtJumlahHari->selectAll();
                    type(QStringLiteral("3"));
                    press(Qt::Key_Return);
                };
                if (i == lines) {
                    measure(QStringLiteral("1 code lookup"), lines, lookup);
                    measure(QStringLiteral("2 add a line"), lines, add);
                } else {
                    lookup();
                    add();
                }
            }
            if (w->lines()->count() != lines)
                qFatal("%d lines entered, %d expected: %s", w->lines()->count(), lines,
                       qPrintable(answers.shown.join(" | ")));
            measure(QStringLiteral("3 delete a line"), lines, [&] {
                w->DBAdvGrid1->setFocus();
                w->DBAdvGrid1->setCurrentIndex(w->lines()->index(w->lines()->count() - 1, 0));
                press(Qt::Key_Delete);
            });
            if (w->lines()->isEmpty()) {
                w->edtKodeBarang->setFocus();
                type(QStringLiteral("B001"));
                press(Qt::Key_Return);
                type(QStringLiteral("1"));
                for (int k = 0; k < 5; ++k)
                    press(Qt::Key_Return);
                press(Qt::Key_Return);
            }
            GoodsOutHeader h{w->edtTanggal->date(), 1, 1};
            const QVector<GoodsOutLine> noteLines = w->draft().lines();
            saveText = GoodsOutDocument::saveBatch(h, noteLines).text();
            // The lines on screen are painted before the Save key, as on a desktop.
            QCoreApplication::processEvents();
            measure(QStringLiteral("4 save"), lines, [&] { QTest::mouseClick(w->btnOK, Qt::LeftButton); });
            if (!w->lines()->isEmpty() || w->lastSavedNumber().isEmpty())
                qFatal("the note was not stored: %s", qPrintable(answers.shown.join(" | ")));
            saved << w->lastSavedNumber();
            // The same note through the document alone: what the window adds to the save.
            QString again;
            measure(QStringLiteral("4 save (the document alone)"), lines, [&] { again = GoodsOutDocument::save(h, noteLines); });
            GoodsOutDocument::remove(again);
        }
    }
    delete w;

    // Deletes: every stored note, half through the document alone, half
    // through the browser (its re-reads of the list and the stock included).
    auto *browser = new TfrmDataReseller;
    browser->setObjectName(QStringLiteral("frmDataReseller"));
    browser->RefreshForm();
    browser->show();
    if (!Test::reactivate(browser))
        qFatal("the browser did not become active");
    browser->edtJabatan->setKeyValue(1);
    QTest::mouseClick(browser->btnOK, Qt::LeftButton);
    for (int r = 0; r < repeats; ++r)
        measure(QStringLiteral("7 browser: another employee (stock and both lists)"), 0, [&] {
            browser->dbgDaftar->setFocus();
            press(r % 2 == 0 ? Qt::Key_Down : Qt::Key_Up);
        });
    if (browser->idkaryawan() != 1) {
        browser->dbgDaftar->setFocus();
        press(Qt::Key_Up);
    }
    const int perSize = repeats;
    for (int n = 0; n < saved.size(); ++n) {
        const int lines = n < perSize ? 1 : n < 2 * perSize ? 10 : 50;
        const QString no = saved[n];
        if (n % 2 == 0) {
            measure(QStringLiteral("5 delete a stored note (document)"), lines, [&] { GoodsOutDocument::remove(no); });
        } else {
            browser->refreshGoodsOut();
            for (int row = 0; row < browser->qryTrans->rowCount(); ++row) {
                browser->qryTrans->setRecNo(row);
                if (browser->currentNota() == no)
                    break;
            }
            if (browser->currentNota() != no)
                qFatal("note %s is not listed", qPrintable(no));
            measure(QStringLiteral("6 delete a stored note (browser, with re-reads)"), lines,
                    [&] { QTest::mouseClick(browser->btnHapusPengambilan, Qt::LeftButton); });
        }
    }
    if (one(cnDB, QStringLiteral("select count(*) from reseller")) != 0)
        qFatal("notes left after the deletes: %s", qPrintable(answers.shown.join(" | ")));
    delete browser;

    std::printf("Goods-out note round trips (median of the runs; requests = general-log entries of the "
                "program's connection)\n\n");
    std::printf("| action | lines on the note | requests | statements | ms |\n|---|---|---|---|---|\n");
    for (const auto &[action, byLines] : table)
        for (const auto &[lines, smp] : byLines)
            std::printf("| %s | %s | %d | %d | %.2f |\n", qPrintable(action.mid(2)),
                        lines ? qPrintable(QString::number(lines)) : "-", smp.requests, smp.statements,
                        median(smp.ms));
    std::printf("| bare `select 1` on the same connection | - | %d | %d | %.2f |\n", bare.requests, bare.statements,
                median(bare.ms));

    // Rolled back: the notes above are deleted, so the counters stay as they are.
    const double clientSave = clientMedian(optionFile, database, clientTransaction(saveText, QStringLiteral("ROLLBACK")),
                                           repeats);
    std::printf("\nBare mariadb client (process start included): the 50-line save's statements in one "
                "transaction %.2f ms\n",
                clientSave);
    return 0;
}

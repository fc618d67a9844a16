// The stock windows' round trips and times ("Produk Masuk", "Penyesuaian
// Stok", "Pembelian Bahan Baku"), measured on the real windows offscreen.
//
// Enters documents of 1, 10 and 50 lines from the keyboard and measures, per
// action (code lookup, add a line, delete a line, save), the requests the
// program sent (general-log entries of its connection), the statements in
// them and the time. Run it through bench/run-kasir.sh, which starts a
// private server with the general log on.
//
//   stock_bench <client option file> <database>

#include "BenchSupport.h"
#include "CurrentUser.h"
#include "KandiraApplication.h"
#include "PembelianBahanUnit.h"
#include "PenyesuaianStokUnit.h"
#include "ProdukMasukUnit.h"

#include <functional>

using namespace Kandira;
using namespace Kandira::Bench;

namespace {

QString code(const char *prefix, int i) { return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); }

// The keys of one line in each window, from the code on.
struct Window {
    QString title;
    TfrmLineDocument *form;
    std::function<void(int i)> lookup;
    std::function<void()> add;
    std::function<QString()> saveText;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KandiraApplication app(argc, argv);
    BenchPrompt answers;
    const Connections connections = startBench(argc, argv, "stock_bench", answers);
    const QString optionFile = connections.optionFile;
    const QString database = connections.database;
    QSqlDatabase cnDB = connections.cnDB;

    // 60 products and 60 raw materials on two racks, a supplier, an account.
    run(cnDB, "INSERT INTO gudang (idgudang, asalgudang) VALUES (1, 'Gudang')");
    run(cnDB, "INSERT INTO rak (idrak, idgudang, nama) VALUES (1, 1, 'Rak A'), (2, 1, 'Rak B')");
    QStringList goods, stock, materials, materialStock;
    for (int i = 1; i <= 60; ++i) {
        goods << QStringLiteral("('%1', 'Roti nomor %2', %3, %4, 1)").arg(code("B", i)).arg(i).arg(1000 * i).arg(600 * i);
        stock << QStringLiteral("('%1', 1, 1000), ('%1', 2, 1000)").arg(code("B", i));
        materials << QStringLiteral("('%1', 'Bahan nomor %2', %3, 1)").arg(code("M", i)).arg(i).arg(500 * i);
        materialStock << QStringLiteral("('%1', 1, 0), ('%1', 2, 0)").arg(code("M", i));
    }
    run(cnDB, "INSERT INTO barang (kodebarang, namabarang, hargajual, hargabeli, aktif) VALUES " + goods.join(','));
    run(cnDB, "INSERT INTO barang_stok (kodebarang, idrak, stok) VALUES " + stock.join(','));
    run(cnDB, "INSERT INTO barang_mentah (kodebarangmentah, namabarang, hargabeli, aktif) VALUES " + materials.join(','));
    run(cnDB, "INSERT INTO barang_mentah_stok (kodebarangmentah, idrak, stok) VALUES " + materialStock.join(','));
    run(cnDB, "INSERT INTO `user` (iduser, uname, pwd, nama) VALUES (1, 'gudang', '-', 'Gudang')");
    run(cnDB, "INSERT INTO kas (idkas, kas, saldoawal, saldo) VALUES (1, 'Kas Besar', 1000000000, 1000000000)");
    run(cnDB, "INSERT INTO supplier (idsupplier, nama, penanggungjawab) VALUES (1, 'CV Tepung', 'Pak Budi')");
    CurrentUser = TUser{1, QStringLiteral("gudang"), QString(), QStringLiteral("Gudang")};

    Meter meter(connections.observer, one(cnDB, QStringLiteral("select connection_id()")));
    const Sample bare = bareSelect(meter, cnDB);

    auto *intake = new TfrmProdukMasuk;
    auto *count = new TfrmTransPenyesuaianStok;
    auto *purchase = new TfrmTransPembelianBahan;
    const QList<Window> windows{
        {QStringLiteral("Produk Masuk"), intake,
         [&](int i) { intake->edtKodeBarang->setFocus(); type(code("B", i)); press(Qt::Key_Return); },
         [&] {
             press(Qt::Key_Return); // the rack
             type(QStringLiteral("5"));
             for (int k = 0; k < 6; ++k) // both prices, expiry option, days, "Add", adds
                 press(Qt::Key_Return);
         },
         [&] { return IntakeDocument::saveBatch(IntakeHeader{QDate::currentDate(), 1}, intake->intakeLines()).text(); }},
        {QStringLiteral("Penyesuaian Stok"), count,
         [&](int i) { count->edtKodeBarang->setFocus(); type(code("B", i)); press(Qt::Key_Return); },
         [&] {
             press(Qt::Key_Return); // the rack
             type(QStringLiteral("7"));
             press(Qt::Key_Return);
             press(Qt::Key_Down); // the first reason
             press(Qt::Key_Return);
             type(QStringLiteral("hitung"));
             press(Qt::Key_Return);
         },
         [&] {
             return AdjustmentDocument::saveBatch(AdjustmentHeader{QDateTime::currentDateTime(), 1},
                                                  count->adjustmentLines()).text();
         }},
        {QStringLiteral("Pembelian Bahan Baku"), purchase,
         [&](int i) {
             purchase->edtKodeBahan->setFocus();
             purchase->edtKodeBahan->selectAll();
             type(code("M", i));
             press(Qt::Key_Return);
         },
         [&] {
             type(QStringLiteral("3"));
             press(Qt::Key_Return); // the price as looked up
             press(Qt::Key_Return); // the rack
             press(Qt::Key_Return); // adds
         },
         [&] {
             PurchaseHeader h;
             h.tanggal = QDate::currentDate();
             h.iduser = 1;
             h.idkas = 1;
             h.idsupplier = 1;
             return PurchaseDocument::saveBatch(h, purchase->purchaseLines()).text();
         }},
    };

    const int repeats = 5;
    std::printf("Stock windows' round trips (median of %d runs; requests = general-log entries of the program's "
                "connection)\n",
                repeats);
    QStringList clientLines;
    for (const Window &win : windows) {
        TfrmLineDocument *w = win.form;
        w->Prepare();
        w->show();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("%s is not the active window", qPrintable(win.title));
        if (w == purchase) {
            purchase->cbbSupplier->setKeyValue(1);
            purchase->cbbKas->setKeyValue(1);
        }
        Table table;
        auto measure = [&](const QString &action, int lines, const std::function<void()> &work) {
            meter.start();
            work();
            Sample &smp = table[action][lines];
            double ms;
            meter.stop(smp.requests, smp.statements, ms);
            smp.ms << ms;
        };
        QString saveText;
        for (int lines : {1, 10, 50}) {
            std::fprintf(stderr, "%s, %d lines\n", qPrintable(win.title), lines);
            for (int r = 0; r < repeats; ++r) {
                // One line more than kept, so the delete leaves `lines`.
                for (int i = 1; i <= lines + 1; ++i) {
                    if (i == lines) {
                        // The last kept line's actions meet all the lines before.
                        measure(QStringLiteral("1 code lookup"), lines, [&] { win.lookup(i); });
                        measure(QStringLiteral("2 add a line"), lines, win.add);
                    } else {
                        win.lookup(i);
                        win.add();
                    }
                }
                if (w->linesModel()->count() != lines + 1)
                    qFatal("%s: %d lines, not %d: %s", qPrintable(win.title), w->linesModel()->count(), lines + 1,
                           qPrintable(answers.shown.join(" | ")));
                measure(QStringLiteral("3 delete a line"), lines, [&] {
                    w->linesGrid()->setFocus();
                    w->linesGrid()->setCurrentIndex(w->linesModel()->index(w->linesModel()->count() - 1, 0));
                    press(Qt::Key_Delete);
                });
                saveText = win.saveText();
                measure(QStringLiteral("4 save"), lines, [&] { QTest::mouseClick(w->btnSimpan, Qt::LeftButton); });
                if (!w->linesModel()->isEmpty())
                    qFatal("%s was not stored: %s", qPrintable(win.title), qPrintable(answers.shown.join(" | ")));
            }
        }
        std::printf("\n%s\n\n", qPrintable(win.title));
        printTable(table);
        std::fflush(stdout);
        w->hide();

        // The same 50-line save through the bare mariadb client (process start
        // included), rolled back so the next window finds the same shop.
        const double client = clientMedian(optionFile, database,
                                           clientTransaction(saveText, QStringLiteral("ROLLBACK")), repeats);
        clientLines << QStringLiteral("%1 %2 ms").arg(win.title).arg(client, 0, 'f', 2);
    }
    std::printf("\n| bare `select 1` on the same connection | - | %d | %d | %.2f |\n", bare.requests, bare.statements,
                median(bare.ms));
    std::printf("\nBare mariadb client (process start included), the 50-line save's statements in one transaction: %s\n",
                qPrintable(clientLines.join(QStringLiteral("; "))));
    delete intake;
    delete count;
    delete purchase;
    return 0;
}

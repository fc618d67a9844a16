// The home page of the main window on a busy year's database (200 000
// sales over a year, the same fixture as the cash-in report's benchmark plus
// sale lines, products on racks, intake with expiry dates and reseller
// stock): the requests the page sends for its figures, their time, and the
// bare mariadb client's time for the same statements in one call, measured
// in one run; then the page drawn with its charts.
//
// Run with scripts/bench.sh, or alone while a server runs:
//   KANDIRA_TEST_SERVER_DIR=build/benchdb build/bin/bench_home [--sales N]

#include "BusyYear.h"
#include "GlobalUnit.h"
#include "HomeFigures.h"
#include "HomePage.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

using namespace Kandira;
using namespace Kandira::Test;
using namespace Kandira::Bench;

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KandiraApplication app(argc, argv);
    const int sales = salesArgument(app.arguments());

    FreshDatabase db;
    connectShared(db.name());
    exec(QStringLiteral("set session max_recursive_iterations = 10000000"));
    exec(QStringLiteral("insert into `user` (iduser, uname, pwd, nama) values (1, 'kasir1', '', 'Kasir Satu'), "
                        "(2, 'kasir2', '', 'Kasir Dua')"));
    exec(QStringLiteral("insert into kas (idkas, kas, saldoawal) values (1, 'Kas Toko', 0), (2, 'Kas Besar', 0)"));
    exec(QStringLiteral("insert into kasir (idkasir, namakasir, iduser, idkas) values (1, 'Pagi', 1, 1), (2, 'Sore', 2, 1)"));
    exec(QStringLiteral("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang')"));
    exec(QStringLiteral("insert into rak (idrak, idgudang, nama) values (1, 1, 'Rak A'), (2, 1, 'Rak B'), (3, 2, 'Rak C')"));
    exec(QStringLiteral("insert into departement (iddepartement, namadepartement) values (1, 'Penjualan')"));
    exec(QStringLiteral("insert into jabatan (idjabatan, jabatan, iddepartement) values (1, 'Sales', 1)"));
    fill(QStringLiteral("karyawan (idkaryawan, nik, nama, idjabatan)"), 20,
         QStringLiteral("select n, concat('K', n), concat('Reseller ', n), 1 from seq"));
    fill(QStringLiteral("barang (kodebarang, namabarang, satuan, hargajual, stokmin)"), 300,
         QStringLiteral("select concat('P', lpad(n, 4, '0')), concat('Produk ', n), 'pcs', 5000 + (n mod 20) * 1000, "
                        "n mod 15 from seq"));
    fill(QStringLiteral("barang_stok (kodebarang, idrak, stok)"), 900,
         QStringLiteral("select concat('P', lpad((n - 1) div 3 + 1, 4, '0')), (n - 1) mod 3 + 1, n mod 17 from seq"));

    // The year ends today, so the home page's day is the busiest kind of day.
    const QDate today = QDate::currentDate();
    const QString first = QuotedStr(SqlDate(today.addDays(-364)));
    QElapsedTimer t;
    t.start();
    fill(QStringLiteral("penjualan"), sales,
         QStringLiteral("select concat('JL', lpad(n, 7, '0')), timestamp(%1) + interval (n mod 365) day "
                        "+ interval (7 * 3600 + (n * 37) mod 50400) second, 1 + n mod 2, 1, null, null, "
                        "20000 + (n mod 40) * 500, 25000 + (n mod 40) * 500, 5000, 0, 0, null, 1, "
                        "20000 + (n mod 40) * 500 from seq").arg(first));
    fill(QStringLiteral("penjualan_detail"), sales * 2,
         QStringLiteral("select concat('JL', lpad((n + 1) div 2, 7, '0')), concat('P', lpad(1 + (n * 7) mod 300, 4, '0')), "
                        "1 + n mod 3, 5000, 0, 0, 1 + n mod 3 from seq"));
    fill(QStringLiteral("produk_masuk"), 365,
         QStringLiteral("select concat('PM', lpad(n, 7, '0')), timestamp(%1) + interval (n - 1) day + interval 6 hour, 1 "
                        "from seq").arg(first));
    fill(QStringLiteral("produk_masuk_detail"), 365 * 30,
         QStringLiteral("select concat('PM', lpad((n - 1) div 30 + 1, 7, '0')), concat('P', lpad(1 + (n * 11) mod 300, 4, '0')), "
                        "1 + n mod 3, 20, 5000, 3000, 2, timestamp(%1) + interval ((n - 1) div 30 + 2) day from seq")
             .arg(first));
    fill(QStringLiteral("reseller_stok"), 2000,
         QStringLiteral("select 1 + n mod 20, concat('P', lpad(1 + n mod 300, 4, '0')), "
                        "timestamp(%1) + interval (n mod 365) day, 5000 + (n div 300) * 10, n mod 5 from seq").arg(first));
    fill(QStringLiteral("rek_piutang_karyawan"), 20, QStringLiteral("select n, 0, n * 1000 from seq"));
    exec(QStringLiteral("analyze table penjualan, penjualan_detail, produk_masuk_detail, barang_stok, reseller_stok"));
    std::printf("fixture: %d sales with %d lines, 300 products on 3 racks, a year of intake, reseller stock, in %.1f s\n\n",
                sales, sales * 2, ms(t) / 1000);

    HomeScope scope;
    scope.today = today;
    scope.iduser = 1;
    scope.salesOfAll = scope.sales = scope.cash = scope.stock = scope.resellers = true;
    const QString statements = HomeStatements(scope).join(QStringLiteral(";\n"));

    // Warmed once, then five runs each, medians: the client and the program
    // in turns, in the same run.
    clientMs(db.name(), statements);
    ReadHomeFigures(scope);
    QList<double> client, program;
    int requests = 0;
    for (int i = 0; i < 5; ++i) {
        client << clientMs(db.name(), statements);
        const int before = questions();
        t.start();
        const HomeFigures f = ReadHomeFigures(scope);
        program << ms(t);
        // Questions counts statements; the figures are one request of them all.
        requests = questions() - before - 1;
        Q_UNUSED(f);
    }

    HomePage page;
    page.resize(1100, 700);
    t.start();
    page.showFigures(ReadHomeFigures(scope));
    page.show();
    page.grab();
    const double firstPage = ms(t);

    std::printf("%10s %12s %10s %10s %8s %14s\n", "statements", "requests", "client", "program", "ratio",
                "page (1st)");
    std::printf("%10lld %12d %8.0fms %8.0fms %8.2f %12.0fms\n", HomeStatements(scope).size(), 1, median(client),
                median(program), median(program) / median(client), firstPage);
    std::printf("\nstatements: statements of the figures, sent as one request (the server counted %d statements);\n"
                "client: the bare mariadb client, same statements in one call, rows thrown away, median of 5;\n"
                "program: ReadHomeFigures, median of 5; ratio: program over client (goal at most 1.5);\n"
                "page (1st): figures read, panels filled, charts created and the page drawn once.\n",
                requests);
    return 0;
}

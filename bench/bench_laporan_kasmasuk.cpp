// The year-long cash-in report of a busy shop: 200 000 sales into one
// account over a year, with receipts, reseller deposits, instalments and
// transfers in. Measures the report's one statement (requests counted from
// the server's status), beside the bare mariadb client's time for the same
// text, the time to the first preview page, and the time to the whole PDF,
// each with its ratio to its reference measured in the same run.
//
// Run with scripts/bench.sh (it starts and stops its own database server);
// `bench_laporan_kasmasuk --sales N` takes another number of sales.

#include "GlobalUnit.h"
#include "ReportEngine.h"
#include "ReportLayout.h"
#include "ReportStatements.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// The bare client's time for the statement, its rows thrown away.
double clientMs(const QString &database, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--defaults-extra-file=")
                 + QDir(qEnvironmentVariable("KANDIRA_TEST_SERVER_DIR")).filePath(QStringLiteral("client.cnf")),
             QStringLiteral("--batch"), database, QStringLiteral("-e"), sql});
    p.waitForFinished(-1);
    return ms(t);
}

int questions() { return scalar(QStringLiteral("select variable_value from information_schema.session_status "
                                               "where variable_name = 'Questions'")).toInt(); }

// Rows numbered 1..n by a recursive sequence, in one statement per table.
void fill(const QString &table, int n, const QString &select)
{
    exec(QStringLiteral("insert into %1 with recursive seq(n) as (select 1 union all select n + 1 from seq where n < %2) %3")
             .arg(table).arg(n).arg(select));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KandiraApplication app(argc, argv);
    int sales = 200000;
    const int at = app.arguments().indexOf(QStringLiteral("--sales"));
    if (at > 0 && at + 1 < app.arguments().size())
        sales = app.arguments().at(at + 1).toInt();

    FreshDatabase db;
    connectShared(db.name());
    exec(QStringLiteral("set session max_recursive_iterations = 10000000"));
    exec(QStringLiteral("insert into perusahaan (nama, alamat, kota) values ('Toko Roti Kandira', 'Jl. Mawar 12', 'Bandung')"));
    exec(QStringLiteral("insert into `user` (iduser, uname, pwd, nama) values (1, 'kasir1', '', 'Kasir Satu')"));
    exec(QStringLiteral("insert into kas (idkas, kas, saldoawal) values (1, 'Kas Toko', 0), (2, 'Kas Besar', 0)"));
    exec(QStringLiteral("insert into pelanggan (idpelanggan, noktp, nama) values (1, '1', 'Umum')"));
    exec(QStringLiteral("insert into termin (idtermin, termin, hari, bulan, tahun) values (1, 'Tunai', 0, 0, 0)"));
    exec(QStringLiteral("insert into departement (iddepartement, namadepartement) values (1, 'Penjualan')"));
    exec(QStringLiteral("insert into jabatan (idjabatan, jabatan, iddepartement) values (1, 'Sales', 1)"));
    exec(QStringLiteral("insert into karyawan (idkaryawan, nik, nama, idjabatan) values (1, 'K01', 'Budi', 1)"));

    QElapsedTimer t;
    t.start();
    // A year of the till: sales spread over the day's opening hours.
    fill(QStringLiteral("penjualan"), sales,
         QStringLiteral("select concat('JL', lpad(n, 7, '0')), timestamp('2026-01-01') + interval (n mod 365) day "
                        "+ interval (7 * 3600 + (n * 37) mod 50400) second, 1, 1, 1, 1, 20000 + (n mod 40) * 500, "
                        "25000 + (n mod 40) * 500, 5000, 0, 0, '2026-01-01', 1, 20000 + (n mod 40) * 500 from seq"));
    fill(QStringLiteral("pemasukan"), 5000,
         QStringLiteral("select concat('KM', lpad(n, 7, '0')), date('2026-01-01') + interval (n mod 365) day, "
                        "concat('R-', n), 'Pelanggan', concat('Pembayaran nomor ', n), 1, 100000 + n, '', 1 from seq"));
    fill(QStringLiteral("reseller_setoran"), 2000,
         QStringLiteral("select concat('RS', lpad(n, 7, '0')), 1, date('2026-01-01') + interval (n mod 365) day, "
                        "60000, 10, 6000, 54000, 0, 54000, 0, 1, 1 from seq"));
    fill(QStringLiteral("angsuran_karyawan"), 500,
         QStringLiteral("select concat('AK', lpad(n, 7, '0')), 1, date('2026-01-01') + interval (n mod 365) day, "
                        "25000, 'Cicilan', 1, 1 from seq"));
    fill(QStringLiteral("mutasi_kas"), 1000,
         QStringLiteral("select concat('MK', lpad(n, 7, '0')), date('2026-01-01') + interval (n mod 365) day, "
                        "'Modal', if(n mod 2 = 0, 2, 1), if(n mod 2 = 0, 1, 2), 500000, 1 from seq"));
    exec(QStringLiteral("analyze table penjualan, pemasukan, reseller_setoran, angsuran_karyawan, mutasi_kas"));
    std::printf("fixture: %d sales and 8 500 other documents in %.1f s\n\n", sales, ms(t) / 1000);

    ReportInput in;
    in.awal = QDate(2026, 1, 1);
    in.akhir = QDate(2026, 12, 31);
    in.idkas = 1;
    const QString sql = LapKasMasukSql(in);

    // The server warmed once, so every figure below reads from memory.
    clientMs(db.name(), sql);
    const double client = clientMs(db.name(), sql);

    const int before = questions();
    t.start();
    ReportData data = ReportData::fromSql(sql);
    const double query = ms(t);
    const int requests = questions() - before - 1; // less the status read itself
    data.setParam(QStringLiteral("tanggal_awal"), in.awal);
    data.setParam(QStringLiteral("tanggal_akhir"), in.akhir);

    // The first page as the preview shows it: template, company, one page laid out and painted.
    t.start();
    ReportJob job = ReportJob::prepare(QStringLiteral("LapKasMasuk"), QStringLiteral("Laporan"), data, ReportMode::Preview);
    ReportLayout layout(job);
    layout.layoutNextPage();
    const QImage first = layout.pageImage(0, 96);
    const double page1 = ms(t);

    // The whole report into a PDF, with the progress the engine reports:
    // first the remaining pages laid out, then every page painted.
    QTemporaryDir out;
    int progressCalls = 0;
    const ReportProgress count = [&](int, int) {
        ++progressCalls;
        return true;
    };
    t.start();
    layout.layoutAll(count);
    const double laidOut = ms(t);
    QString error;
    if (!layout.exportPdf(out.filePath(QStringLiteral("kasmasuk.pdf")), &error, count))
        qFatal("export failed: %s", qPrintable(error));
    const double pdf = ms(t);

    std::printf("%9s %8s %9s %9s %7s %9s %7s %9s %9s %7s %7s\n", "rows", "requests", "client", "query", "ratio",
                "page1", "ratio", "layout", "pdf", "ratio", "pages");
    std::printf("%9d %8d %7.0fms %7.0fms %7.2f %7.0fms %7.2f %8.1fs %8.1fs %7.2f %7d\n", data.rowCount(), requests,
                client, query, query / client, page1, (query + page1) / query, laidOut / 1000, pdf / 1000, pdf / query,
                layout.pageCount());
    std::printf("\nrequests: statements the report sent; client: the bare mariadb client, same text, rows thrown away;\n"
                "query: ReportData::fromSql, its ratio over the client's time (goal at most 1.3);\n"
                "page1: template, first page laid out and painted (what the preview shows), ratio of query+page1\n"
                "over the query (goal at most 2);\n"
                "layout: the remaining pages laid out; pdf: that and every page painted into a PDF, ratio over the\n"
                "query (goal at most 5); %d progress reports, so the engine's progress bar and Cancel follow it.\n",
                progressCalls);
    Q_UNUSED(first);
    return 0;
}

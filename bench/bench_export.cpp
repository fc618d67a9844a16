// Export to spreadsheets at the size of a busy shop: the year's cash-in
// report (about 208 000 rows) and the goods list of 96 000 active products,
// each to a workbook and to CSV, beside the time of the query alone in the
// same run, with the peak resident memory each export adds to the program's.
//
//  - "from the window": the rows the preview or the list already holds,
//    written as the Export button writes them;
//  - "own connection": the statement run again on a connection of the
//    export's own and written as its rows arrive (query and writing together).
//
// Run with scripts/bench.sh; `bench_export --sales N` takes another number of sales.

#include "BarangUnit.h"
#include "BusyYear.h"
#include "DbSession.h"
#include "ExportAction.h"
#include "ReportEngine.h"
#include "ReportStatements.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Resident memory in MB as /proc tells it: "VmRSS" now, "VmHWM" the peak.
double residentMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(status.readAll());
    const auto m = QRegularExpression(QStringLiteral("%1:\\s+(\\d+) kB").arg(QLatin1String(field))).match(text);
    return m.captured(1).toDouble() / 1024;
}

// Starts a new peak from what is resident now (Linux: "5" to clear_refs).
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Line {
    QString what;
    qint64 rows;
    double queryMs;
    double exportMs;
    double peakAboveMb;
    qint64 bytes;
};

QVector<Line> lines;

void measureExport(const QString &what, double queryMs, ExportRequest request)
{
    const double before = residentMb("VmRSS");
    resetPeak();
    QElapsedTimer t;
    t.start();
    const ExportOutcome outcome = runExport(request);
    const double elapsed = ms(t);
    if (outcome.result != ExportResult::Written)
        qFatal("%s: %s", qPrintable(what), qPrintable(outcome.error));
    lines << Line{what, outcome.rows, queryMs, elapsed, residentMb("VmHWM") - before, QFileInfo(request.target).size()};
}

ExportRequest to(ExportRequest request, const QString &path)
{
    request.target = path;
    request.format = exportFormatOf(path);
    return request;
}

ExportRequest ownConnection(const QString &sql, const QString &path)
{
    ExportRequest request;
    request.source = std::make_shared<StatementSource>(ConnectionSettings::of(sharedConnection()), sql);
    return to(request, path);
}

// 100 000 products in 20 categories, one in 25 no longer sold, each in 3 racks.
void fillGoods()
{
    exec(QStringLiteral("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang')"));
    exec(QStringLiteral("insert into rak (idrak, idgudang, nama) values (1, 1, 'Depan'), (2, 1, 'Kasir'), (3, 2, 'Belakang')"));
    Bench::fill(QStringLiteral("kategori_barang (idkategoribarang, kodekategoribarang, kategoribarang)"), 20,
                QStringLiteral("select n, concat('K', n), concat('Kategori ', n) from seq"));
    Bench::fill(QStringLiteral("barang (kodebarang, namabarang, spesifikasi, satuan, idkategoribarang, hargajual, hargabeli, "
                               "stokmin, keterangan, barangserial, aktif)"),
                100000,
                QStringLiteral("select concat('BRG', lpad(n, 6, '0')), concat(elt(1 + n mod 5, 'Roti', 'Kue', 'Donat', 'Bolu', "
                               "'Tart'), ' ', n), concat('Spesifikasi ', n mod 100), 'pcs', 1 + n mod 20, 1000 + (n mod 50) * 500, "
                               "600, 5, '', 1, n mod 25 <> 0 from seq"));
    exec(QStringLiteral("insert into barang_stok (kodebarang, idrak, stok) select b.kodebarang, r.idrak, "
                        "(crc32(b.kodebarang) + r.idrak) mod 40 from barang b cross join rak r"));
    exec(QStringLiteral("analyze table barang, barang_stok"));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KandiraApplication app(argc, argv);
    const int sales = Bench::salesArgument(app.arguments());

    QElapsedTimer t;
    t.start();
    FreshDatabase db;
    connectShared(db.name());
    fillGoods();
    Bench::fillCashInYear(sales);
    std::printf("fixture: %d sales, 8 500 other cash documents, 100 000 products in %.1f s\n\n", sales, ms(t) / 1000);
    QTemporaryDir out;
    const auto file = [&](const char *name) { return out.filePath(QString::fromLatin1(name)); };

    ReportInput in;
    in.awal = QDate(2026, 1, 1);
    in.akhir = QDate(2026, 12, 31);
    in.idkas = 1;
    const QString sql = LapKasMasukSql(in);
    ReportData::fromSql(sql); // the server warmed once, so every figure reads from memory
    {
        t.start();
        ReportData data = ReportData::fromSql(sql);
        const double query = ms(t);
        data.setParam(QStringLiteral("tanggal_awal"), in.awal);
        data.setParam(QStringLiteral("tanggal_akhir"), in.akhir);
        const ReportJob job = ReportJob::prepare(QStringLiteral("LapKasMasuk"), QStringLiteral("Laporan"), data, ReportMode::Preview);
        measureExport(QStringLiteral("cash-in, from the preview, xlsx"), query, to(reportExport(job), file("kasmasuk.xlsx")));
        measureExport(QStringLiteral("cash-in, from the preview, csv"), query, to(reportExport(job), file("kasmasuk.csv")));
        measureExport(QStringLiteral("cash-in, own connection, xlsx"), query, ownConnection(sql, file("kasmasuk-own.xlsx")));
        measureExport(QStringLiteral("cash-in, own connection, csv"), query, ownConnection(sql, file("kasmasuk-own.csv")));
    }
    {
        auto *list = new TfrmDataBarang;
        list->CekBoxSemua->setChecked(true);
        list->btnCari->click(); // warm
        waitForRows(list->qryDaftar);
        t.start();
        list->btnCari->click();
        waitForRows(list->qryDaftar);
        const double query = ms(t);
        const QString listSql = list->qryDaftar->expandedSql();
        measureExport(QStringLiteral("goods list, from the window, xlsx"), query, to(gridExport(list->dbgDaftar), file("barang.xlsx")));
        measureExport(QStringLiteral("goods list, from the window, csv"), query, to(gridExport(list->dbgDaftar), file("barang.csv")));
        measureExport(QStringLiteral("goods list, own connection, xlsx"), query, ownConnection(listSql, file("barang-own.xlsx")));
        measureExport(QStringLiteral("goods list, own connection, csv"), query, ownConnection(listSql, file("barang-own.csv")));
        delete list;
    }

    std::printf("%-36s %8s %9s %9s %7s %10s %9s\n", "export", "rows", "query", "export", "ratio", "peak+MB", "file MB");
    for (const Line &l : lines)
        std::printf("%-36s %8lld %7.0fms %7.0fms %7.2f %10.1f %9.1f\n", qPrintable(l.what), l.rows, l.queryMs, l.exportMs,
                    l.exportMs / l.queryMs, l.peakAboveMb, l.bytes / 1048576.0);
    std::printf("\nquery: the statement alone as the window runs it (rows into memory); export: the file written\n"
                "(own connection: the statement again plus the writing); ratio: export over query (goal at most 2);\n"
                "peak+MB: the highest resident memory during the export above the program's own just before it\n"
                "(goal under 100), while the window's rows stay loaded. Resident memory at the end: %.0f MB.\n",
                residentMb("VmRSS"));
    return 0;
}

// The year-long cash-in report of a busy shop: 200 000 sales into one
// account over a year, with receipts, reseller deposits, instalments and
// transfers in. Measures the report's one statement (requests counted from
// the server's status), beside the bare mariadb client's time for the same
// text, the time to the first preview page, and the time to the whole PDF,
// each with its ratio to its reference measured in the same run.
//
// Run with scripts/bench.sh (it starts and stops its own database server);
// `bench_laporan_kasmasuk --sales N` takes another number of sales.

#include "BusyYear.h"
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
#include <ctime>

using namespace Kandira;
using namespace Kandira::Test;
using namespace Kandira::Bench;

// Processor time of the whole process (every thread), in seconds: on a busy
// machine it says what the work costs where the clock says how long it waited.
static double processorSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KandiraApplication app(argc, argv);
    const int sales = salesArgument(app.arguments());

    FreshDatabase db;
    connectShared(db.name());
    QElapsedTimer t;
    t.start();
    fillCashInYear(sales);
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
    const double processorBefore = processorSeconds();
    layout.layoutAll(count);
    const double laidOut = ms(t);
    const double layoutProcessor = processorSeconds() - processorBefore;
    QString error;
    if (!layout.exportPdf(out.filePath(QStringLiteral("kasmasuk.pdf")), &error, count))
        qFatal("export failed: %s", qPrintable(error));
    const double pdf = ms(t);
    const double pdfProcessor = processorSeconds() - processorBefore;

    std::printf("%9s %8s %9s %9s %7s %9s %7s %9s %9s %7s %7s\n", "rows", "requests", "client", "query", "ratio",
                "page1", "ratio", "layout", "pdf", "ratio", "pages");
    std::printf("%9d %8d %7.0fms %7.0fms %7.2f %7.0fms %7.2f %8.1fs %8.1fs %7.2f %7d\n", data.rowCount(), requests,
                client, query, query / client, page1, (query + page1) / query, laidOut / 1000, pdf / 1000, pdf / query,
                layout.pageCount());
    std::printf("processor time: layout %.1f s, pdf %.1f s\n", layoutProcessor, pdfProcessor);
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

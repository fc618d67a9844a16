// How long a report takes from its query to its first preview page and to a
// whole PDF, for 1 000, 10 000 and 100 000 rows of the cash-in report, beside
// the bare mariadb client's time for the same statement and the time of the
// same rows laid out as one QTextDocument (the plain way) where that is bearable.
//
// Run with scripts/bench.sh (it starts and stops its own database server);
// scripts/bench.sh --keep DIR keeps the PDFs.

#include "GlobalUnit.h"
#include "ReportContext.h"
#include "ReportEngine.h"
#include "ReportLayout.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

QString rowsSql(int rows)
{
    return QStringLiteral("select a.nokwitansi, a.tanggal, a.noreferensi, a.untukpembayaran as namatransaksi, "
                          "a.jumlahnominal, k.kas as Kas, u.uname, 'Kas Masuk' as jenis from pemasukan a "
                          "left join kas k on k.idkas = a.idkas left join user u on u.iduser = a.iduser "
                          "where a.idkas = 1 order by a.nokwitansi limit %1").arg(rows);
}

// The bare client's time for the statement, its rows thrown away.
double clientMs(const QString &database, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-extra-file=") + QDir(qEnvironmentVariable("KANDIRA_TEST_SERVER_DIR")).filePath(QStringLiteral("client.cnf")),
                                        QStringLiteral("--batch"), database, QStringLiteral("-e"), sql});
    p.waitForFinished(-1);
    return ms(t);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KandiraApplication app(argc, argv);
    FreshDatabase db;
    connectShared(db.name());
    exec(QStringLiteral("insert into perusahaan (nama, alamat, kota) values ('Toko Roti Kandira', 'Jl. Mawar 12', 'Bandung')"));
    exec(QStringLiteral("insert into `user` (iduser, uname, pwd) values (1, 'kasir1', '')"));
    exec(QStringLiteral("insert into kas (idkas, kas) values (1, 'Kas Toko')"));
    exec(QStringLiteral("set session max_recursive_iterations = 200000"));
    exec(QStringLiteral("insert into pemasukan (nokwitansi, tanggal, noreferensi, terimadari, untukpembayaran, idkas, jumlahnominal, iduser) "
                        "with recursive seq(n) as (select 1 union all select n + 1 from seq where n < 100000) "
                        "select concat('KM', lpad(n, 7, '0')), date('2026-01-01') + interval (n mod 365) day, concat('R-', n), "
                        "'Pelanggan', concat('Pembayaran nomor ', n), 1, 1000 + (n mod 997) * 250, 1 from seq"));

    QTemporaryDir out;
    std::printf("%8s %9s %9s %9s %9s %9s %9s %9s %9s %7s %9s\n", "rows", "client", "query", "template", "page1",
                "layout", "pdf", "pages", "plainpdf", "ratio", "renderall");
    for (int rows : {1000, 10000, 100000}) {
        const QString sql = rowsSql(rows);
        const double client = clientMs(db.name(), sql);
        QElapsedTimer t;

        t.start();
        const ReportData data = ReportData::fromSql(sql);
        const double query = ms(t);

        // Template: the file, the company record and the values of the header.
        t.start();
        ReportJob job = ReportJob::prepare(QStringLiteral("LapKasMasuk"), QStringLiteral("Laporan"), data, ReportMode::Preview);
        auto layout = std::make_unique<ReportLayout>(job);
        const double templ = ms(t);

        // First page as the preview shows it (at 100 %).
        t.start();
        layout->layoutNextPage();
        const QImage first = layout->pageImage(0, 96);
        const double page1 = ms(t);

        t.start();
        layout->layoutAll();
        const double all = ms(t);

        t.start();
        const QString pdfPath = out.filePath(QStringLiteral("bench-%1.pdf").arg(rows));
        QString error;
        if (!layout->exportPdf(pdfPath, &error))
            qFatal("export failed: %s", qPrintable(error));
        // --keep DIR keeps the PDFs to look at.
        const int keep = app.arguments().indexOf(QStringLiteral("--keep"));
        if (keep > 0 && keep + 1 < app.arguments().size())
            QFile::copy(pdfPath, QDir(app.arguments().at(keep + 1)).filePath(QFileInfo(pdfPath).fileName()));
        const double pdf = ms(t);

        // The whole template filled at once, then one QTextDocument printed (1 000 rows only: it takes minutes beyond).
        t.start();
        const QString html = job.renderHtml();
        const double renderAll = ms(t);
        double plain = -1;
        if (rows <= 1000) {
            t.start();
            QTextDocument doc;
            doc.setHtml(html);
            QPdfWriter writer(out.filePath(QStringLiteral("plain-%1.pdf").arg(rows)));
            writer.setPageSize(QPageSize(QPageSize::A4));
            doc.print(&writer);
            plain = ms(t);
        }
        std::printf("%8d %7.0fms %7.0fms %7.0fms %7.0fms %7.0fms %7.0fms %9d %7.0fms %7.2f %7.0fms\n", rows, client, query, templ,
                    page1, all, pdf, layout->pageCount(), plain, (templ + page1) / query, renderAll);
        std::fflush(stdout);
        Q_UNUSED(first);
    }
    std::printf("\nclient: bare mariadb client; query: ReportData::fromSql; template: load + header values;\n"
                "page1: first page laid out and painted; layout: the remaining pages laid out;\n"
                "pdf: every page painted into a PDF (laid out again); plainpdf: whole template as one QTextDocument printed;\n"
                "ratio: (template + page1) / query; renderall: the whole template filled at once (what tests record).\n");
    return 0;
}

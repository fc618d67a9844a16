// The report engine: the shipped templates over their datasets, escaping,
// the default layout, the empty dataset, PDF export and the workbench.

#include "GlobalUnit.h"
#include "ReportEngine.h"
#include "ReportLayout.h"
#include "ReportViewer.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// initTestCase splits this text on semicolons, so no value here may contain one; the product name
// with <, > and & feeds the escaping checks.
const char *const kFixture = R"SQL(
insert into perusahaan (nama, alamat, kota, telp) values ('Toko Roti Kandira', 'Jl. Mawar 12', 'Bandung', '022-123456');
insert into `user` (iduser, uname, pwd, nama) values (1, 'kasir1', '', 'Kasir Satu');
insert into kas (idkas, kas, saldoawal) values (1, 'Kas Toko', 0), (2, 'Kas Besar', 0);
insert into pelanggan (idpelanggan, noktp, nama, alamat) values (1, '1', 'Umum', 'Bandung');
insert into termin (idtermin, termin, hari, bulan, tahun) values (1, 'Tunai', 0, 0, 0);
insert into gudang (idgudang, asalgudang) values (1, 'Toko');
insert into rak (idrak, idgudang, nama) values (1, 1, 'Rak A');
insert into departement (iddepartement, namadepartement) values (1, 'Penjualan');
insert into jabatan (idjabatan, jabatan, iddepartement) values (1, 'Sales', 1);
insert into karyawan (idkaryawan, nik, nama, idjabatan) values (1, 'K01', 'Budi', 1);
insert into barang (kodebarang, namabarang, satuan, hargajual) values
  ('B01', 'Roti <Keju> & Co', 'pcs', 12500), ('B02', 'Donat', 'pcs', 5000);
insert into penjualan values ('JL0000003', '2026-03-05 09:15:00', 1, 1, 1, 1, 1250000, 1300000, 50000, 0, 0,
  '2026-03-05', 1, 1250000);
insert into penjualan_detail values ('JL0000003', 'B01', 100, 12500, 0, 0, 1),
  ('JL0000003', 'B02', 2, 5000, 0, 2500, 1);
insert into reseller values ('RE0000025', '2026-03-05 07:00:00', 1, 60000, 1);
insert into reseller_detail values ('RE0000025', 'B02', 1, 12, 5000, 0, 0, 2, '2026-03-07 00:00:00');
insert into reseller_setoran values ('RS0000015', 1, '2026-03-05 17:00:00', 40000, 10, 4000, 36000, 1000, 35000, 1000, 1, 1);
insert into reseller_setoran_detail values ('RS0000015', 'B02', '2026-03-07 00:00:00', 5000, 8);
insert into reseller_retur values ('RS0000015', 'B02', '2026-03-07 00:00:00', 5000, 1);
insert into pengeluaran values ('KK0000001', 'N-1', '2026-03-05', 'Beli gas', null, 1, 1, '', 75000);
insert into pemasukan values ('KM0000001', '2026-03-05', 'R-1', 'Pak Ali', 'Sewa etalase', 1, 200000, '', 1);
)SQL";

// The number goes in through QuotedStr; since every join hangs off penjualan, an unknown number
// gives no rows at all, and a known one gives one row per detail line with the header columns
// repeated.
QString receiptSql(const QString &number)
{
    // p.* and d.* both carry nonotajual, which repeatedColumnKeepsFirst relies on.
    return QStringLiteral(
               "select p.*, u.uname, k.kas as Kas, t.termin, pl.nama as pelanggan, d.*, "
               "(d.hargajual - d.discountitem_nominal) * d.jumlahitem as subtotal, b.namabarang "
               "from penjualan p left join penjualan_detail d on d.nonotajual = p.nonotajual "
               "left join barang b on b.kodebarang = d.kodebarang left join `user` u on u.iduser = p.iduser "
               "left join kas k on k.idkas = p.idkas left join termin t on t.idtermin = p.idtermin "
               "left join pelanggan pl on pl.idpelanggan = p.idpelanggan where p.nonotajual = %1")
        .arg(QuotedStr(number));
}

// A PDF's page sizes in points, from its /MediaBox entries.
QList<QSizeF> pdfPages(const QByteArray &pdf)
{
    // Only uncompressed /MediaBox entries with a 0 0 origin match; each match adds one page in
    // file order.
    QList<QSizeF> out;
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    // Latin-1 maps every byte to one character, so binary streams between the entries cannot break
    // the conversion.
    auto it = box.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        out << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so the checks that follow fail instead of
    // the helper.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// One fresh database with the fixture rows serves every slot; m_conn is kept so cleanupTestCase
// can close it before the database is deleted.
class TestReport : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    QSqlDatabase m_conn;

private slots:
    void initTestCase()
    {
        m_db = new FreshDatabase;
        m_conn = connectShared(m_db->name());
        // Qt::SkipEmptyParts still keeps pieces made only of blanks, such as the newline after the
        // last semicolon, hence the trimmed check.
        for (const QString &statement : QString::fromUtf8(kFixture).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty())
                exec(statement);
    }
    void cleanupTestCase()
    {
        m_conn.close();
        delete m_db;
    }
    // Each test reads the recorder from empty: the messages shown, the reports run and the file
    // dialogs answered.
    void init() { recorder().clear(); }

    void shippedTemplates_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("shown");
        // pageWidthMm is the width expected of the first PDF page, in millimetres.
        QTest::addColumn<double>("pageWidthMm");

        // Expected texts are in the number style the reports print, with dots between thousands
        // and a comma before the decimals.
        QTest::newRow("NotaJualToko") << "NotaJualToko" << "Nota" << receiptSql(QStringLiteral("JL0000003"))
                                      << QStringList{"JL0000003", "05-03-2026 09:15", "Rp. 1.250.000,00", "Donat",
                                                     "Toko Roti Kandira"}
                                      << 80.0;
        QTest::newRow("NotaReseller")
            << "NotaReseller" << "Nota"
            << QStringLiteral("SELECT r.*,u.uname,rd.*,b.namabarang,rk.nama\"rak\",kr.nama\"karyawan\", "
                              "((rd.hargajual-rd.diskonitem_nominal)*rd.jumlah)\"subtotal\" FROM reseller r "
                              "LEFT OUTER JOIN reseller_detail rd ON (rd.nonotareseller = r.nonotareseller) "
                              "LEFT OUTER JOIN barang b ON (b.kodebarang = rd.kodebarang) "
                              "LEFT OUTER JOIN user u ON (u.iduser = r.iduser) LEFT OUTER JOIN rak rk ON (rk.idrak = rd.idrak) "
                              "LEFT OUTER JOIN karyawan kr ON (kr.idkaryawan = r.idkaryawan) "
                              "WHERE r.nonotareseller = 'RE0000025'")
            << QStringList{"RE0000025", "Budi", "Rak A", "07-03-2026", "60.000,00"} << 80.0;
        // %1 is the table's alias, %2 the label put in jenis, %3 the quantity column the price is
        // multiplied by, and %4 the table.
        const QString depositPart = QStringLiteral(
            "SELECT rs.*, u.uname,kr.nama\"karyawan\",k.kas, %1.*,b.namabarang,'%2' as \"jenis\", "
            "(%1.hargajual*%3)\"subtotal\" FROM reseller_setoran rs "
            "LEFT OUTER JOIN %4 %1 ON (%1.nonotasetoran = rs.nonotasetoran) "
            "LEFT OUTER JOIN barang b ON (b.kodebarang = %1.kodebarang) "
            "LEFT OUTER JOIN user u ON (u.iduser = rs.iduser) "
            "LEFT OUTER JOIN karyawan kr ON (kr.idkaryawan = rs.idkaryawan) "
            "LEFT OUTER JOIN kas k ON (k.idKas = rs.idkas) WHERE rs.nonotasetoran = 'RS0000015'");
        // The sold lines and the returned lines of one deposit are joined by union, so the nota
        // shows both kinds, told apart by jenis.
        QTest::newRow("NotaSetoran")
            << "NotaSetoran" << "Nota"
            << depositPart.arg("rsd", "terjual", "stok_terjual", "reseller_setoran_detail") + QStringLiteral(" union ")
                   + depositPart.arg("rr", "retur", "stok_retur", "reseller_retur")
            << QStringList{"RS0000015", "terjual", "retur", "40.000,00", "Kas Toko"} << 148.0;
        // This dataset comes from a stored procedure rather than a select.
        QTest::newRow("LapReseller") << "LapReseller" << "Laporan"
                                     << QStringLiteral("CALL sp_lap_reseller('2026-03-05', 1)")
                                     << QStringList{"Donat", "07-03-2026", "60.000,00"} << 297.0;
        QTest::newRow("LapPenjualanToko")
            << "LapPenjualanToko" << "Laporan"
            << QStringLiteral("select p.*, pl.nama as namapelanggan, pl.alamat, t.termin, k.kas as Kas, u.uname "
                              "from penjualan p left outer join pelanggan pl on pl.idpelanggan = p.idpelanggan "
                              "left outer join termin t on t.idtermin = p.idtermin left outer join kas k on k.idkas = p.idkas "
                              "left outer join user u on u.iduser = p.iduser "
                              "where cast(p.tanggal as date) between '2026-03-01' and '2026-03-31'")
            << QStringList{"JL0000003", "05-03-2026", "Umum", "1.250.000,00"} << 297.0;
        QTest::newRow("LapKasKeluar")
            << "LapKasKeluar" << "Laporan"
            << QStringLiteral("select a.nobukti, a.tanggal, a.nonota, a.namatransaksi, a.jumlahbiaya, k.kas as Kas, u.uname, "
                              "'Kas Keluar' as jenis from pengeluaran a left join kas k on k.idkas = a.idkas "
                              "left join user u on u.iduser = a.iduser where a.idkas = 1 "
                              "and cast(a.tanggal as date) between '2026-03-01' and '2026-03-31'")
            << QStringList{"KK0000001", "Beli gas", "75.000,00", "Kas Toko"} << 210.0;
        QTest::newRow("LapKasMasuk")
            << "LapKasMasuk" << "Laporan"
            << QStringLiteral("select a.nokwitansi, a.tanggal, a.noreferensi, a.untukpembayaran as namatransaksi, "
                              "a.jumlahnominal, k.kas as Kas, u.uname, 'Kas Masuk' as jenis from pemasukan a "
                              "left join kas k on k.idkas = a.idkas left join user u on u.iduser = a.iduser where a.idkas = 1 "
                              "union select p.nonotajual, p.tanggal, '-', 'Penjualan Toko', p.total_bersih, k.kas, u.uname, "
                              "'Penjualan Toko' from penjualan p left join kas k on k.idkas = p.idkas "
                              "left join user u on u.iduser = p.iduser where p.idkas = 1")
            << QStringList{"KM0000001", "Sewa etalase", "Penjualan Toko", "1.450.000,00"} << 210.0;
        QTest::newRow("LapTotalTransaksi")
            << "LapTotalTransaksi" << "Laporan"
            << QStringLiteral("select 'Penjualan Toko' as trans_pemasukan, (select ifnull(sum(total_bersih),0) from penjualan) as nominal_masuk, "
                              "'Pembelian Bahan baku' as trans_pengeluaran, (select ifnull(sum(total),0) from pembelian) as nominal_keluar "
                              "union select 'Penjualan Sales', (select ifnull(sum(total_setoran),0) from reseller_setoran), "
                              "'Transaksi Kas Keluar', (select ifnull(sum(jumlahbiaya),0) from pengeluaran)")
            << QStringList{"Penjualan Sales", "Pembelian Bahan baku", "1.286.000,00", "75.000,00"} << 210.0;
    }
    void shippedTemplates()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, dataset);
        QFETCH(QString, sql);
        QFETCH(QStringList, shown);
        QFETCH(double, pageWidthMm);

        const ReportData data = ReportData::fromSql(sql);
        // An empty dataset would take the warning path, so the row check first proves the fixture
        // matched.
        QVERIFY(data.rowCount() > 0);
        QVERIFY(RunReport(templateName, dataset, data));
        // RunReport must record exactly one report and show no message.
        QCOMPARE(recorder().texts(), QStringList());
        QCOMPARE(recorder().reports().size(), 1);
        const auto report = recorder().reports().first();
        QCOMPARE(report.templateName, templateName);
        QCOMPARE(report.datasetName, dataset);
        QCOMPARE(report.mode, ReportMode::Preview);
        QCOMPARE(report.rows, data.rowCount());
        // A failure prints the template path, since defaultLayout set means the shipped template
        // was not used.
        QVERIFY2(!report.defaultLayout, qPrintable(report.job.templatePath));
        // Every field the template names must be a dataset column.
        QCOMPARE(report.job.unknownFields(), QStringList());
        for (const QString &text : shown)
            QVERIFY2(report.html.contains(text), qPrintable(text));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        // The layout is built from the recorded job, so the PDF shows exactly what the preview
        // got.
        ReportLayout layout(report.job);
        QString error;
        QVERIFY2(layout.exportPdf(pdf, &error), qPrintable(error));
        const QByteArray bytes = readFile(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        const QList<QSizeF> pages = pdfPages(bytes);
        QVERIFY(!pages.isEmpty());
        // PDF sizes are in points, 72 to the inch and 25.4 mm to the inch: an 80 mm receipt is
        // about 226.8 points, and 226.8 / 72 × 25.4 rounds back to 80.
        QCOMPARE(qRound(pages.first().width() / 72.0 * 25.4), qRound(pageWidthMm));
    }

    void valuesAreEscaped()
    {
        // The fixture's product name carries <, > and &, and each must reach the HTML as an
        // entity.
        RunReport(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"), ReportData::fromSql(receiptSql(QStringLiteral("JL0000003"))));
        const QString html = recorder().reports().value(0).html;
        QVERIFY(html.contains(QStringLiteral("Roti &lt;Keju&gt; &amp; Co")));
        // The raw form must be absent, or the name would be read as markup.
        QVERIFY(!html.contains(QStringLiteral("<Keju>")));
    }

    void missingTemplateUsesDefaultLayout()
    {
        const ReportData data = ReportData::fromSql(QStringLiteral("select kodebarang, namabarang, hargajual from barang order by kodebarang"));
        // With no template of that name, the default layout is used and still runs without a
        // message.
        QVERIFY(RunReport(QStringLiteral("NoSuchReport"), QStringLiteral("Laporan"), data));
        QCOMPARE(recorder().texts(), QStringList());
        const auto report = recorder().reports().value(0);
        QVERIFY(report.defaultLayout);
        // The default layout takes its columns in select order and heads each with the column
        // name.
        QCOMPARE(report.columns, QStringList({"kodebarang", "namabarang", "hargajual"}));
        QVERIFY(report.html.contains(QStringLiteral("<th>namabarang</th>")));
        // hargajual 12500 of B01 is printed as 12.500,00.
        QVERIFY(report.html.contains(QStringLiteral("12.500,00")));
        QCOMPARE(report.job.unknownFields(), QStringList());
    }

    void emptyDatasetWarnsAndShowsNothing()
    {
        // No sale has this number, and every join hangs off penjualan, so the dataset is empty.
        const ReportData data = ReportData::fromSql(receiptSql(QStringLiteral("JL9999999")));
        QVERIFY(!RunReport(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"), data));
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Cannot print, data not found!")});
        QCOMPARE(recorder().shown().first().icon, MsgIcon::Warning);
        QVERIFY(recorder().reports().isEmpty());
    }

    void repeatedColumnKeepsFirst()
    {
        // penjualan.* and penjualan_detail.* both bring nonotajual; the header's comes first.
        const ReportData data = ReportData::fromSql(receiptSql(QStringLiteral("JL0000003")));
        // The duplicate nonotajual from d.* is dropped, leaving one column of that name.
        QCOMPARE(data.columns().count(QStringLiteral("nonotajual")), 1);
        // Columns are looked up by their alias as written, so k.kas as Kas is found as "Kas".
        QCOMPARE(data.value(0, QStringLiteral("Kas")).toString(), QStringLiteral("Kas Toko"));
        // Column kinds follow the SQL types: the money column reads as Decimal and the sale's time
        // as DateTime.
        QCOMPARE(data.columnKind(data.columnIndex(QStringLiteral("jumlahtotal"))), ReportData::Kind::Decimal);
        QCOMPARE(data.columnKind(data.columnIndex(QStringLiteral("tanggal"))), ReportData::Kind::DateTime);
    }

    void longReportIsPaginatedByRows()
    {
        // The data is built in memory, with names and types per column, so no database is needed.
        ReportData data({QStringLiteral("kode"), QStringLiteral("nilai")}, {QMetaType::QString, QMetaType::Double});
        for (int i = 0; i < 500; ++i)
            data.appendRow({QStringLiteral("K%1").arg(i), i * 1.5});
        // A template name with no file forces the default layout.
        ReportJob job = ReportJob::prepare(QStringLiteral("NoSuchReport"), QStringLiteral("Laporan"), data, ReportMode::Preview);
        ReportLayout layout(job);
        // layoutNextPage lays out one page at a time; after the first, more than 20 of the 500
        // rows are placed and the job is not complete.
        QVERIFY(layout.layoutNextPage());
        QCOMPARE(layout.pageCount(), 1);
        QVERIFY(!layout.isComplete());
        QVERIFY(layout.rowsLaidOut() > 20);
        // layoutAll places all 500 rows, spread over more than five pages.
        QVERIFY(layout.layoutAll());
        QCOMPARE(layout.rowsLaidOut(), 500);
        QVERIFY(layout.pageCount() > 5);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
        QVERIFY(layout.exportPdf(pdf));
        const QList<QSizeF> pages = pdfPages(readFile(pdf));
        // The PDF has one page per laid-out page.
        QCOMPARE(pages.size(), layout.pageCount());
        QCOMPARE(qRound(pages.first().width()), 595); // A4 in points
        QCOMPARE(qRound(pages.first().height()), 842);
    }

    // The later pages of a long report paint their rows straight from the
    // dataset when each cell holds one tag: they show the value as typed, as
    // the same text written into the template shows it, and as a band the
    // template engine fills (a comment beside the tag) shows it.
    void paintedRowsShowValuesAsTyped_data()
    {
        // value is the text put in every row's nama; asHtml is the same text as it must be written
        // in HTML to show the same.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("asHtml");
        QTest::newRow("slashes") << "INV/2026/01" << "INV/2026/01";
        QTest::newRow("markup characters") << "Roti <Keju> & Co" << "Roti &lt;Keju&gt; &amp; Co";
        // Double quotes become &quot;, while the single quote is left as it is.
        QTest::newRow("quotes") << "Bu \"Ani\" 's" << "Bu &quot;Ani&quot; 's";
        QTest::newRow("equals and backticks") << "a=b `c`" << "a=b `c`";
        // The trailing blank and the run of three spaces must show the same in all three forms.
        QTest::newRow("runs of spaces") << "Roti   tawar " << "Roti   tawar ";
    }
    void paintedRowsShowValuesAsTyped()
    {
        QFETCH(QString, value);
        QFETCH(QString, asHtml);
        ReportData data({QStringLiteral("kode"), QStringLiteral("nama"), QStringLiteral("nilai")},
                        {QMetaType::QString, QMetaType::QString, QMetaType::Double});
        // 300 rows give more than two pages, so the compared page lies among the later pages.
        for (int i = 0; i < 300; ++i)
            data.appendRow({QStringLiteral("K%1").arg(i), value, i * 1250.5});
        // pageTwo builds a fresh job whose template differs only in the row cells, lays it out
        // fully and returns the page count with the image of page index 1.
        const auto pageTwo = [&](const QString &cells) {
            ReportJob job = ReportJob::prepare(QStringLiteral("NoSuchReport"), QStringLiteral("Laporan"), data, ReportMode::Preview);
            // The template replaces the job's own before the layout is built; %1 is filled with
            // the cells of one row.
            job.templateText = QStringLiteral("<html><body><p>{{count}}</p><table width=\"100%\"><thead><tr><th>No</th>"
                                              "<th>Kode</th><th>Nama</th><th align=\"right\">Nilai</th></tr></thead>"
                                              "{{#rows}}<tr>%1</tr>{{/rows}}</table></body></html>").arg(cells);
            ReportLayout layout(job);
            layout.layoutAll();
            return std::make_pair(layout.pageCount(), layout.pageImage(1, 96));
        };
        // Cells of one tag each, the form the painted path takes.
        const auto fromDataset = pageTwo(QStringLiteral("<td>{{no}}</td><td>{{kode}}</td><td>{{nama}}</td><td align=\"right\">{{nilai}}</td>"));
        // Here the name is written into the template as HTML instead of read from the dataset.
        const auto written = pageTwo(QStringLiteral("<td>{{no}}</td><td>{{kode}}</td><td>%1</td><td align=\"right\">{{nilai}}</td>").arg(asHtml));
        // {{!x}} adds a comment beside each tag, so the cells no longer hold one tag each and the
        // template engine fills the rows.
        const auto filled = pageTwo(QStringLiteral("<td>{{no}}{{!x}}</td><td>{{kode}}{{!x}}</td><td>{{nama}}{{!x}}</td>"
                                                   "<td align=\"right\">{{nilai}}{{!x}}</td>"));
        QVERIFY(fromDataset.first > 2);
        QCOMPARE(written.first, fromDataset.first);
        QCOMPARE(filled.first, fromDataset.first);
        // The images must match exactly, not only the page counts.
        QVERIFY(written.second == fromDataset.second);
        QVERIFY(filled.second == fromDataset.second);
    }

    void failedExportLeavesNoFile()
    {
        const ReportJob job = ReportJob::prepare(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"),
                                                 ReportData::fromSql(receiptSql(QStringLiteral("JL0000003"))), ReportMode::Preview);
        QTemporaryDir dir;
        // A folder that does not exist.
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
        ReportLayout layout(job);
        QString error;
        QVERIFY(!layout.exportPdf(missing, &error));
        QVERIFY(!error.isEmpty());
        // Not even a partial file is left at the path.
        QVERIFY(!QFile::exists(missing));

        // A cancelled export keeps the older file as it was, and leaves nothing beside it.
        const QString older = dir.filePath(QStringLiteral("old.pdf"));
        QFile f(older);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("older export");
        f.close();
        ReportLayout again(job);
        // The third argument is a callback; returning false from it cancels the export.
        QVERIFY(!again.exportPdf(older, &error, [](int, int) { return false; }));
        // A cancel is not an error, so error comes back empty even though it held text from the
        // failed export above.
        QCOMPARE(error, QString());
        QCOMPARE(readFile(older), QByteArray("older export"));
        // Only old.pdf is in the folder, so no unfinished file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.pdf")});
    }

    void previewShowsPagesAndExports()
    {
        const ReportJob job = ReportJob::prepare(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"),
                                                 ReportData::fromSql(receiptSql(QStringLiteral("JL0000003"))), ReportMode::Preview);
        ReportPreviewWindow window(job);
        window.show();
        // The receipt fits one page, and the imgPage label must carry a rendered page.
        QCOMPARE(window.viewer()->layout()->pageCount(), 1);
        auto image = window.findChild<QLabel *>(QStringLiteral("imgPage"));
        QVERIFY(image && !image->pixmap().isNull());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("nota"));
        // The recorder answers the next save dialog with this path, which has no extension.
        recorder().answerNextFile(pdf);
        window.exportPdf();
        QCOMPARE(recorder().fileCaptions(), QStringList{QStringLiteral("Export PDF")});
        // .pdf is added to a name given without it.
        QVERIFY(readFile(pdf + QStringLiteral(".pdf")).startsWith("%PDF"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void workbenchSavesAtomically()
    {
        QTemporaryDir dir;
        ReportJob job = ReportJob::prepare(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"),
                                           ReportData::fromSql(receiptSql(QStringLiteral("JL0000003"))), ReportMode::Design);
        // Pointing templatePath into the temporary folder keeps the shipped template untouched.
        job.templatePath = dir.filePath(QStringLiteral("NotaJualToko.html"));
        ReportWorkbenchWindow window(job);
        window.editor()->selectAll();
        // An unknown field is allowed in the saved text; save writes it as typed.
        window.editor()->insertPlainText(QStringLiteral("<p>{{nonotajual}} {{nosuchfield}}</p>"));
        QVERIFY(window.isModified());
        QVERIFY(window.save());
        QCOMPARE(readFile(job.templatePath), QByteArray("<p>{{nonotajual}} {{nosuchfield}}</p>"));
        // The folder holds only the template, so no temporary file from the save is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("NotaJualToko.html")});
        // A successful save clears the modified flag.
        QVERIFY(!window.isModified());

        // A folder that cannot be written is reported, and nothing is written.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A plain file named "file" sits where the template's folder should be, so the save cannot
        // create the folder.
        job.templatePath = dir.filePath(QStringLiteral("file/NotaJualToko.html"));
        ReportWorkbenchWindow blocked(job);
        QVERIFY(!blocked.save());
        // The failure is told to the user with a message starting with this text.
        QVERIFY(recorder().lastText().startsWith(QStringLiteral("The template could not be saved:")));
        QVERIFY(!QFile::exists(job.templatePath));
    }

    void designModeGoesThroughTheSeam()
    {
        const ReportData data = ReportData::fromSql(receiptSql(QStringLiteral("JL0000003")));
        // In Design mode RunReport still goes through the recorder, which keeps the mode it was
        // asked for.
        QVERIFY(RunReport(QStringLiteral("NotaJualToko"), QStringLiteral("Nota"), data, ReportMode::Design));
        QCOMPARE(recorder().reports().value(0).mode, ReportMode::Design);
    }
};

KANDIRA_TEST_MAIN(TestReport)
#include "tst_report.moc"

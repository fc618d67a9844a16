// Export to spreadsheets, read back apart from the program: the workbook
// unpacked by the system's `unzip` and read as XML, the CSV parsed as RFC
// 4180 says, both compared with the database.

#include "CariBarangUnit.h"
#include "DbSession.h"
#include "ExportAction.h"
#include "KasKeluarDataUnit.h"
#include "KasMasukDataUnit.h"
#include "ReportStatements.h"
#include "ReportViewer.h"
#include "TestSupport.h"
#include "../cash/CashTestHelpers.h"

#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamReader>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// ---- an independent reader of what was written -------------------------------

QByteArray unzipped(const QString &zip, const QString &entry)
{
    // unzip -p writes the entry to standard output. A timeout of 60 s or a nonzero exit gives an
    // empty array, which the XML readers take as no elements at all.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return QByteArray();
    return unzip.readAllStandardOutput();
}

struct Cell {
    QString text;     // the string, or the number as written
    bool number = false;
    QString format;   // number format of its style ("General" when none)
};

struct Sheet {
    QVector<QVector<Cell>> rows; // from row 1, gaps kept as empty rows
    QString frozenAt;            // the pane's top-left cell
    QString filter;              // the autofilter's range
    int widths = 0;              // columns given a width
};

// Reads the leading letters as base 26 with A = 1 and returns a zero-based column. "AB12": A gives
// 1, then 1*26 + 2 = 28, minus 1 = 27.
int columnOf(const QString &ref)
{
    int column = 0;
    for (QChar c : ref) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

// Takes everything from the first digit and makes it zero-based: "AB12" becomes 11.
int rowOf(const QString &ref) { return ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("[0-9]")))).toInt() - 1; }

// Style index -> number format code.
QStringList numberFormats(const QString &xlsx)
{
    // Built-in format ids 0, 3 and 4 are implied by the spreadsheet format and need no numFmt
    // element; custom numFmt elements add their own ids. An id not in the table gives an empty
    // string.
    QHash<int, QString> codes{{0, QStringLiteral("General")}, {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}};
    QStringList styles;
    QXmlStreamReader xml(unzipped(xlsx, QStringLiteral("xl/styles.xml")));
    // xf elements also appear under cellStyleXfs. Only those inside cellXfs are what a cell's s
    // attribute indexes, so styles[i] is the format of style i.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(), xml.attributes().value(QLatin1String("formatCode")).toString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf"))
            styles << codes.value(xml.attributes().value(QLatin1String("numFmtId")).toInt());
    }
    return styles;
}

Sheet readSheet(const QString &xlsx, int number = 1)
{
    const QStringList formats = numberFormats(xlsx);
    Sheet sheet;
    QXmlStreamReader xml(unzipped(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(number)));
    // Points at the last c element read, so a following v or t element fills that cell. It is
    // reset for every c, after the resizes that could move the rows.
    Cell *cell = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto attr = xml.attributes();
        if (xml.name() == QLatin1String("pane"))
            sheet.frozenAt = attr.value(QLatin1String("topLeftCell")).toString();
        else if (xml.name() == QLatin1String("autoFilter"))
            sheet.filter = attr.value(QLatin1String("ref")).toString();
        else if (xml.name() == QLatin1String("col"))
            sheet.widths += attr.value(QLatin1String("max")).toInt() - attr.value(QLatin1String("min")).toInt() + 1;
        else if (xml.name() == QLatin1String("c")) {
            const QString ref = attr.value(QLatin1String("r")).toString();
            const int row = rowOf(ref), column = columnOf(ref);
            if (sheet.rows.size() <= row)
                sheet.rows.resize(row + 1);
            if (sheet.rows[row].size() <= column)
                sheet.rows[row].resize(column + 1);
            cell = &sheet.rows[row][column];
            // A cell with no t attribute, or t="n", holds a number. Any other type is treated as
            // text.
            cell->number = attr.value(QLatin1String("t")).isEmpty() || attr.value(QLatin1String("t")) == QLatin1String("n");
            // A missing s reads as 0, the first style. An index past the styles list falls back to
            // General.
            cell->format = formats.value(attr.value(QLatin1String("s")).toInt(), QStringLiteral("General"));
        } else if (cell && (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")))
            cell->text = xml.readElementText();
    }
    return sheet;
}

// RFC 4180: fields split by `separator`, quoted ones may hold it, quotes and line breaks.
QVector<QStringList> parseCsv(const QString &text, QChar separator)
{
    QVector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"'))
            quoted = true;
        else if (c == separator)
            record << field, field.clear();
        else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            record << field, field.clear();
            records << record, record.clear();
            ++i;
        } else
            field += c;
    }
    return records;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The CSV's records after its byte-order mark; a file without one gives none.
QVector<QStringList> readCsv(const QString &path, QChar separator = QLatin1Char(';'))
{
    const QByteArray bytes = fileBytes(path);
    // EF BB BF is the UTF-8 byte-order mark. A CSV written without it reads as no records, so
    // every comparison on it fails.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {};
    return parseCsv(QString::fromUtf8(bytes.mid(3)), separator);
}

// ---- the data ---------------------------------------------------------------

// Cash-in rows whose texts are what trips a spreadsheet up.
void cashInRows()
{
    // The texts contain non-Latin letters, quotes, the separator and a line break, and some start
    // with =, -, @ or +. The second row is dated yesterday, uses account 2 and has a fractional
    // amount.
    exec(QStringLiteral("insert into pemasukan (nokwitansi, tanggal, terimadari, untukpembayaran, idkas, jumlahnominal, iduser) values "
                        "('KM0000001', curdate(), 'Bu Śri 王 ☕', 'Kue \"Lapis\"; 2 loyang,\nbesar', 1, 1250000, 1), "
                        "('KM0000002', curdate() - interval 1 day, '=HYPERLINK(\"x\")', '-diskon', 2, 75000.5, 1), "
                        "('KM0000003', curdate(), '@kasir', '+62 811', 1, 300, 1)"));
}

struct Expected {
    QString kwitansi, tanggal, dari, untuk, kas;
    QDate date;
    double nominal = 0;
};

// The list's rows as the database holds them, in the order asked.
QVector<Expected> cashInFromDatabase(const QString &order)
{
    QVector<Expected> rows;
    QSqlQuery q(sharedConnection());
    q.exec(QStringLiteral("select p.nokwitansi, p.tanggal, p.terimadari, p.untukpembayaran, k.kas, p.jumlahnominal "
                          "from pemasukan p left join kas k on k.idkas = p.idkas order by %1").arg(order));
    while (q.next())
        rows << Expected{q.value(0).toString(), q.value(1).toDate().toString(Qt::ISODate), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString(), q.value(1).toDate(), q.value(5).toDouble()};
    return rows;
}

const QStringList cashInTitles{"nokwitansi", "tanggal", "terimadari", "untukpembayaran", "kas", "jumlahnominal"};

// Spreadsheet day serial counted from 1899-12-30; for example, 2000-01-01 gives 36526.
double excelDay(const QDate &d) { return double(QDate(1899, 12, 30).daysTo(d)); }

void clickTitle(DbGrid *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 5, 5));
}

} // namespace

// Each test gets its own database through start and finish, and a fresh temporary directory, so
// exported files never carry over between tests.
class TestExport : public QObject {
    Q_OBJECT

    DatabasePerTest m_database;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString target(const QString &name) const { return m_dir->filePath(name); }

    // The cash-in list of today and yesterday, sorted by a click on "jumlahnominal".
    TfrmDataKasMasuk *cashInList()
    {
        // The start date is set to yesterday so both days' receipts show. The first click on title
        // 5 sorts ascending by amount: 300, 75000.5, 1250000, which is KM0000003, KM0000002,
        // KM0000001.
        auto *list = new TfrmDataKasMasuk;
        list->show();
        list->xtglawal->setDate(QDate::currentDate().addDays(-1));
        QTest::mouseClick(list->btnTampilkan, Qt::LeftButton);
        clickTitle(list->dbgDaftar, 5);
        reactivate(list);
        // Ctrl+E goes to the focused grid, so the window is reactivated and the grid is given
        // focus.
        list->dbgDaftar->setFocus();
        return list;
    }

private slots:
    void init()
    {
        m_database.start();
        cashFixture();
        recorder().clear();
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup() { m_database.finish(); }

    void listToSpreadsheet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("workbook") << "kas.xlsx";
        QTest::newRow("csv") << "kas.csv";
    }

    // Ctrl+E in a list writes its rows in the order shown, its visible
    // columns under their titles, each value as the database holds it.
    void listToSpreadsheet()
    {
        QFETCH(QString, file);
        cashInRows();
        TfrmDataKasMasuk *list = cashInList();
        QCOMPARE(list->qryDaftar->rowCount(), 3);
        // The next save-file dialog answers with this path. The caption check below shows it was
        // the "Export" dialog.
        recorder().answerNextFile(target(file));
        pressKey(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(recorder().fileCaptions(), QStringList{QStringLiteral("Export")});
        QCOMPARE(recorder().texts(), QStringList());
        const QVector<Expected> rows = cashInFromDatabase(QStringLiteral("p.jumlahnominal"));

        if (file.endsWith(QLatin1String(".csv"))) {
            const QByteArray bytes = fileBytes(target(file));
            QVERIFY(bytes.endsWith("\r\n"));
            const QVector<QStringList> csv = readCsv(target(file));
            QCOMPARE(csv.size(), 4);
            QCOMPARE(csv.at(0), cashInTitles);
            // Texts starting with @, +, = or - get a leading apostrophe in the CSV. The amount
            // uses a decimal comma, and 300 is written with no decimals.
            QCOMPARE(csv.at(1), (QStringList{"KM0000003", rows[0].tanggal, "'@kasir", "'+62 811", "Kas", "300"}));
            QCOMPARE(csv.at(2), (QStringList{"KM0000002", rows[1].tanggal, "'=HYPERLINK(\"x\")", "'-diskon", "Kas Besar", "75000,5"}));
            // The first receipt's quotes, semicolon and line break come back unchanged, so the
            // writer quoted that field.
            QCOMPARE(csv.at(3), (QStringList{"KM0000001", rows[2].tanggal, rows[2].dari, rows[2].untuk, "Kas", "1250000"}));
            return;
        }
        const Sheet sheet = readSheet(target(file));
        QCOMPARE(sheet.rows.size(), 4);
        QStringList titles;
        for (const Cell &c : sheet.rows.at(0))
            titles << c.text;
        QCOMPARE(titles, cashInTitles);
        // The frozen pane starts below the title row. The autofilter spans six columns by four
        // rows (titles plus three), and all six columns were given a width.
        QCOMPARE(sheet.frozenAt, QStringLiteral("A2"));
        QCOMPARE(sheet.filter, QStringLiteral("A1:F4"));
        QCOMPARE(sheet.widths, 6);
        for (int r = 0; r < rows.size(); ++r) {
            const QVector<Cell> &cells = sheet.rows.at(r + 1);
            QCOMPARE(cells.size(), 6);
            QCOMPARE(cells[0].text, rows[r].kwitansi);
            QVERIFY(!cells[0].number);
            QVERIFY(cells[1].number);
            // Dates are stored as day serial numbers with a dd-mm-yyyy format, not as text.
            QCOMPARE(cells[1].text.toDouble(), excelDay(rows[r].date));
            QCOMPARE(cells[1].format, QStringLiteral("dd-mm-yyyy"));
            QCOMPARE(cells[2].text, rows[r].dari); // formula-looking text stays text in a workbook
            QVERIFY(!cells[2].number);
            QCOMPARE(cells[3].text, rows[r].untuk);
            QCOMPARE(cells[4].text, rows[r].kas);
            QVERIFY(cells[5].number);
            QCOMPARE(cells[5].text.toDouble(), rows[r].nominal);
            // The #,##0 format shows no decimals, yet the value itself keeps 75000.5, so the
            // comparison is on the number.
            QCOMPARE(cells[5].format, QStringLiteral("#,##0"));
        }
    }

    // Reuses the workbook and CSV rows of listToSpreadsheet.
    void emptyListGivesTitlesOnly_data() { listToSpreadsheet_data(); }
    // With no cashInRows the list is empty, and the button export still writes the title row. The
    // workbook's filter then covers the titles alone: A1:F1.
    void emptyListGivesTitlesOnly()
    {
        QFETCH(QString, file);
        TfrmDataKasMasuk *list = cashInList();
        QCOMPARE(list->qryDaftar->rowCount(), 0);
        recorder().answerNextFile(target(file));
        QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("btnExport")), Qt::LeftButton);
        if (file.endsWith(QLatin1String(".csv"))) {
            QCOMPARE(readCsv(target(file)), (QVector<QStringList>{cashInTitles}));
        } else {
            const Sheet sheet = readSheet(target(file));
            QCOMPARE(sheet.rows.size(), 1);
            QCOMPARE(sheet.rows.at(0).size(), 6);
            QCOMPARE(sheet.filter, QStringLiteral("A1:F1"));
        }
    }

    // In a list beside its detail lines, the grid with the focus is the one exported.
    void focusedGridIsExported()
    {
        // One cash-out document with two detail lines. Focusing dbgDetail makes Ctrl+E export
        // those two lines under the detail titles, not the list's single row.
        exec(QStringLiteral("insert into pengeluaran (nobukti, tanggal, namatransaksi, idbiaya, idkas, iduser, jumlahbiaya) "
                            "values ('KK0000001', curdate(), 'Belanja', 1, 1, 1, 45000)"));
        exec(QStringLiteral("insert into pengeluaran_detail (nobukti, nomor_item, nama_item, jumlah, harga, discount_item) "
                            "values ('KK0000001', 1, 'Gula', 2, 15000, 0), ('KK0000001', 2, 'Telur', 1, 15000, 0)"));
        auto *list = new TfrmDataKasKeluar;
        list->show();
        QTest::mouseClick(list->btnTampilkan, Qt::LeftButton);
        reactivate(list);
        list->dbgDetail->setFocus();
        recorder().answerNextFile(target(QStringLiteral("detail.csv")));
        pressKey(Qt::Key_E, Qt::ControlModifier);
        const QVector<QStringList> csv = readCsv(target(QStringLiteral("detail.csv")));
        QCOMPARE(csv.size(), 3);
        QCOMPARE(csv.at(0), (QStringList{"Nomor", "Nama Item", "Jumlah", "Harga", "Discount", "Subtotal"}));
        // Only number, name, quantity and price are compared; discount and subtotal are left
        // unchecked.
        QCOMPARE(csv.at(1).mid(0, 4), (QStringList{"1", "Gula", "2", "15000"}));
        QCOMPARE(csv.at(2).at(1), QStringLiteral("Telur"));
    }

    // A report: its title and period above the columns its template shows.
    void reportPreviewToWorkbook()
    {
        // Account 1 over yesterday and today. The target has no extension and is read back as
        // laporan.xlsx.
        cashInRows();
        ReportInput in;
        in.awal = QDate::currentDate().addDays(-1);
        in.akhir = QDate::currentDate();
        in.idkas = 1;
        ReportData data = ReportData::fromSql(LapKasMasukSql(in));
        data.setParam(QStringLiteral("tanggal_awal"), in.awal);
        data.setParam(QStringLiteral("tanggal_akhir"), in.akhir);
        ReportPreviewWindow window(ReportJob::prepare(QStringLiteral("LapKasMasuk"), QStringLiteral("Laporan"), data, ReportMode::Preview));
        window.show();
        recorder().answerNextFile(target(QStringLiteral("laporan")));
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnExport")), Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList());

        // Row 0 holds the report title, row 1 the period, row 3 the column titles, and data starts
        // at row 4, which is why the pane is frozen at A5.
        const Sheet sheet = readSheet(target(QStringLiteral("laporan.xlsx")));
        QCOMPARE(sheet.rows.value(0).value(0).text, QStringLiteral("LAPORAN KAS MASUK"));
        QCOMPARE(sheet.rows.value(1).value(0).text,
                 QStringLiteral("Periode %1 s/d %2").arg(in.awal.toString(QStringLiteral("dd-MM-yyyy")), in.akhir.toString(QStringLiteral("dd-MM-yyyy"))));
        QStringList titles;
        for (const Cell &c : sheet.rows.value(3))
            titles << c.text;
        QCOMPARE(titles, (QStringList{"No", "No. Kwitansi", "Tanggal", "No. Referensi", "Keterangan", "Jenis", "User", "Jumlah"}));
        QCOMPARE(sheet.frozenAt, QStringLiteral("A5"));
        QCOMPARE(sheet.rows.size(), 4 + data.rowCount());
        // KM0000001 and KM0000003 are the receipts into account 1; KM0000002 uses account 2.
        QCOMPARE(data.rowCount(), 2); // the two receipts into account 1
        for (int r = 0; r < data.rowCount(); ++r) {
            const QVector<Cell> &cells = sheet.rows.at(4 + r);
            // The first column is a running number starting at 1, not a database field.
            QCOMPARE(cells[0].text.toInt(), r + 1);
            QCOMPARE(cells[1].text, data.value(r, QStringLiteral("nokwitansi")).toString());
            QCOMPARE(cells[2].text.toDouble(), excelDay(data.value(r, QStringLiteral("tanggal")).toDate()));
            QCOMPARE(cells[4].text, data.value(r, QStringLiteral("namatransaksi")).toString());
            QVERIFY(cells[7].number);
            QCOMPARE(cells[7].text.toDouble(), data.value(r, QStringLiteral("jumlahnominal")).toDouble());
        }
    }

    // A search exports the rows it found, in the order its grid shows them.
    void searchToCsv()
    {
        // The warehouse, racks, category and stock rows give the goods search its joined columns.
        // R1's name holds a semicolon and quotes to test CSV quoting.
        exec(QStringLiteral("insert into gudang (idgudang, asalgudang) values (1, 'Toko')"));
        exec(QStringLiteral("insert into rak (idrak, idgudang, nama) values (1, 1, 'Depan'), (2, 1, 'Kasir')"));
        exec(QStringLiteral("insert into kategori_barang (idkategoribarang, kodekategoribarang, kategoribarang) values (1, 'RT', 'Roti')"));
        exec(QStringLiteral("insert into barang (kodebarang, namabarang, idkategoribarang, hargajual, hargabeli, aktif) values "
                            "('R1', 'Roti Sobek; \"jumbo\"', 1, 1500000, 9000, 1), ('R2', 'Roti Abon', 1, 12000, 7000, 1), "
                            "('D1', 'Donat', 1, 8000, 4000, 1)"));
        exec(QStringLiteral("insert into barang_stok (kodebarang, idrak, stok) values ('R1', 1, 4), ('R1', 2, 10), ('R2', 1, 2)"));
        auto *search = new TfrmCariBarang(QStringLiteral("Nama Barang"), GoodsSearchScope::allRacks());
        search->show();
        search->edtCari->setText(QStringLiteral("Roti"));
        search->search();
        // Title 4 is hargajual, and one click sorts it ascending, so R2 at 12000 comes before R1
        // at 1500000.
        clickTitle(search->dbgCari, 4);
        QCOMPARE(search->qryCari->rowCount(), 3);
        recorder().answerNextFile(target(QStringLiteral("cari.csv")));
        QTest::mouseClick(search->findChild<QPushButton *>(QStringLiteral("btnExport")), Qt::LeftButton);
        search->close();

        const QVector<QStringList> csv = readCsv(target(QStringLiteral("cari.csv")));
        QCOMPARE(csv.size(), 4);
        QCOMPARE(csv.at(0), (QStringList{"kodebarang", "namabarang", "rak", "stok", "hargajual", "kategoribarang"}));
        QCOMPARE(csv.at(1).at(0), QStringLiteral("R2"));
        for (int r = 1; r < csv.size(); ++r) {
            const QString code = csv.at(r).at(0);
            QCOMPARE(code, search->qryCari->valueAt(r - 1, search->qryCari->fieldIndex(QStringLiteral("kodebarang"))).toString());
            QCOMPARE(csv.at(r).at(1), scalar(QStringLiteral("select namabarang from barang where kodebarang = '%1'").arg(code)).toString());
            // round(hargajual) as text matches the CSV field, so whole prices are written without
            // decimals.
            QCOMPARE(csv.at(r).at(4), scalar(QStringLiteral("select round(hargajual) from barang where kodebarang = '%1'").arg(code)).toString());
        }
    }

    // A statement run on the export's own connection, not the program's.
    void statementOnItsOwnConnection()
    {
        cashInRows();
        // The program's own session id, to compare with the one the export's statement reports.
        const int programSession = scalar(QStringLiteral("select connection_id()")).toInt();
        ExportRequest request;
        request.target = target(QStringLiteral("own.csv"));
        request.format = ExportFormat::Csv;
        // Only two titles are given for three columns. The CSV shows the third column under its
        // field name, jumlahnominal.
        request.source = std::make_shared<StatementSource>(
            ConnectionSettings::of(sharedConnection()),
            QStringLiteral("select connection_id() as sesi, nokwitansi, jumlahnominal from pemasukan order by nokwitansi"),
            QStringList{QStringLiteral("Sesi"), QStringLiteral("Kwitansi")});
        QCOMPARE(int(runExport(request).result), int(ExportResult::Written));
        const QVector<QStringList> csv = readCsv(request.target);
        QCOMPARE(csv.size(), 4);
        QCOMPARE(csv.at(0), (QStringList{"Sesi", "Kwitansi", "jumlahnominal"}));
        // The statement's connection_id differs from the program's, so the export ran on a
        // connection of its own.
        QVERIFY(csv.at(1).at(0).toInt() != programSession);
        // Ordered by nokwitansi, record 2 is KM0000002, and its 75000.5 is written with a decimal
        // comma.
        QCOMPARE(csv.at(2).mid(1), (QStringList{"KM0000002", "75000,5"}));
    }

    void cancelledOrFailedKeepsOlderFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("workbook cancelled") << "old.xlsx" << true;
        QTest::newRow("csv cancelled") << "old.csv" << true;
        QTest::newRow("workbook failed") << "old.xlsx" << false;
        QTest::newRow("csv failed") << "old.csv" << false;
    }

    // Nothing but a complete file replaces the older one, and nothing half-written stays.
    void cancelledOrFailedKeepsOlderFile()
    {
        // A file holding "older" is written first. The export is then stopped either by a progress
        // callback that refuses once 1000 rows are done, or by a value reader that throws at row
        // 1500 of 2000.
        QFETCH(QString, file);
        QFETCH(bool, cancel);
        {
            QFile older(target(file));
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("older");
        }
        ExportRequest request;
        request.target = target(file);
        request.format = exportFormatOf(file);
        request.source = std::make_shared<SnapshotSource>(QVector<ExportColumn>{{QStringLiteral("n"), ExportKind::Number}}, 2000,
                                                          [cancel](int row, int) {
                                                              if (!cancel && row == 1500)
                                                                  throw std::runtime_error("disk full");
                                                              return QVariant(row);
                                                          });
        qint64 reported = -1;
        const ExportOutcome outcome = runExport(request, [&](qint64 done, qint64) {
            reported = done;
            // Returning true lets the export continue. Without cancel it always continues, so the
            // failed rows reach the throw.
            return !cancel || done < 1000;
        });
        QCOMPARE(int(outcome.result), int(cancel ? ExportResult::Cancelled : ExportResult::Failed));
        QCOMPARE(outcome.error, cancel ? QString() : QStringLiteral("disk full"));
        // The callback ran at least once with a positive count, so the stop came in the middle of
        // writing.
        QVERIFY(reported > 0);
        QCOMPARE(fileBytes(target(file)), QByteArray("older"));
        // Hidden files are listed too, so any temporary file left behind would show up next to the
        // older file.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
    }

    // The user reads which file and why.
    void failureNamesTheFile()
    {
        // The chosen path is inside a folder that does not exist. Exactly one message is expected,
        // starting with the sentence and the path, and no file appears.
        TfrmDataKasMasuk *list = cashInList();
        const QString missing = target(QStringLiteral("no-such-folder/kas.xlsx"));
        recorder().answerNextFile(missing);
        QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("btnExport")), Qt::LeftButton);
        QCOMPARE(recorder().texts().size(), 1);
        QVERIFY2(recorder().lastText().startsWith(QStringLiteral("The file could not be written:\n%1\n").arg(missing)),
                 qPrintable(recorder().lastText()));
        QVERIFY(!QFileInfo::exists(missing));
    }

    // A sheet holds a limited number of rows: the rest go on further sheets,
    // each with the title row.
    void furtherSheets()
    {
        ExportRequest request;
        request.target = target(QStringLiteral("long.xlsx"));
        // The title row counts toward the four. Five values split as titles plus 1 to 3 on sheet
        // 1, and titles plus 4 and 5 on sheet 2, giving 4 and 3 rows.
        request.rowsPerSheet = 4;
        request.source = std::make_shared<SnapshotSource>(QVector<ExportColumn>{{QStringLiteral("n"), ExportKind::Number}}, 5,
                                                          [](int row, int) { return QVariant(row + 1); });
        QCOMPARE(int(runExport(request).result), int(ExportResult::Written));
        const Sheet first = readSheet(request.target, 1), second = readSheet(request.target, 2);
        QCOMPARE(first.rows.size(), 4);
        QCOMPARE(second.rows.size(), 3);
        QCOMPARE(second.rows.at(0).at(0).text, QStringLiteral("n"));
        QCOMPARE(first.rows.at(3).at(0).text, QStringLiteral("3"));
        QCOMPARE(second.rows.at(2).at(0).text, QStringLiteral("5"));
        // The second sheet's filter covers its own three rows only, not the whole export.
        QCOMPARE(second.filter, QStringLiteral("A1:A3"));
    }

    void csvSettings_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("expected");
        // An empty settings file gives the defaults: ";" as separator and "," as decimal mark. A
        // separator equal to the decimal mark makes the number quoted, as in the last row.
        QTest::newRow("default") << "" << "a;1,5\r\n";
        QTest::newRow("comma and point") << "[export]\r\ncsvseparator=,\r\ncsvdecimal=.\r\n" << "a,1.5\r\n";
        QTest::newRow("tab") << "[export]\r\ncsvseparator=tab\r\n" << "a\t1,5\r\n";
        QTest::newRow("separator as decimal mark") << "[export]\r\ncsvseparator=,\r\n" << "a,\"1,5\"\r\n";
    }

    // The separator and decimal mark come from setting.ini.
    void csvSettings()
    {
        QFETCH(QString, settings);
        QFETCH(QString, expected);
        const QString ini = target(QStringLiteral("setting.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(settings.toLatin1());
        }
        // The options are read while the file is set, then the setting is cleared, so the request
        // keeps its options and later tests read no settings file.
        setExportSettingsFile(ini);
        ExportRequest request;
        request.target = target(QStringLiteral("s.csv"));
        request.format = ExportFormat::Csv;
        request.csv = exportCsvOptions();
        setExportSettingsFile(QString());
        request.source = std::make_shared<SnapshotSource>(
            QVector<ExportColumn>{{QStringLiteral("t")}, {QStringLiteral("n"), ExportKind::Number}}, 1,
            [](int, int column) { return column == 0 ? QVariant(QStringLiteral("a")) : QVariant(1.5); });
        QCOMPARE(int(runExport(request).result), int(ExportResult::Written));
        // Skips the three-byte mark and the title line. For "t;n\r\na;1,5\r\n" this leaves
        // "a;1,5\r\n".
        QCOMPARE(QString::fromUtf8(fileBytes(request.target).mid(3)).section(QLatin1String("\r\n"), 1), expected);
    }
};

KANDIRA_TEST_MAIN(TestExport)
#include "tst_export.moc"

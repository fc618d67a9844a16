// The report windows of the "Laporan" page: what each hands to the report
// engine (read back through the seam), the required account, the periods
// with both ends included, the reseller's lookups and the design key.

#include "GlobalUnit.h"
#include "LaporanAngsuranUnit.h"
#include "LaporanKasKeluarUnit.h"
#include "LaporanKasMasukUnit.h"
#include "LaporanMutasiKasUnit.h"
#include "LaporanPembelianBahanUnit.h"
#include "LaporanPenjualanTokoUnit.h"
#include "LaporanPenyesuaianStokUnit.h"
#include "LaporanProdukMasukUnit.h"
#include "LaporanResellerUnit.h"
#include "LaporanShiftTokoUnit.h"
#include "LaporanStokBahanUnit.h"
#include "LaporanStokProdukUnit.h"
#include "LaporanTotalTransaksiUnit.h"
#include "ReportLayout.h"
#include "TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <map>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Masters shared by every case; each case's documents sit in a period or an
// account of their own.
const char *const kMasters = R"SQL(
insert into perusahaan (nama, alamat, kota) values ('Toko Roti Kandira', 'Jl. Mawar 12', 'Bandung');
insert into `user` (iduser, uname, pwd, nama, superadmin, aktif) values (1, 'kasir1', '', 'Kasir Satu', 0, 1),
  (2, 'kasir2', '', 'Kasir Dua', 0, 1);
insert into kas (idkas, kas, saldoawal) values (1, 'Kas Toko', 0), (2, 'Kas Besar', 0), (3, 'Kas Cabang', 0);
insert into pelanggan (idpelanggan, noktp, nama, alamat) values (1, '1', 'Umum', 'Bandung');
insert into termin (idtermin, termin, hari, bulan, tahun) values (1, 'Tunai', 0, 0, 0);
insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang');
insert into rak (idrak, idgudang, nama) values (1, 1, 'Rak A'), (2, 2, 'Rak B');
insert into departement (iddepartement, namadepartement) values (1, 'Penjualan');
insert into jabatan (idjabatan, jabatan, iddepartement) values (1, 'Sales', 1), (2, 'Kasir', 1);
insert into karyawan (idkaryawan, nik, nama, idjabatan) values (1, 'K01', 'Budi', 1), (2, 'K02', 'Sari', 2);
insert into barang (kodebarang, namabarang, satuan, hargajual, hargabeli, stokmin) values
  ('B01', 'Roti Keju', 'pcs', 12500, 8000, 10), ('B02', 'Donat', 'pcs', 5000, 3000, 5);
insert into barang_stok (kodebarang, idrak, stok) values ('B01', 1, 4), ('B01', 2, 3), ('B02', 1, 20);
insert into supplier (idsupplier, nama) values (1, 'CV Tepung');
insert into barang_mentah (kodebarangmentah, namabarang, satuan, hargabeli, stokmin) values
  ('M01', 'Tepung', 'kg', 10000, 50), ('M02', 'Gula', 'kg', 15000, 0);
insert into barang_mentah_stok (kodebarangmentah, idrak, stok) values ('M01', 2, 30)
)SQL";

// March 2026, account "Kas Cabang": one receipt, one sale (paid 100.000 on a
// net 75.000: 75.000 stayed in the drawer), one transfer in, one transfer out.
const char *const kCashMarch = R"SQL(
insert into pemasukan values ('KM0000001', '2026-03-02', 'R-1', 'Pak Ali', 'Sewa etalase', 3, 200000, '', 1);
insert into penjualan values ('JL0000001', '2026-03-03 10:00:00', 1, 3, 1, 1, 80000, 100000, 25000, 0, 5000,
  '2026-03-03', 1, 75000);
insert into mutasi_kas values ('MK0000001', '2026-03-04', 'Tambah modal', 2, 3, 50000, 1);
insert into mutasi_kas values ('MK0000002', '2026-03-05', 'Setor', 3, 2, 30000, 1)
)SQL";

// The last evening of March and the first minute of April, account "Kas Toko".
const char *const kMonthEnd = R"SQL(
insert into penjualan values ('JL0000002', '2026-03-31 21:30:00', 1, 1, 1, 1, 12000, 12000, 0, 0, 0,
  '2026-03-31', 1, 12000);
insert into pengeluaran values ('KK0000001', 'N-1', '2026-03-31', 'Beli gas', null, 1, 1, '', 75000);
insert into penjualan values ('JL0000003', '2026-04-01 00:00:00', 1, 1, 1, 1, 10000, 10000, 0, 0, 0,
  '2026-04-01', 1, 10000)
)SQL";

// April 2026: a document of every kind the eight further reports read.
const char *const kApril = R"SQL(
insert into penjualan values ('JL0000004', '2026-04-01 15:00:00', 1, 1, 1, 1, 20000, 20000, 2000, 0, 2000,
  '2026-04-01', 1, 18000);
insert into penjualan values ('JL0000005', '2026-04-01 16:00:00', 2, 1, 1, 1, 30000, 0, -30000, 0, 0,
  '2026-04-01', 0, 30000);
insert into mutasi_kas values ('MK0000003', '2026-04-02', 'Setor ke bank', 1, 2, 100000, 1);
insert into rek_piutang_karyawan values (1, 0, 80000);
insert into angsuran_karyawan values ('AK0000001', 1, '2026-04-03', 20000, 'Cicilan', 1, 1);
insert into penyesuaian values ('PY0000001', '2026-04-04 08:00:00', 1);
insert into penyesuaian_detail values ('PY0000001', 'B01', 6, 4, 1, 'Barang Rusak', '');
insert into produk_masuk values ('PM0000001', '2026-04-05 07:00:00', 1);
insert into produk_masuk_detail values ('PM0000001', 'B02', 1, 20, 5000, 3000, 2, '2026-04-07 00:00:00');
insert into pembelian values ('PB0000001', '2026-04-06', 'F-77', 1, '', 450000, 2, 1);
insert into pembelian_detail values ('PB0000001', 'M01', 2, 30, 10000), ('PB0000001', 'M02', 2, 10, 15000)
)SQL";

// 10 March 2026: goods out to the reseller Budi and his deposit the same day.
const char *const kReseller = R"SQL(
insert into reseller values ('RE0000001', '2026-03-10', 1, 60000, 1);
insert into reseller_detail values ('RE0000001', 'B02', 1, 12, 5000, 0, 0, 2, '2026-03-12 00:00:00');
insert into reseller_setoran values ('RS0000001', 1, '2026-03-10', 40000, 10, 4000, 36000, 1000, 35000, 1000, 1, 1);
insert into reseller_setoran_detail values ('RS0000001', 'B02', '2026-03-12 00:00:00', 5000, 8)
)SQL";

// Splits a fixture at every semicolon and executes each piece on its own, so a semicolon inside a
// quoted value would cut a statement in two and fixtures must keep them out of their text. The
// last statement needs no trailing semicolon because split keeps the final piece.
void run(const char *script)
{
    // SkipEmptyParts drops only pieces with no characters at all; the newline-only piece after a
    // script's last semicolon survives it, hence the trimmed check below.
    for (const QString &statement : QString::fromUtf8(script).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            exec(statement);
}

using Factory = std::function<TfrmLaporan *()>;

// Maps each template name to a factory for its window. The key is also the template name the
// engine must receive, so shown() is checked against the same string. Built once on first use;
// std::map keeps keys sorted, so the data-driven rows made from it come in alphabetical order.
const std::map<QString, Factory> &windows()
{
    // Each factory returns a new, unparented window; open() keeps it only through a QPointer, and
    // cleanup() closes it.
    static const std::map<QString, Factory> all{
        {"LapPenjualanToko", [] { return new TfrmLapPenjualanToko; }},
        {"LapReseller", [] { return new TfrmLapReseller; }},
        {"LapKasKeluar", [] { return new TfrmLapKasKeluar; }},
        {"LapKasMasuk", [] { return new TfrmLapKasMasuk; }},
        {"LapTotalTransaksi", [] { return new TfrmLapTotalTransaksi; }},
        {"LapStokProduk", [] { return new TfrmLapStokProduk; }},
        {"LapStokBahan", [] { return new TfrmLapStokBahan; }},
        {"LapMutasiKas", [] { return new TfrmLapMutasiKas; }},
        {"LapAngsuran", [] { return new TfrmLapAngsuran; }},
        {"LapPenyesuaianStok", [] { return new TfrmLapPenyesuaianStok; }},
        {"LapProdukMasuk", [] { return new TfrmLapProdukMasuk; }},
        {"LapPembelianBahan", [] { return new TfrmLapPembelianBahan; }},
        {"LapShiftToko", [] { return new TfrmLapShiftToko; }},
    };
    // at() on this const map throws for a name that is not registered rather than yielding an
    // empty factory.
    return all;
}

// Picks an entry of a lookup as a user does: typing its name.
void choose(QComboBox *combo, const QString &text)
{
    // Focus first, so the key events below reach the combo as they would from the keyboard.
    combo->setFocus();
    // Ctrl+A selects whatever text the combo already holds, so the typed name replaces it instead
    // of being appended. Example: after choosing "Kasir", typing "Sales" still gives "Sales".
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
    // Typed one key at a time, so the combo reacts to each keystroke as it would to a user.
    QTest::keyClicks(combo, text);
}

double number(const QVariant &v) { return v.toDouble(); }

} // namespace

// All cases share one database filled once in initTestCase. Each case opens at most one window at
// a time, and init() clears the recorder so shown() sees only that case's report.
class TestReports : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    // Opened on the fresh database before the fixtures run, and closed in cleanupTestCase before
    // the database object is deleted.
    QSqlDatabase m_conn;
    // A QPointer, so it reads null once the window has been deleted; cleanup() relies on that
    // before closing it.
    QPointer<TfrmLaporan> m_window;

    // Opens the report window of `templateName` as the menu does (shown, so
    // it reads its lookups and sets its dates to today).
    TfrmLaporan *open(const QString &templateName)
    {
        // Replaces any earlier window in m_window; a case that opens a second window closes the
        // first itself.
        m_window = windows().at(templateName)();
        m_window->show();
        // Activation is needed so key clicks and focus checks reach this window. A failed wait
        // only warns, and the case then fails at whatever depends on focus.
        QApplication::setActiveWindow(m_window);
        if (!QTest::qWaitForWindowActive(m_window))
            qWarning("the report window did not become active");
        return m_window;
    }

    void period(const QDate &awal, const QDate &akhir)
    {
        // Both ends are set as given; nothing here checks that awal comes before akhir.
        m_window->edtTglAwal->setDate(awal);
        m_window->edtTglAkhir->setDate(akhir);
    }

    // btnSimpan is the button captioned "Print", as windowsAreReportWindows checks.
    void print() { QTest::mouseClick(m_window->btnSimpan, Qt::LeftButton); }

    // The one report shown, checked against its template: the dataset the
    // engine was given, filled into a template that knows every name it uses.
    RecordingPrompt::ShownReport shown(const QString &templateName)
    {
        // The count and the message texts are logged before the comparisons, so a failure also
        // shows what the window said instead of showing a report.
        const auto reports = recorder().reports();
        if (reports.size() != 1)
            qWarning() << "reports shown:" << reports.size() << recorder().texts();
        // QCOMPARE and QVERIFY end with a bare return, which cannot compile in a function
        // returning ShownReport. Inside the lambda that return only leaves the lambda; the test is
        // still marked failed.
        [&] {
            QCOMPARE(reports.size(), 1);
            QCOMPARE(reports.first().templateName, templateName);
            QCOMPARE(reports.first().datasetName, QStringLiteral("Laporan"));
            // defaultLayout false means a template file was found for the name; on failure the
            // message gives the path that was tried.
            QVERIFY2(!reports.first().defaultLayout, qPrintable(reports.first().job.templatePath));
            // An empty list means every field name the template uses exists in the data or its
            // parameters.
            QCOMPARE(reports.first().job.unknownFields(), QStringList());
        }();
        // value(0) yields a default ShownReport when the list is empty, so a failed case still
        // returns without indexing past the end.
        return reports.value(0);
    }

    // Reads one column as strings in row order. Example: the March cash-in report gives
    // "KM0000001", "JL0000001", "MK0000001".
    static QStringList column(const ReportData &data, const QString &name)
    {
        QStringList out;
        for (int r = 0; r < data.rowCount(); ++r)
            out << data.value(r, name).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        // A fresh database for the whole class; each document script uses ids the masters define,
        // so kMasters runs first.
        m_db = new FreshDatabase;
        m_conn = connectShared(m_db->name());
        for (const char *script : {kMasters, kCashMarch, kMonthEnd, kApril, kReseller})
            run(script);
    }
    void cleanupTestCase()
    {
        // Closed before the database object is deleted below.
        m_conn.close();
        delete m_db;
    }
    // Clears messages and reports recorded by earlier cases.
    void init() { recorder().clear(); }
    void cleanup()
    {
        // Skipped when the window has already gone and the QPointer reads null.
        if (m_window)
            m_window->close();
        // Delivers pending deferred deletions now, so a window scheduled for deletion is destroyed
        // before the next case opens one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void windowsAreReportWindows()
    {
        TfrmLaporan *f = open(QStringLiteral("LapKasMasuk"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Laporan Kas Masuk"));
        QCOMPARE(f->btnSimpan->text(), QStringLiteral("Print"));
        QCOMPARE(f->edtTglAwal->date(), QDate::currentDate());
        QCOMPARE(f->edtTglAkhir->date(), QDate::currentDate());
        // Three entries, one per kas row in the masters, with no blank entry among them.
        QCOMPARE(f->cbbKas->count(), 3);
        for (QWidget *input : {static_cast<QWidget *>(f->edtTglAwal), static_cast<QWidget *>(f->edtTglAkhir),
                               static_cast<QWidget *>(f->cbbKas)}) {
            bool labelled = false;
            // An input counts as labelled when some label names it as its buddy, so the label's
            // mnemonic can move focus to it.
            for (QLabel *l : f->findChildren<QLabel *>())
                labelled = labelled || l->buddy() == input;
            QVERIFY2(labelled, qPrintable(input->objectName()));
        }
        // Escape must hide the window.
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(!f->isVisible());
    }

    // One receipt, one sale and one transfer in: three rows of three kinds;
    // the transfer out shows only in the cash-out report.
    void cashInAndOutOfOneAccount()
    {
        open(QStringLiteral("LapKasMasuk"));
        period(QDate(2026, 3, 1), QDate(2026, 3, 31));
        choose(m_window->cbbKas, QStringLiteral("Kas Cabang"));
        print();
        // No message may appear before the report, not even a warning.
        QCOMPARE(recorder().texts(), QStringList());
        const ReportData in = shown(QStringLiteral("LapKasMasuk")).job.data;
        // The column order is part of what the template binds to, so order is compared, not just
        // membership.
        QCOMPARE(in.columns(), QStringList({"nokwitansi", "tanggal", "noreferensi", "namatransaksi", "jumlahnominal",
                                            "Kas", "uname", "jenis"}));
        // Receipt, sale and transfer in, dated 2, 3 and 4 March; MK0000002 leaves Kas Cabang and
        // so is absent here.
        QCOMPARE(column(in, "nokwitansi"), QStringList({"KM0000001", "JL0000001", "MK0000001"}));
        QCOMPARE(column(in, "jenis"), QStringList({"Kas Masuk", "Penjualan Toko", "Mutasi Kas"}));
        // A transfer in is named after its source account: MK0000001 moves 50.000 from Kas Besar
        // (2) to Kas Cabang (3).
        QCOMPARE(column(in, "namatransaksi"), QStringList({"Sewa etalase", "Penjualan Toko", "Mutasi dari Kas Besar"}));
        QCOMPARE(column(in, "Kas"), QStringList({"Kas Cabang", "Kas Cabang", "Kas Cabang"}));
        // The sale counts what the till booked: what stayed in the drawer.
        QCOMPARE(number(in.value(1, "jumlahnominal")), 75000.0);
        // The period reaches the template as parameters as well as through the data.
        QCOMPARE(in.params().value("tanggal_awal").toDate(), QDate(2026, 3, 1));

        // The first window is closed and the recorder cleared before the second opens, so shown()
        // again finds exactly one report.
        m_window->close();
        recorder().clear();
        open(QStringLiteral("LapKasKeluar"));
        period(QDate(2026, 3, 1), QDate(2026, 3, 31));
        choose(m_window->cbbKas, QStringLiteral("Kas Cabang"));
        print();
        const ReportData out = shown(QStringLiteral("LapKasKeluar")).job.data;
        QCOMPARE(out.columns(), QStringList({"nobukti", "tanggal", "nonota", "namatransaksi", "jumlahbiaya", "Kas",
                                             "uname", "jenis"}));
        // The only money leaving Kas Cabang in March: 30.000 transferred to Kas Besar.
        QCOMPARE(column(out, "nobukti"), QStringList({"MK0000002"}));
        QCOMPARE(column(out, "namatransaksi"), QStringList({"Mutasi ke Kas Besar"}));
        // A transfer has no note number, so the column shows "-".
        QCOMPARE(column(out, "nonota"), QStringList({"-"}));
        QCOMPARE(column(out, "jenis"), QStringList({"Mutasi Kas"}));
        QCOMPARE(column(out, "Kas"), QStringList({"Kas Cabang"}));
    }

    void emptyPeriodPrintsTotalsWithZeros()
    {
        open(QStringLiteral("LapTotalTransaksi"));
        // January 2025 lies before every fixture document.
        period(QDate(2025, 1, 1), QDate(2025, 1, 31));
        print();
        // Unlike the sales report, an empty period brings no warning: the totals report always has
        // its two fixed rows.
        QCOMPARE(recorder().texts(), QStringList());
        const auto report = shown(QStringLiteral("LapTotalTransaksi"));
        const ReportData d = report.job.data;
        QCOMPARE(d.columns(), QStringList({"trans_pemasukan", "nominal_masuk", "trans_pengeluaran", "nominal_keluar"}));
        QCOMPARE(column(d, "trans_pemasukan"), QStringList({"Penjualan Toko", "Penjualan Sales"}));
        QCOMPARE(column(d, "trans_pengeluaran"), QStringList({"Pembelian Bahan baku", "Transaksi Kas Keluar"}));
        for (int r = 0; r < 2; ++r) {
            // The total must be a real zero, not null, so an empty sum still prints as a number.
            QVERIFY(!d.value(r, "nominal_masuk").isNull());
            QCOMPARE(number(d.value(r, "nominal_masuk")), 0.0);
            QCOMPARE(number(d.value(r, "nominal_keluar")), 0.0);
        }
    }

    void totalsCountRevenueNotCash()
    {
        open(QStringLiteral("LapTotalTransaksi"));
        period(QDate(2026, 3, 1), QDate(2026, 3, 31));
        print();
        const ReportData d = shown(QStringLiteral("LapTotalTransaksi")).job.data;
        // Sales at their net totals (75.000 + 12.000), deposits at what was due.
        QCOMPARE(number(d.value(0, "nominal_masuk")), 87000.0);
        // The reseller deposit RS0000001 of 10 March adds 36.000, not the 40.000 of goods.
        QCOMPARE(number(d.value(1, "nominal_masuk")), 36000.0);
        // The purchase PB0000001 is dated 6 April, so March has no purchase.
        QCOMPARE(number(d.value(0, "nominal_keluar")), 0.0);
        // KK0000001 for gas on 31 March; the March transfers count on neither side.
        QCOMPARE(number(d.value(1, "nominal_keluar")), 75000.0);
    }

    // A document of the period's last day is in, whatever its time of day;
    // one of the next day's first minute is out.
    void endDateIsIncluded_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("kas");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("numberColumn");
        // An empty account means no account is chosen: the sales report runs over every account.
        // JL0000003 at 00:00 on 1 April must not appear.
        QTest::newRow("Kasir Toko") << "LapPenjualanToko" << "" << QStringList{"JL0000001", "JL0000002"} << "nonotajual";
        // The deposit of 10 March into Kas Toko comes before the sale of 31 March in the expected
        // order.
        QTest::newRow("Kas Masuk") << "LapKasMasuk" << "Kas Toko" << QStringList{"RS0000001", "JL0000002"} << "nokwitansi";
        QTest::newRow("Kas Keluar") << "LapKasKeluar" << "Kas Toko" << QStringList{"KK0000001"} << "nobukti";
    }
    void endDateIsIncluded()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, kas);
        QFETCH(QStringList, numbers);
        QFETCH(QString, numberColumn);
        open(templateName);
        period(QDate(2026, 3, 1), QDate(2026, 3, 31));
        // Windows without an account lookup are left as they are.
        if (!kas.isEmpty())
            choose(m_window->cbbKas, kas);
        print();
        QCOMPARE(column(shown(templateName).job.data, numberColumn), numbers);
    }

    void salesReportColumns()
    {
        open(QStringLiteral("LapPenjualanToko"));
        // A single day, 31 March, leaves only JL0000002.
        period(QDate(2026, 3, 31), QDate(2026, 3, 31));
        print();
        const ReportData d = shown(QStringLiteral("LapPenjualanToko")).job.data;
        // Checks only that each column exists, not where it sits.
        for (const char *c : {"nonotajual", "tanggal", "total_bersih", "namapelanggan", "alamat", "termin", "Kas", "uname"})
            QVERIFY2(d.columnIndex(QString::fromLatin1(c)) >= 0, c);
        // Names are looked up from the masters: customer 1, account 1 and user 1 of JL0000002.
        QCOMPARE(d.value(0, "namapelanggan").toString(), QStringLiteral("Umum"));
        QCOMPARE(d.value(0, "Kas").toString(), QStringLiteral("Kas Toko"));
        QCOMPARE(d.value(0, "uname").toString(), QStringLiteral("kasir1"));
    }

    void noRowsWarns()
    {
        open(QStringLiteral("LapPenjualanToko"));
        period(QDate(2025, 1, 1), QDate(2025, 1, 31));
        print();
        // An empty sales period warns instead of showing the report, and the warning is the only
        // message.
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Cannot print, data not found!")});
        QCOMPARE(recorder().shown().first().icon, MsgIcon::Warning);
        QVERIFY(recorder().reports().isEmpty());
    }

    // Without an account a cash report only asks for one: from Print and
    // from the design key alike (the statement would have no account).
    void cashReportNeedsAnAccount_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<bool>("design");
        QTest::newRow("Kas Masuk, Print") << "LapKasMasuk" << false;
        QTest::newRow("Kas Keluar, Print") << "LapKasKeluar" << false;
        QTest::newRow("Kas Masuk, design") << "LapKasMasuk" << true;
        QTest::newRow("Kas Keluar, design") << "LapKasKeluar" << true;
    }
    void cashReportNeedsAnAccount()
    {
        QFETCH(QString, templateName);
        QFETCH(bool, design);
        open(templateName);
        period(QDate(2026, 3, 1), QDate(2026, 3, 31));
        // Ctrl+Shift+F12 sent to the start-date edit, not the account lookup, so the design key is
        // expected to work from any input of the window.
        if (design)
            QTest::keyClick(m_window->edtTglAwal, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        else
            print();
        // The account was never chosen, so both routes stop at the same message.
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Nama Kas must be filled.")});
        QVERIFY(recorder().reports().isEmpty());
        // After the message, focus sits on the account lookup for the user to fill.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_window->cbbKas));
    }

    void designKeyOpensTheWorkbench()
    {
        open(QStringLiteral("LapKasMasuk"));
        period(QDate(2026, 3, 1), QDate(2026, 3, 31));
        choose(m_window->cbbKas, QStringLiteral("Kas Cabang"));
        // The design key with an account chosen must open the engine in design mode instead of
        // printing.
        QTest::keyClick(m_window->cbbKas, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        const auto report = shown(QStringLiteral("LapKasMasuk"));
        QCOMPARE(report.mode, ReportMode::Design);
        // The same three Kas Cabang rows as the March cash-in report.
        QCOMPARE(report.rows, 3);
        // Designing leaves the report window open.
        QVERIFY(m_window->isVisible());
    }

    void resellerOfOnePositionAndDay()
    {
        open(QStringLiteral("LapReseller"));
        TfrmLaporan *f = m_window;
        // This window has a single date, so its end-date pointer stays null.
        QVERIFY(!f->edtTglAkhir);
        QCOMPARE(f->edtTglAwal->date(), QDate::currentDate());
        f->edtTglAwal->setDate(QDate(2026, 3, 10));

        // No employee chosen: nothing happens.
        print();
        // Printing without an employee neither warns nor shows anything.
        QCOMPARE(recorder().texts(), QStringList());
        QVERIFY(recorder().reports().isEmpty());

        // Only the employees of the chosen position are offered.
        choose(f->cbbJabatan, QStringLiteral("Kasir"));
        // Position "Kasir" (id 2) holds only Sari, so Budi, a Sales employee, is not offered.
        QCOMPARE(f->cbbKaryawan->count(), 1);
        QCOMPARE(f->cbbKaryawan->itemText(0), QStringLiteral("Sari"));
        choose(f->cbbJabatan, QStringLiteral("Sales"));
        QCOMPARE(f->cbbKaryawan->count(), 1);
        choose(f->cbbKaryawan, QStringLiteral("Budi"));
        print();
        const auto report = shown(QStringLiteral("LapReseller"));
        const ReportData d = report.job.data;
        QCOMPARE(d.rowCount(), 1);
        QCOMPARE(d.value(0, "kodebarang").toString(), QStringLiteral("B02"));
        // 12 pieces of B02 went out on RE0000001, and the deposit detail counts 8 of them sold.
        QCOMPARE(d.value(0, "keluar").toInt(), 12);
        QCOMPARE(d.value(0, "terjual").toInt(), 8);
        // The rendered page names the chosen employee.
        QVERIFY(report.html.contains(QStringLiteral("Budi")));

        // Another day without goods: the warning.
        recorder().clear();
        // 1 January 2025 has no reseller documents, while the employee stays chosen.
        f->edtTglAwal->setDate(QDate(2025, 1, 1));
        print();
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Cannot print, data not found!")});
    }

    // The eight further reports, each over its small fixture: the rows, one
    // telling value and the total the template prints.
    void furtherReports_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("checkColumn");
        QTest::addColumn<QStringList>("checkValues");
        QTest::addColumn<QString>("sumColumn");
        QTest::addColumn<double>("sum");
        // Three stock rows: B01 holds 4 and 3 on two shelves, both under its minimum of 10, and
        // B02 holds 20 over its 5. Total 4 + 3 + 20 = 27.
        QTest::newRow("Stok Produk") << "LapStokProduk" << 3 << "status_stok"
                                     << QStringList{"Di bawah minimum", "Di bawah minimum", ""} << "stok" << 27.0;
        // M01 holds 30 under its minimum of 50; M02 has no stock row and a minimum of 0, so it
        // adds nothing to the 30.
        QTest::newRow("Stok Bahan") << "LapStokBahan" << 2 << "status_stok" << QStringList{"Di bawah minimum", ""}
                                    << "stok" << 30.0;
        // The one April transfer, MK0000003, 100.000 from Kas Toko to Kas Besar.
        QTest::newRow("Mutasi Kas") << "LapMutasiKas" << 1 << "kas_tujuan" << QStringList{"Kas Besar"}
                                    << "jumlahnominal" << 100000.0;
        // Budi's receivable account shows 80000 beside his instalment of 20.000 on 3 April.
        QTest::newRow("Angsuran") << "LapAngsuran" << 1 << "saldo_piutang" << QStringList{"80000"} << "nominal_bayar"
                                  << 20000.0;
        // Counted 6 against 4 gives a difference of -2 for B01.
        QTest::newRow("Penyesuaian Stok") << "LapPenyesuaianStok" << 1 << "keterangan" << QStringList{"Barang Rusak"}
                                          << "selisih" << -2.0;
        // 20 pieces of B02 at a cost of 3.000 give 60.000; the expiry date-time is compared in its
        // ISO form with milliseconds.
        QTest::newRow("Produk Masuk") << "LapProdukMasuk" << 1 << "tanggal_expired" << QStringList{"2026-04-07T00:00:00.000"}
                                      << "nilai_pokok" << 60000.0;
        // 30 kg × 10.000 + 10 kg × 15.000 = 450.000, the purchase total, one row per material.
        QTest::newRow("Pembelian Bahan") << "LapPembelianBahan" << 2 << "supplier" << QStringList{"CV Tepung", "CV Tepung"}
                                         << "subtotal" << 450000.0;
        // kasir1 took 10.000 + 18.000 = 28.000 into the drawer; kasir2 sold only on credit and
        // adds 0.
        QTest::newRow("Shift Toko") << "LapShiftToko" << 2 << "uname" << QStringList{"kasir1", "kasir2"} << "kas_masuk"
                                    << 28000.0;
    }
    void furtherReports()
    {
        QFETCH(QString, templateName);
        QFETCH(int, rows);
        QFETCH(QString, checkColumn);
        QFETCH(QStringList, checkValues);
        QFETCH(QString, sumColumn);
        QFETCH(double, sum);
        open(templateName);
        // A window without a start-date edit takes no period.
        if (m_window->edtTglAwal)
            period(QDate(2026, 4, 1), QDate(2026, 4, 30));
        print();
        QCOMPARE(recorder().texts(), QStringList());
        const auto report = shown(templateName);
        const ReportData d = report.job.data;
        QCOMPARE(d.rowCount(), rows);
        QStringList values;
        for (int r = 0; r < d.rowCount(); ++r) {
            const QVariant v = d.value(r, checkColumn);
            // Date-times are compared in ISO form; every other value goes through ReportData::raw
            // with its column's kind, for example "80000" for the balance.
            values << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                                                          : ReportData::raw(v, d.columnKind(d.columnIndex(checkColumn))));
        }
        QCOMPARE(values, checkValues);
        double total = 0;
        for (int r = 0; r < d.rowCount(); ++r)
            total += number(d.value(r, sumColumn));
        // Exact floating-point comparison; the sums involved are whole numbers.
        QCOMPARE(total, sum);
        // The template prints that total.
        QVERIFY2(report.html.contains(ReportData::display(sum, d.columnKind(d.columnIndex(sumColumn)))),
                 qPrintable(ReportData::display(sum, d.columnKind(d.columnIndex(sumColumn)))));
    }

    void shiftSumsPerCashierAndDay()
    {
        open(QStringLiteral("LapShiftToko"));
        period(QDate(2026, 4, 1), QDate(2026, 4, 30));
        print();
        const ReportData d = shown(QStringLiteral("LapShiftToko")).job.data;
        // kasir1's two April sales, at 00:00 and 15:00 on 1 April, fall into one row: 10.000 +
        // 20.000 gross, less the 2.000 discount of JL0000004.
        QCOMPARE(d.value(0, "jumlah_nota").toInt(), 2);
        QCOMPARE(number(d.value(0, "bruto")), 30000.0);
        QCOMPARE(number(d.value(0, "diskon")), 2000.0);
        QCOMPARE(number(d.value(0, "netto")), 28000.0);
        // Sold on credit: nothing stayed in the drawer.
        QCOMPARE(number(d.value(1, "netto")), 30000.0);
        QCOMPARE(number(d.value(1, "kas_masuk")), 0.0);
    }

    // Every template renders over its dataset to a PDF without a name it
    // does not know.
    void everyTemplateRenders_data()
    {
        QTest::addColumn<QString>("templateName");
        // One row per registered window, named by its template name.
        for (const auto &[name, factory] : windows())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyTemplateRenders()
    {
        QFETCH(QString, templateName);
        TfrmLaporan *f = open(templateName);
        // Only inputs the window has are filled; March through April covers documents of every
        // kind.
        if (f->edtTglAkhir)
            period(QDate(2026, 3, 1), QDate(2026, 4, 30));
        if (f->cbbKas)
            choose(f->cbbKas, QStringLiteral("Kas Toko"));
        // Only the reseller window has the employee lookup; it takes Budi on 10 March, the day
        // with his goods.
        if (f->cbbKaryawan) {
            f->edtTglAwal->setDate(QDate(2026, 3, 10));
            choose(f->cbbJabatan, QStringLiteral("Sales"));
            choose(f->cbbKaryawan, QStringLiteral("Budi"));
        }
        print();
        QCOMPARE(recorder().texts(), QStringList());
        const auto report = shown(templateName);
        // Each template is rendered over real rows, not an empty dataset.
        QVERIFY(report.rows > 0);
        // The directory and the exported file are removed when the case ends.
        QTemporaryDir dir;
        ReportLayout layout(report.job);
        QString error;
        QVERIFY2(layout.exportPdf(dir.filePath(QStringLiteral("out.pdf")), &error), qPrintable(error));
    }

    // Existing databases receive the new rights items: administrators hold
    // them, everybody else has them withheld, and nothing else changes.
    void upgradeAddsTheReportRights()
    {
        const QStringList added{"act_LapStokProduk", "act_LapStokBahan", "act_LapMutasiKas", "act_LapAngsuran",
                                "act_LapPenyesuaianStok", "act_LapProdukMasuk", "act_LapPembelianBahan",
                                "act_LapShiftToko"};
        const QString inAdded = QStringLiteral("menuname in ('%1')").arg(added.join(QStringLiteral("', '")));
        // A fresh database already holds all eight items.
        QCOMPARE(scalar(QStringLiteral("select count(*) from user_mainmenu where ") + inAdded).toInt(), 8);

        // A database as it was before: the items missing, two operators with rights.
        exec(QStringLiteral("delete from user_mainmenu where ") + inAdded);
        exec(QStringLiteral("insert into `user` (iduser, uname, pwd, nama, superadmin, aktif) values "
                            "(10, 'admin', '', 'Administrator', 1, 1), (11, 'staf', '', 'Staf', 0, 1)"));
        // User 10 is a superadmin holding every existing right; user 11 holds a row for every
        // item, all withheld.
        exec(QStringLiteral("insert into user_hakakses select 10, idmenu, 1 from user_mainmenu"));
        exec(QStringLiteral("insert into user_hakakses select 11, idmenu, 0 from user_mainmenu"));
        // Staf's single granted right, which the script must leave untouched.
        exec(QStringLiteral("update user_hakakses set status = 1 where iduser = 11 and idmenu = "
                            "(select idmenu from user_mainmenu where menuname = 'act_LapKasMasuk')"));
        const int before = scalar(QStringLiteral("select count(*) from user_mainmenu")).toInt();

        QFile script(QStringLiteral(KANDIRA_SOURCE_DIR "/db/11-report-rights.sql"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(script.readAll());
        // Lines starting with "--" are dropped and each remaining statement runs alone; splitting
        // at semicolons again means the script must keep them out of its text.
        for (int pass = 0; pass < 2; ++pass) // a second run changes nothing
            for (const QString &statement : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                QString sql;
                for (const QString &line : statement.split(QLatin1Char('\n')))
                    if (!line.trimmed().startsWith(QLatin1String("--")))
                        sql += line + QLatin1Char('\n');
                if (!sql.trimmed().isEmpty())
                    exec(sql);
            }

        // Eight items in total after both passes, so the second pass added none.
        QCOMPARE(scalar(QStringLiteral("select count(*) from user_mainmenu")).toInt(), before + 8);
        // Returns "rows/granted" for the eight new items. Example: "8/0" means eight rights rows,
        // none granted; ifnull gives "0/0" for a user with no such rows.
        auto granted = [&](int user) {
            return scalar(QStringLiteral("select concat(count(*), '/', ifnull(sum(h.status), 0)) from user_hakakses h "
                                         "join user_mainmenu m on m.idmenu = h.idmenu where h.iduser = %1 and m.")
                              .arg(user)
                          + inAdded)
                .toString();
        };
        QCOMPARE(granted(10), QStringLiteral("8/8"));
        QCOMPARE(granted(11), QStringLiteral("8/0"));
        // Staf still holds only the one right granted before the upgrade.
        QCOMPARE(scalar(QStringLiteral("select sum(status) from user_hakakses where iduser = 11")).toInt(), 1);
        // The administrator now has a rights row for every menu item, new ones included.
        QCOMPARE(scalar(QStringLiteral("select count(*) from user_hakakses where iduser = 10")).toInt(), before + 8);
        // The captions the rights grid shows.
        QCOMPARE(scalar(QStringLiteral("select caption from user_mainmenu where menuname = 'act_LapShiftToko'")).toString(),
                 QStringLiteral("Laporan - Shift Toko"));
    }
};

KANDIRA_TEST_MAIN(TestReports)
#include "tst_reports.moc"

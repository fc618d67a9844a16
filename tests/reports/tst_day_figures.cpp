// One day of a bakery on every kind of document: the home page's figures
// per panel and scope, and the daily production report's cycle held to the
// stored rack stock.

#include "GlobalUnit.h"
#include "HomeFigures.h"
#include "LaporanHarianProduksiUnit.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QPointer>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// The day `offset` days from today at `time`, as a SQL literal.
QString at(int offset, const char *time)
{
    // Builds a quoted date-time literal for a day relative to today, so the data always sits
    // around the day the test runs. For example, at(-1, "17:00") is yesterday's date followed by
    // 17:00.
    return QuotedStr(SqlDate(QDate::currentDate().addDays(offset)) + QLatin1Char(' ') + QLatin1String(time));
}

// Runs each statement in order; later statements in one list may read rows that earlier ones
// wrote.
void run(const QStringList &statements)
{
    for (const QString &s : statements)
        exec(s);
}

// Masters: two cashiers at one account, three racks in two places, four
// products (R04 below its minimum), one reseller employee.
void masters()
{
    // The balances are set by a separate update after the insert, not in it. Kas Toko ends at
    // 250000 and Kas Besar at 1000000, the figures the cash panel must show.
    run({QStringLiteral("insert into `user` (iduser, uname, pwd, nama, superadmin, aktif) values "
                        "(1, 'kasir1', '', 'Ani', 0, 1), (2, 'kasir2', '', 'Budi', 0, 1)"),
         QStringLiteral("insert into kas (idkas, kas, saldoawal) values (1, 'Kas Toko', 0), (2, 'Kas Besar', 0)"),
         QStringLiteral("update kas set saldo = if(idkas = 1, 250000, 1000000)"),
         QStringLiteral("insert into kasir (idkasir, namakasir, iduser, idkas) values (1, 'Kasir Pagi', 1, 1), "
                        "(2, 'Kasir Sore', 2, 1)"),
         QStringLiteral("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang')"),
         QStringLiteral("insert into rak (idrak, idgudang, nama) values (1, 1, 'Rak Depan'), (2, 1, 'Rak Belakang'), "
                        "(3, 2, 'Rak Gudang')"),
         QStringLiteral("insert into barang (kodebarang, namabarang, satuan, hargajual, stokmin) values "
                        "('R01', 'Roti Tawar', 'pcs', 15000, 10), ('R02', 'Roti Coklat', 'pcs', 8000, 5), "
                        "('R03', 'Donat', 'pcs', 5000, 0), ('R04', 'Bolu', 'pcs', 30000, 5)"),
         QStringLiteral("insert into departement (iddepartement, namadepartement) values (1, 'Penjualan')"),
         QStringLiteral("insert into jabatan (idjabatan, jabatan, iddepartement) values (1, 'Sales', 1)"),
         QStringLiteral("insert into karyawan (idkaryawan, nik, nama, idjabatan) values (1, 'K01', 'Citra', 1)"),
         QStringLiteral("insert into rek_piutang_karyawan values (1, 0, 12000)")});
}

// Writes a goods-in document with its lines at 07:00 on the given day, then applies it to the rack
// stock.
void intake(const QString &no, int offset, const QStringList &lines)
{
    exec(QStringLiteral("insert into produk_masuk values (%1, %2, 1)").arg(QuotedStr(no), at(offset, "07:00")));
    for (const QString &l : lines)
        exec(QStringLiteral("insert into produk_masuk_detail values (%1, %2)").arg(QuotedStr(no), l));
    // The stock routine gets only the document number, so it runs after the detail rows exist.
    exec(QStringLiteral("call sp_update_stok_produk(%1, '+')").arg(QuotedStr(no)));
}

// A sale of `net`, of which `paid` stayed in the drawer.
void sale(const QString &no, int offset, const char *time, int iduser, double net, double paid, const QStringList &lines)
{
    // The second-to-last value is the change handed back, never negative. JL0000001 pays 100000 on
    // 91000, giving 9000; JL0000003 pays 20000 on 42000, giving 0.
    exec(QStringLiteral("insert into penjualan values (%1, %2, %3, 1, null, null, %4, %5, %6, 0, 0, null, 1, %4)")
             .arg(QuotedStr(no), at(offset, time))
             .arg(iduser)
             .arg(net)
             .arg(paid)
             .arg(std::max(0.0, paid - net)));
    for (const QString &l : lines)
        exec(QStringLiteral("insert into penjualan_detail values (%1, %2)").arg(QuotedStr(no), l));
    // Stock is reduced only after all detail rows are written, so the routine sees the whole sale.
    exec(QStringLiteral("call sp_update_stok_jual(%1, '-')").arg(QuotedStr(no)));
}

// Every kind of rack document over ten days up to today, through the
// stock routines the program's saves call.
void bakeryDays()
{
    // Everything below builds on these masters, and the rows go in oldest first so each stock
    // routine runs against the stock of its day.
    masters();
    // The first document, eight days back: ten Donat in the warehouse rack, whose date six days
    // ago is already past. The reports count from this day.
    intake(QStringLiteral("PM0000000"), -8, {QStringLiteral("'R03', 3, 10, 5000, 3000, 2, %1").arg(at(-6, "00:00"))});
    // A one-Donat sale seven days ago, the "last week" figure on the home page, taken from the
    // warehouse rack.
    sale(QStringLiteral("JL0000004"), -7, "12:00", 1, 5000, 5000, {QStringLiteral("'R03', 1, 5000, 0, 0, 3")});
    // Expiry five days ahead keeps these batches off the today/tomorrow expiry list. Only two Bolu
    // arrive, which leaves R04 under its minimum of 5.
    intake(QStringLiteral("PM0000001"), -2,
           {QStringLiteral("'R01', 1, 30, 15000, 9000, 7, %1").arg(at(5, "00:00")),
            QStringLiteral("'R02', 1, 20, 8000, 5000, 7, %1").arg(at(5, "00:00")),
            QStringLiteral("'R03', 3, 40, 5000, 3000, 7, %1").arg(at(5, "00:00")),
            QStringLiteral("'R04', 1, 2, 30000, 20000, 7, %1").arg(at(5, "00:00"))});
    // Twenty Roti Tawar on the front rack expire today and ten on the back rack tomorrow. These
    // become two of the expiring rows.
    intake(QStringLiteral("PM0000002"), -1,
           {QStringLiteral("'R01', 1, 20, 15000, 9000, 1, %1").arg(at(0, "00:00")),
            QStringLiteral("'R01', 2, 10, 15000, 9000, 2, %1").arg(at(1, "00:00"))});
    // Yesterday's till sale: 5 × 15000 + 2 × 8000 = 91000, the figure at index 28 of the
    // thirty-day chart.
    sale(QStringLiteral("JL0000001"), -1, "10:00", 1, 91000, 100000,
         {QStringLiteral("'R01', 5, 15000, 0, 0, 1"), QStringLiteral("'R02', 2, 8000, 0, 0, 1")});
    // Goods handed to the reseller; at the evening deposit six sold, two stale.
    run({QStringLiteral("insert into reseller values ('RE0000001', %1, 1, 152000, 1)").arg(at(-1, "11:00")),
         QStringLiteral("insert into reseller_detail values ('RE0000001', 'R01', 1, 8, 15000, 0, 0, 1, %1), "
                        "('RE0000001', 'R02', 1, 4, 8000, 0, 0, 2, %2)")
             .arg(at(0, "00:00"), at(1, "00:00")),
         QStringLiteral("call sp_update_stok_reseller('RE0000001', '+')"),
         QStringLiteral("insert into reseller_setoran values ('RS0000001', 1, %1, 90000, 10, 9000, 81000, 0, 81000, "
                        "0, 1, 1)")
             .arg(at(-1, "17:00")),
         QStringLiteral("insert into reseller_setoran_detail values ('RS0000001', 'R01', %1, 15000, 6)").arg(at(0, "00:00")),
         QStringLiteral("insert into reseller_retur values ('RS0000001', 'R01', %1, 15000, 2)").arg(at(0, "00:00")),
         QStringLiteral("call sp_update_stok_setoran('RS0000001', '-')"),
         // One Roti Coklat found broken at the evening count.
         QStringLiteral("insert into penyesuaian values ('PY0000001', %1, 1)").arg(at(-1, "18:00")),
         QStringLiteral("insert into penyesuaian_detail select 'PY0000001', 'R02', stok, stok - 1, 1, 'Rusak', '' "
                        "from barang_stok where kodebarang = 'R02' and idrak = 1"),
         QStringLiteral("update barang_stok set stok = stok - 1 where kodebarang = 'R02' and idrak = 1")});
    // Today's intake: ten Roti Coklat expiring tomorrow and twelve Donat expiring today, both on
    // the front rack.
    intake(QStringLiteral("PM0000003"), 0,
           {QStringLiteral("'R02', 1, 10, 8000, 5000, 1, %1").arg(at(1, "00:00")),
            QStringLiteral("'R03', 1, 12, 5000, 3000, 0, %1").arg(at(0, "00:00"))});
    // Two sales today by different users. Net 87000 comes from 45000 + 42000; cash booked is
    // 65000, from 45000 + 20000, because the second sale was paid only in part.
    sale(QStringLiteral("JL0000002"), 0, "09:00", 1, 45000, 50000, {QStringLiteral("'R01', 3, 15000, 0, 0, 1")});
    sale(QStringLiteral("JL0000003"), 0, "10:00", 2, 42000, 20000,
         {QStringLiteral("'R02', 4, 8000, 0, 0, 1"), QStringLiteral("'R03', 2, 5000, 0, 0, 1")});
}

// A scope with every panel enabled, including sales of all cashiers, for the given user (by
// default user 1).
HomeScope everything(int iduser = 1)
{
    HomeScope s;
    s.today = QDate::currentDate();
    s.iduser = iduser;
    s.salesOfAll = s.sales = s.cash = s.stock = s.resellers = true;
    return s;
}

// Formats a sales figure as "count net cash" so a whole figure compares as one string.
QString salesText(const HomeFigures::Sales &s) { return QStringLiteral("%1 %2 %3").arg(s.count).arg(s.net).arg(s.cash); }

} // namespace

// All slots read one shared database loaded once in initTestCase, so no test may change its rows.
class TestDayFigures : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    QSqlDatabase m_conn;
    // A guarded pointer, so the report window is created once and reused across calls; it becomes
    // null if the window is destroyed.
    QPointer<TfrmLapHarianProduksi> m_window;

    // The report's rows for one day on a shop and rack ("" = all), read
    // through its window as a user prints it: product code -> row.
    QHash<QString, QVariantMap> printed(int offset, const QString &gudang = QString(), const QString &rak = QString())
    {
        // The window is created on first use and kept for every later print.
        if (!m_window)
            m_window = new TfrmLapHarianProduksi;
        m_window->show();
        m_window->edtTglAwal->setDate(QDate::currentDate().addDays(offset));
        // When no match is found for an empty name, the edit text is cleared so the filter means
        // every shop or rack.
        m_window->cbbGudang->setCurrentIndex(m_window->cbbGudang->findText(gudang));
        if (gudang.isEmpty())
            m_window->cbbGudang->setEditText(QString());
        m_window->cbbRak->setCurrentIndex(m_window->cbbRak->findText(rak));
        if (rak.isEmpty())
            m_window->cbbRak->setEditText(QString());
        // Only reports printed by this click are counted; exactly one means the report had data.
        recorder().clear();
        QTest::mouseClick(m_window->btnSimpan, Qt::LeftButton);
        QHash<QString, QVariantMap> rows;
        const auto reports = recorder().reports();
        if (reports.size() != 1)
            return rows; // "Cannot print, data not found!"
        const ReportData &d = reports.first().job.data;
        for (int r = 0; r < d.rowCount(); ++r) {
            QVariantMap row;
            // Reads the nine figure columns of each row, keyed by product code; a product missing
            // from the report yields an empty map.
            for (const char *c : {"stok_awal", "masuk", "terjual_kasir", "ke_reseller", "penyesuaian", "stok_akhir",
                                  "terjual_reseller", "retur", "nilai_akhir"})
                row.insert(QString::fromLatin1(c), d.value(r, QString::fromLatin1(c)));
            rows.insert(d.value(r, QStringLiteral("kodebarang")).toString(), row);
        }
        return rows;
    }

private slots:
    // Creates a fresh database, connects to it and loads the ten days of documents before any test
    // runs.
    void initTestCase()
    {
        m_db = new FreshDatabase;
        m_conn = connectShared(m_db->name());
        bakeryDays();
    }
    // The window is deleted before the connection and database it reads from.
    void cleanupTestCase()
    {
        delete m_window;
        m_conn.close();
        delete m_db;
    }
    void init() { recorder().clear(); }

    void salesTodayBesideLastWeek_data()
    {
        QTest::addColumn<bool>("ofAll");
        QTest::addColumn<int>("iduser");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("lastWeek");
        QTest::addColumn<QStringList>("cashiers");
        // count, net, cash booked (a sale paid in part books what was paid)
        QTest::newRow("owner: every till") << true << 1 << "2 87000 65000" << "1 5000 5000"
                                           << QStringList{"Kasir Pagi 1 45000 45000 / 1 5000 5000",
                                                          "Kasir Sore 1 42000 20000 / 0 0 0"};
        // A cashier limited to their own till sees only their one sale today and nothing from last
        // week.
        QTest::newRow("cashier: the own till") << false << 2 << "1 42000 20000" << "0 0 0"
                                               << QStringList{"Kasir Sore 1 42000 20000 / 0 0 0"};
    }
    void salesTodayBesideLastWeek()
    {
        QFETCH(bool, ofAll);
        QFETCH(int, iduser);
        QFETCH(QString, today);
        QFETCH(QString, lastWeek);
        QFETCH(QStringList, cashiers);
        // Starts from the full scope and changes only whether all tills are counted.
        HomeScope scope = everything(iduser);
        scope.salesOfAll = ofAll;
        const HomeFigures f = ReadHomeFigures(scope);
        QCOMPARE(salesText(f.today), today);
        QCOMPARE(salesText(f.lastWeek), lastWeek);
        QStringList shown;
        for (const auto &c : f.cashiers)
            shown << c.cashier + QLatin1Char(' ') + salesText(c.today) + QStringLiteral(" / ") + salesText(c.lastWeek);
        QCOMPARE(shown, cashiers);
        // The chart of thirty days ends today; a cashier sees only the own sales in it.
        QCOMPARE(f.last30Days.size(), 30);
        QCOMPARE(f.last30Days.last().day, QDate::currentDate());
        // The chart has thirty entries ending today, so index 29 is today, 28 is yesterday (91000)
        // and 22 is seven days ago (5000). A cashier sees zeros on those days.
        QCOMPARE(f.last30Days.last().net, ofAll ? 87000.0 : 42000.0);
        QCOMPARE(f.last30Days[28].net, ofAll ? 91000.0 : 0.0);
        QCOMPARE(f.last30Days[22].net, ofAll ? 5000.0 : 0.0);
    }

    void bestSellersOfThisWeek()
    {
        const HomeFigures f = ReadHomeFigures(everything());
        // Yesterday belongs to this week unless today is a Monday.
        const bool yesterdayCounts = QDate::currentDate().dayOfWeek() != 1;
        // Only till sales are counted. Yesterday plus today gives R01 5 + 3 = 8, R02 2 + 4 = 6 and
        // R03 2; today alone gives 3, 4 and 2.
        QStringList expected;
        if (yesterdayCounts)
            expected << "R02 6" << "R01 8" << "R03 2";
        else
            expected << "R02 4" << "R01 3" << "R03 2";
        // Orders the expected list by quantity descending and then by code, which must match the
        // order of the panel.
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            const int qa = a.section(' ', 1).toInt(), qb = b.section(' ', 1).toInt();
            return qa != qb ? qa > qb : a < b;
        });
        QStringList shown;
        for (const auto &t : f.topThisWeek)
            shown << t.kodebarang + QLatin1Char(' ') + QString::number(t.jumlah);
        QCOMPARE(shown, expected);
    }

    void cashStockAndResellers()
    {
        const HomeFigures f = ReadHomeFigures(everything());
        QStringList balances;
        for (const auto &b : f.balances)
            balances << QStringLiteral("%1 %2").arg(b.kas).arg(b.saldo, 0, 'f', 0);
        QCOMPARE(balances, QStringList({"Kas Besar 1000000", "Kas Toko 250000"}));
        QStringList low;
        for (const auto &l : f.lowStock)
            low << QStringLiteral("%1 %2/%3").arg(l.kodebarang).arg(l.stok).arg(l.stokmin);
        // Only R04 (stock 2 against a minimum of 5) falls below its minimum; R03 has a minimum of
        // 0.
        QCOMPARE(low, QStringList{"R04 2/5"});
        QStringList held;
        for (const auto &r : f.resellers)
            held << QStringLiteral("%1 %2 %3 %4").arg(r.nama).arg(r.dibawa).arg(r.nilai).arg(r.piutang);
        // Citra took 8 R01 and 4 R02; 6 R01 sold and 2 came back, leaving 4 R02 worth 4 × 8000 =
        // 32000, beside the 12000 employee receivable.
        QCOMPARE(held, QStringList{"Citra 4 32000 12000"});
    }

    // Expiry today and tomorrow, per rack, no more than the rack still holds;
    // a batch past its date or days away is not listed.
    void expiryTodayAndTomorrow()
    {
        const HomeFigures f = ReadHomeFigures(everything());
        const QDate today = QDate::currentDate();
        QStringList shown;
        for (const auto &e : f.expiring)
            shown << QStringLiteral("%1 %2 %3 %4").arg(e.rak, e.kodebarang).arg(today.daysTo(e.expired)).arg(e.jumlah);
        // Front-rack Donat shows 10, not 12, because 2 were sold today; the warehouse batch dated
        // six days ago is past and absent.
        QCOMPARE(shown, QStringList({"Rak Depan R01 0 20", "Rak Depan R03 0 10", "Rak Belakang R01 1 10",
                                     "Rak Depan R02 1 10"}));
    }

    // Without a right the part is not even read.
    void rightsLeaveOutTheirPanels_data()
    {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<int>("statements");
        // Each row enables exactly one panel and gives the number of queries expected for that
        // scope, zero when nothing is allowed.
        QTest::newRow("nothing") << "" << 0;
        QTest::newRow("cash only") << "cash" << 1;
        QTest::newRow("stock only") << "stock" << 2;
        QTest::newRow("resellers only") << "resellers" << 1;
        QTest::newRow("sales only") << "sales" << 3;
    }
    void rightsLeaveOutTheirPanels()
    {
        QFETCH(QString, allowed);
        QFETCH(int, statements);
        HomeScope s;
        s.today = QDate::currentDate();
        s.iduser = 1;
        s.sales = allowed == "sales";
        s.cash = allowed == "cash";
        s.stock = allowed == "stock";
        s.resellers = allowed == "resellers";
        const HomeFigures f = ReadHomeFigures(s);
        // Today has sales, so a non-zero count shows that the sales panel was read.
        QCOMPARE(f.today.count > 0, s.sales);
        QCOMPARE(!f.last30Days.isEmpty(), s.sales);
        QCOMPARE(!f.balances.isEmpty(), s.cash);
        QCOMPARE(!f.lowStock.isEmpty(), s.stock);
        QCOMPARE(!f.expiring.isEmpty(), s.stock);
        QCOMPARE(!f.resellers.isEmpty(), s.resellers);
        QCOMPARE(HomeStatements(s).size(), statements);
    }

    // The report is a rights item of its own, granted to administrators.
    void reportIsARightOfItsOwn()
    {
        // Checks the menu rights table, which the fresh database must already contain.
        QCOMPARE(scalar(QStringLiteral("select caption from user_mainmenu where menuname = 'act_LapHarianProduksi'"))
                     .toString(),
                 QStringLiteral("Laporan - Harian Produksi"));
    }

    // Each day's figures of one product on one shop or rack: opening, the
    // moves of the day, closing, and the reseller side.
    void dailyProductionRows_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("gudang");
        QTest::addColumn<QString>("rak");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QList<int>>("figures"); // awal masuk kasir reseller penyesuaian akhir terjual_reseller retur
        // R01 yesterday: 30 opening + 30 in − 5 sold at the till − 8 to the reseller = 47. The
        // reseller's 6 sold and 2 returned stand outside this sum.
        QTest::newRow("yesterday, every rack, bread") << -1 << "" << "" << "R01" << QList<int>{30, 30, 5, 8, 0, 47, 6, 2};
        // R02 yesterday: 20 − 2 sold − 4 to the reseller − 1 broken = 13.
        QTest::newRow("yesterday, every rack, chocolate bread") << -1 << "" << "" << "R02" << QList<int>{20, 0, 2, 4, -1, 13, 0, 0};
        // The back rack only received the 10 Roti Tawar from PM0000002, so it opens at 0 and
        // closes at 10.
        QTest::newRow("yesterday, back rack") << -1 << "Toko" << "Rak Belakang" << "R01" << QList<int>{0, 10, 0, 0, 0, 10, 6, 2};
        // Warehouse Donat: 10 + 40 − 1 sold seven days ago = 49, with no moves yesterday.
        QTest::newRow("yesterday, warehouse") << -1 << "Gudang" << "" << "R03" << QList<int>{49, 0, 0, 0, 0, 49, 0, 0};
        // The shop's Donat: 12 in today, 2 sold, 10 left; the warehouse 49 is filtered out.
        QTest::newRow("today, shop") << 0 << "Toko" << "" << "R03" << QList<int>{0, 12, 2, 0, 0, 10, 0, 0};
        // Yesterday's closing of 13 is today's opening: 13 + 10 − 4 = 19.
        QTest::newRow("today, every rack, chocolate bread") << 0 << "" << "" << "R02" << QList<int>{13, 10, 4, 0, 0, 19, 0, 0};
    }
    void dailyProductionRows()
    {
        QFETCH(int, offset);
        QFETCH(QString, gudang);
        QFETCH(QString, rak);
        QFETCH(QString, product);
        QFETCH(QList<int>, figures);
        // A product with no row compares as all zeros.
        const QVariantMap row = printed(offset, gudang, rak).value(product);
        QList<int> got;
        for (const char *c : {"stok_awal", "masuk", "terjual_kasir", "ke_reseller", "penyesuaian", "stok_akhir",
                              "terjual_reseller", "retur"})
            got << row.value(QString::fromLatin1(c)).toInt();
        // nilai_akhir is read by printed but not compared here.
        QCOMPARE(got, figures);
    }

    // Opening plus the day's moves is the closing; a day's closing is the
    // next day's opening; today's closing is the stored rack stock; before
    // the first document there is nothing.
    void dailyProductionBalancesToTheStoredStock()
    {
        QHash<QString, QVariantMap> next;
        // Walks back from today to nine days ago. The later day's rows are kept in next, so each
        // closing is checked against the following day's opening.
        for (int offset = 0; offset >= -9; --offset) {
            const QHash<QString, QVariantMap> day = printed(offset);
            for (auto it = day.cbegin(); it != day.cend(); ++it) {
                const QVariantMap &r = it.value();
                auto n = [&](const char *c) { return r.value(QString::fromLatin1(c)).toInt(); };
                // Reseller sales and returns are not part of the balance; only the reseller
                // transfer moves rack stock.
                QCOMPARE(n("stok_awal") + n("masuk") - n("terjual_kasir") - n("ke_reseller") + n("penyesuaian"),
                         n("stok_akhir"));
                // Today's closing must equal the sum of the stored rack stock over all racks for
                // that product.
                if (offset == 0)
                    QCOMPARE(n("stok_akhir"),
                             scalar(QStringLiteral("select sum(stok) from barang_stok where kodebarang = %1")
                                        .arg(QuotedStr(it.key()))).toInt());
                else
                    QCOMPARE(n("stok_akhir"), next.value(it.key()).value(QStringLiteral("stok_awal")).toInt());
                // Eight days ago is the first intake day, so every product opens at zero.
                if (offset == -8)
                    QCOMPARE(n("stok_awal"), 0);
            }
            // Keeps this day's rows to check the previous day's closings in the next pass.
            next = day;
        }
        // Nine days ago precedes every document, so the print finds no data and returns no rows.
        QVERIFY(printed(-9).isEmpty()); // nothing at all before the first intake
    }
};

// Expands to the test program's entry point for this class.
KANDIRA_TEST_MAIN(TestDayFigures)
#include "tst_day_figures.moc"

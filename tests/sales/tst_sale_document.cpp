// The sale document without its windows: figures, what a save stores, the
// refusals, a failure half-way, and several tills saving at once.

#include "SaleDocument.h"
#include "SalesFixture.h"

#include "DbTransaction.h"
#include "StoredProc.h"

#include <QAtomicInt>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Builds a SaleLine by aggregate initialisation, so the arguments must stay in the order of
// SaleLine's fields: code, rack, quantity, unit price and then discount. A default-constructed
// Discount stands for a line without discount.
SaleLine line(const QString &kode, int idrak, int jumlah, double harga, const Discount &d = Discount())
{
    return SaleLine{kode, idrak, jumlah, harga, d};
}

// User, cash account and customer are fixed at 1 so that every sale lands on the one cash account
// the fixture's saldo reads. Term 1 is the default, and the terms test treats it as cash: the due
// date equals the sale date, and the sale is paid when the payment covers the net.
SaleHeader header(double bayar, int idtermin = 1, const Discount &d = Discount(), QDate tanggal = QDate(2026, 3, 2))
{
    SaleHeader h;
    h.tanggal = tanggal;
    h.iduser = 1;
    h.idkas = 1;
    h.idpelanggan = 1;
    h.idtermin = idtermin;
    h.discount = d;
    h.jumlahbayar = bayar;
    return h;
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry these types through data rows. The
// data-driven tests below would not compile without them.
Q_DECLARE_METATYPE(Kandira::Discount)
Q_DECLARE_METATYPE(Kandira::SaleHeader)
Q_DECLARE_METATYPE(QVector<Kandira::SaleLine>)
Q_DECLARE_METATYPE(Kandira::SaleLineProblem)

class TestSaleDocument : public QObject {
    Q_OBJECT
    SalesShop shop;

private slots:
    // QTest runs init before each test function and each data row, and cleanup after it. Every row
    // therefore starts from the fixture's fresh shop: no sales, the document counter at 0, RT01 on
    // rack 1 at 50 and RT02 on rack 1 at 4.
    void init() { shop.start(); }
    void cleanup() { shop.finish(); }

    void figures_data();
    void figures();
    void saveStoresTheWholeSale();
    void termsGiveDueDateAndPaidFlag_data();
    void termsGiveDueDateAndPaidFlag();
    void oversellIsRefusedWholeAndUsesNoNumber();
    // addPlaceholderCodes supplies the "kode" column and its rows, which the test reads with
    // QFETCH.
    void placeholderCodesAreSoldAndGuarded_data() { addPlaceholderCodes(); }
    void placeholderCodesAreSoldAndGuarded();
    void failureHalfWayLeavesNothing();
    void draftChecksALineOnce_data();
    void draftChecksALineOnce();
    void valuesNoSaleMayStoreAreRefused_data();
    void valuesNoSaleMayStoreAreRefused();
    void cashierOfTheOperator();
    void receiptRowsCarryTheirColumns();
    void routineCallsReadParameterKindsOnce();
    void eightTillsAtOnce();
};

// The worked examples of the till and the payment window, as figures.
void TestSaleDocument::figures_data()
{
    // The first five columns are inputs. The last six are the expected results, which figures()
    // reads by name through QTEST.
    QTest::addColumn<double>("harga");
    QTest::addColumn<int>("jumlah");
    QTest::addColumn<Discount>("lineDiscount");
    QTest::addColumn<Discount>("saleDiscount");
    QTest::addColumn<double>("bayar");
    QTest::addColumn<double>("unitDiscount");
    QTest::addColumn<double>("unitPercent");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("change");
    QTest::addColumn<double>("booked");

    const Discount none;
    // 10 % of a 10.000 unit price is 1.000 off each unit, so 3 units at 9.000 make 27.000. The
    // payment is exact, so change is 0 and all 27.000 is booked.
    QTest::newRow("10.000 x 3 at 10 %") << 10000.0 << 3 << Discount::fromPercent(10, 10000) << none << 27000.0
                                        << 1000.0 << 10.0 << 27000.0 << 27000.0 << 0.0 << 27000.0;
    // An amount of 1.500 on a 10.000 price gives back a percentage of 15.
    QTest::newRow("1.500 on 10.000") << 10000.0 << 1 << Discount::fromAmount(1500, 10000) << none << 8500.0 << 1500.0
                                     << 15.0 << 8500.0 << 8500.0 << 0.0 << 8500.0;
    // Change is 100.000 - 75.000 = 25.000. Only the 75.000 net is booked, not the note handed
    // over.
    QTest::newRow("paid 100.000 on 75.000") << 25000.0 << 3 << none << none << 100000.0 << 0.0 << 0.0 << 75000.0
                                            << 75000.0 << 25000.0 << 75000.0;
    // The sale discount comes off the total: 75.000 - 7.500 = 67.500 net. The line subtotal stays
    // 75.000.
    QTest::newRow("10 % sale discount") << 25000.0 << 3 << none << Discount::fromPercent(10, 75000) << 67500.0
                                        << 0.0 << 0.0 << 75000.0 << 67500.0 << 0.0 << 67500.0;
    QTest::newRow("paid 50.000 on 75.000") << 25000.0 << 3 << none << none << 50000.0 << 0.0 << 0.0 << 75000.0
                                           << 75000.0 << -25000.0 << 50000.0;
    // An amount discount on a zero price must give a 0 percentage. Every figure comes out 0.
    QTest::newRow("amount on a zero price") << 0.0 << 2 << Discount::fromAmount(0, 0) << none << 0.0 << 0.0 << 0.0
                                            << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestSaleDocument::figures()
{
    QFETCH(double, harga);
    QFETCH(int, jumlah);
    QFETCH(Discount, lineDiscount);
    QFETCH(Discount, saleDiscount);
    QFETCH(double, bayar);
    // Rack 1 and code RT01 are arbitrary here, because SaleFigures::of and subtotal work only on
    // the values given and no save takes place. Nominal and persen are per unit, not per line.
    const SaleLine l = line(QStringLiteral("RT01"), 1, jumlah, harga, lineDiscount);
    QTEST(l.discount.nominal, "unitDiscount");
    QTEST(l.discount.persen, "unitPercent");
    QTEST(l.subtotal(), "subtotal");
    const SaleFigures f = SaleFigures::of(header(bayar, 1, saleDiscount), {l});
    QTEST(f.totalBersih, "net");
    QTEST(f.jumlahkembali, "change");
    QTEST(f.kasMasuk, "booked");
}

void TestSaleDocument::saveStoresTheWholeSale()
{
    const QString before = scalar(QStringLiteral("select now()")).toDateTime().toString(Qt::ISODate);
    // The lines come to 3 × 9.000 = 27.000 after the 10 % discount, 2 × 10.000 = 20.000 and 2 ×
    // 15.000 = 30.000. The fresh counter gives the first number.
    const QString no = SaleDocument::save(header(100000, 1, Discount(), QDate::currentDate()),
                                          {line("RT01", 1, 3, 10000, Discount::fromPercent(10, 10000)),
                                           line("RT01", 2, 2, 10000), line("RT02", 1, 2, 15000)});
    QCOMPARE(no, QStringLiteral("JL0000001"));
    QSqlQuery q(sharedConnection());
    QVERIFY(q.exec("select tanggal, iduser, idkas, idpelanggan, idtermin, jumlahtotal, jumlahbayar, jumlahkembali,"
                   " discountnota_persentase, discountnota_nominal, jatuhtempo, statuslunas, total_bersih"
                   " from penjualan where nonotajual = 'JL0000001'")
            && q.next());
    // 27.000 + 20.000 + 30.000
    QCOMPARE(q.value("jumlahtotal").toDouble(), 77000.0);
    QCOMPARE(q.value("total_bersih").toDouble(), 77000.0);
    QCOMPARE(q.value("jumlahbayar").toDouble(), 100000.0);
    QCOMPARE(q.value("jumlahkembali").toDouble(), 23000.0);
    // The sale counts as paid because 100.000 covers 77.000 under term 1, and under that term the
    // due date is the sale date itself.
    QCOMPARE(q.value("statuslunas").toInt(), 1);
    QCOMPARE(q.value("jatuhtempo").toDate(), QDate::currentDate());
    // The server's time of day at save.
    QVERIFY(q.value("tanggal").toDateTime().toString(Qt::ISODate) >= before);
    // Two lines share code RT01 but lie on different racks, so all three lines are stored. The
    // discount is kept per unit: 1.000, not the line's 3.000.
    QCOMPARE(SalesShop::count("penjualan_detail where nonotajual = 'JL0000001'"), 3);
    QCOMPARE(scalar("select discountitem_nominal from penjualan_detail where kodebarang = 'RT01' and idrak = 1")
                 .toDouble(),
             1000.0);
    // Each rack loses exactly what its line sold: 50 - 3, 20 - 2 and 4 - 2.
    QCOMPARE(SalesShop::stock("RT01", 1), 47);
    QCOMPARE(SalesShop::stock("RT01", 2), 18);
    QCOMPARE(SalesShop::stock("RT02", 1), 2);
    // What stays in the drawer, not what was handed over.
    QCOMPARE(SalesShop::saldo(), 77000.0);
}

void TestSaleDocument::termsGiveDueDateAndPaidFlag_data()
{
    // The expected due date and paid flag come from the term, the sale date and the payment, all
    // for a single 10.000 line.
    QTest::addColumn<int>("idtermin");
    QTest::addColumn<QDate>("tanggal");
    QTest::addColumn<double>("bayar");
    QTest::addColumn<QDate>("jatuhtempo");
    QTest::addColumn<int>("lunas");
    // One rupiah short under cash terms leaves the sale unpaid.
    QTest::newRow("cash, paid in full") << 1 << QDate(2026, 1, 31) << 10000.0 << QDate(2026, 1, 31) << 1;
    QTest::newRow("cash, paid short") << 1 << QDate(2026, 1, 31) << 9999.0 << QDate(2026, 1, 31) << 0;
    // Term 2 adds 30 days: 31 January 2026 plus 30 days is 2 March, because February has 28 days.
    // Even a full payment leaves the flag at 0 under a credit term.
    QTest::newRow("30 days") << 2 << QDate(2026, 1, 31) << 10000.0 << QDate(2026, 3, 2) << 0;
    // Term 3 adds a calendar month and clamps to the month's last day. From 31 January that gives
    // 28 February, or 29 February in the leap year 2028.
    QTest::newRow("one month from 31 January") << 3 << QDate(2026, 1, 31) << 10000.0 << QDate(2026, 2, 28) << 0;
    QTest::newRow("one month, leap year") << 3 << QDate(2028, 1, 31) << 0.0 << QDate(2028, 2, 29) << 0;
}

void TestSaleDocument::termsGiveDueDateAndPaidFlag()
{
    QFETCH(int, idtermin);
    QFETCH(QDate, tanggal);
    QFETCH(double, bayar);
    const QString no = SaleDocument::save(header(bayar, idtermin, Discount(), tanggal), {line("RT01", 1, 1, 10000)});
    QTEST(scalar(QStringLiteral("select jatuhtempo from penjualan where nonotajual = '%1'").arg(no)).toDate(),
          "jatuhtempo");
    QTEST(scalar(QStringLiteral("select statuslunas from penjualan where nonotajual = '%1'").arg(no)).toInt(), "lunas");
    // The stored date keeps the day of the header's date, even though its time of day comes from
    // the server.
    QCOMPARE(scalar(QStringLiteral("select date(tanggal) from penjualan where nonotajual = '%1'").arg(no)).toDate(),
             tanggal);
}

void TestSaleDocument::oversellIsRefusedWholeAndUsesNoNumber()
{
    // RT02 on rack A holds 4: 3 + 2 of it on one sale is one too many.
    try {
        // The first sale leaves RT02 on rack 1 at 4 - 3 = 1. The second sale then asks for 2, and
        // the exception reports the 1 that is left.
        SaleDocument::save(header(0), {line("RT01", 1, 1, 10000), line("RT02", 1, 3, 15000)});
        SaleDocument::save(header(0), {line("RT01", 1, 1, 10000), line("RT02", 1, 2, 15000)});
        QFAIL("the second sale was stored");
    } catch (const EStockShortage &e) {
        QCOMPARE(e.kode(), QStringLiteral("RT02"));
        QCOMPARE(e.idrak(), 1);
        QCOMPARE(e.available(), 1);
    }
    // Only the first sale's header and two lines exist. RT01 shows 49 because the refused sale's
    // RT01 line was not applied either.
    QCOMPARE(SalesShop::count("penjualan"), 1);
    QCOMPARE(SalesShop::count("penjualan_detail"), 2);
    QCOMPARE(SalesShop::stock("RT01", 1), 49);
    QCOMPARE(SalesShop::stock("RT02", 1), 1);
    // A rack the product never lay on counts as empty; no row is left behind.
    QVERIFY_THROWS_EXCEPTION(EStockShortage, SaleDocument::save(header(0), {line("RT02", 2, 1, 15000)}));
    QCOMPARE(SalesShop::count("barang_stok where kodebarang = 'RT02' and idrak = 2"), 0);
    // Equal to the stock passes, and takes the next number.
    QCOMPARE(SaleDocument::save(header(0), {line("RT02", 1, 1, 15000)}), QStringLiteral("JL0000002"));
    QCOMPARE(SalesShop::stock("RT02", 1), 0);
}

void TestSaleDocument::placeholderCodesAreSoldAndGuarded()
{
    QFETCH(QString, kode);
    // The code is placed on rack 1 with a stock of 5, so the sales below can be traced against it.
    SalesShop::addProduct(kode, 1, 5);
    // 2 × 10.000 + 15.000 = 35.000, paid exactly. The stocks drop to 5 - 2 = 3 and 4 - 1 = 3.
    QCOMPARE(SaleDocument::save(header(35000), {line(kode, 1, 2, 10000), line("RT02", 1, 1, 15000)}),
             QStringLiteral("JL0000001"));
    QCOMPARE(SalesShop::stock(kode, 1), 3);
    QCOMPARE(SalesShop::stock("RT02", 1), 3);
    // The code goes through QuotedStr here, whereas the fixed codes elsewhere are pasted between
    // quotes by hand.
    QCOMPARE(SalesShop::count(QStringLiteral("penjualan_detail where kodebarang = ") + QuotedStr(kode)), 1);
    QCOMPARE(SalesShop::saldo(), 35000.0);
    try {
        // Four units against the 3 left must be refused. The shortage must name the code as given,
        // both in kode() and in its text.
        SaleDocument::save(header(0), {line(kode, 1, 4, 10000)});
        QFAIL("a sale above the rack's stock was stored");
    } catch (const EStockShortage &e) {
        QCOMPARE(e.kode(), kode);
        QCOMPARE(e.idrak(), 1);
        QCOMPARE(e.available(), 3);
        QVERIFY2(e.text().contains(kode), qPrintable(e.text()));
    }
    QCOMPARE(SalesShop::stock(kode, 1), 3);
    // A refusal before the save names the code as typed.
    try {
        // Quantity 0 is refused as a plain EMessage rather than a stock shortage, and the sale
        // count stays at 1.
        SaleDocument::save(header(0), {line(kode, 1, 0, 10000)});
        QFAIL("a line of quantity 0 was stored");
    } catch (const EMessage &e) {
        QVERIFY2(e.text().contains(kode), qPrintable(e.text()));
    }
    QCOMPARE(SalesShop::count("penjualan"), 1);
}

void TestSaleDocument::failureHalfWayLeavesNothing()
{
    // The cash booking, the last step, fails after number, header, lines and stock.
    exec("DROP PROCEDURE sp_update_saldo_kas");
    // The cash booking procedure is replaced by one that always raises SQLSTATE 45000. The error's
    // message() must carry the MESSAGE_TEXT unchanged.
    exec("CREATE PROCEDURE sp_update_saldo_kas(IN p_idkas INT, IN p_jumlah DECIMAL(19,4), IN p_tanda VARCHAR(1))"
         " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cash account is being closed'");
    try {
        SaleDocument::save(header(30000), {line("RT01", 1, 3, 10000)});
        QFAIL("the sale was stored");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("cash account is being closed"));
    }
    // Everything done before the failing step must be undone: header, lines, stock, saldo and the
    // document counter. A counter above 0 would mean a number was used without a sale.
    QCOMPARE(SalesShop::count("penjualan"), 0);
    QCOMPARE(SalesShop::count("penjualan_detail"), 0);
    QCOMPARE(SalesShop::stock("RT01", 1), 50);
    QCOMPARE(SalesShop::saldo(), 0.0);
    QCOMPARE(scalar("select nomor from nomor_dokumen where kunci = 'penjualan'").toInt(), 0);
}

void TestSaleDocument::draftChecksALineOnce_data()
{
    QTest::addColumn<int>("jumlah");
    QTest::addColumn<double>("harga");
    QTest::addColumn<Discount>("discount");
    // With row -1 the line is checked as a new line beside the draft's RT01 rack 1 line. With row
    // 0 it is checked as that line's replacement, so it does not clash with itself.
    QTest::addColumn<int>("row"); // -1: a new line; 0: the line in the draft edited
    QTest::addColumn<SaleLineProblem>("problem");
    QTest::addColumn<double>("subtotal");
    // The draft holds RT01 from rack 1; the rack holds 4.
    QTest::newRow("sellable") << 2 << 10000.0 << Discount::fromPercent(10, 10000) << 0 << SaleLineProblem::None << 18000.0;
    // A quantity equal to the stok of 4 passes, and gives 4 × 10.000.
    QTest::newRow("all the stock") << 4 << 10000.0 << Discount() << 0 << SaleLineProblem::None << 40000.0;
    QTest::newRow("no quantity") << 0 << 10000.0 << Discount() << 0 << SaleLineProblem::NoQuantity << 0.0;
    QTest::newRow("over the stock") << 5 << 10000.0 << Discount() << 0 << SaleLineProblem::OverStock << 0.0;
    QTest::newRow("negative price") << 1 << -1.0 << Discount() << 0 << SaleLineProblem::NegativePrice << 0.0;
    QTest::newRow("101 %") << 1 << 10000.0 << Discount::fromPercent(101, 10000) << 0
                           << SaleLineProblem::DiscountOverPercent << 0.0;
    QTest::newRow("above the price") << 1 << 10000.0 << Discount::fromAmount(10001, 10000) << 0
                                     << SaleLineProblem::DiscountOverPrice << 0.0;
    QTest::newRow("second line of one rack") << 1 << 10000.0 << Discount() << -1 << SaleLineProblem::Duplicate << 0.0;
    // A new price keeps the percentage given; its amount follows.
    QTest::newRow("percentage on a new price") << 1 << 20000.0 << Discount::fromPercent(10, 10000) << 0
                                               << SaleLineProblem::None << 18000.0;
}

void TestSaleDocument::draftChecksALineOnce()
{
    QFETCH(int, jumlah);
    QFETCH(double, harga);
    QFETCH(Discount, discount);
    QFETCH(int, row);
    QFETCH(SaleLineProblem, problem);
    QFETCH(double, subtotal);
    SaleDraft draft;
    SaleLine first = line("RT01", 1, 1, 10000);
    // stok is set by hand because checkLine judges OverStock against the line's own stok field.
    first.stok = 4;
    QCOMPARE(draft.checkLine(first), SaleLineProblem::None);
    draft.insertLine(first);

    SaleLine l = line("RT01", 1, jumlah, harga, discount);
    l.stok = 4;
    QCOMPARE(draft.checkLine(l, row), problem);
    if (problem != SaleLineProblem::None)
        return;
    draft.replaceLine(row, l);
    // One subtotal for the line, the draft's total and the figures a save stores.
    QCOMPARE(l.subtotal(), subtotal);
    QCOMPARE(draft.grandTotal(), subtotal);
    QCOMPARE(draft.figures().jumlahtotal, subtotal);
}

void TestSaleDocument::valuesNoSaleMayStoreAreRefused_data()
{
    QTest::addColumn<SaleHeader>("h");
    QTest::addColumn<QVector<SaleLine>>("lines");
    QTest::addColumn<QString>("refusal"); // worded for the cashier, naming the line
    const QVector<SaleLine> one{line("RT01", 1, 1, 10000)};
    // The same discount refusal covers over 100 %, over the price and below 0. Like the other line
    // refusals, it names the code after a newline.
    const QString discount = QStringLiteral("Diskon tidak boleh kurang dari 0 atau melebihi Harga!\nRT01");
    QTest::newRow("no lines") << header(0) << QVector<SaleLine>() << "detail penjualan must be filled.";
    QTest::newRow("quantity 0") << header(0) << QVector<SaleLine>{line("RT01", 1, 0, 10000)}
                                << "Jumlah must be filled.\nRT01";
    QTest::newRow("negative price") << header(0) << QVector<SaleLine>{line("RT01", 1, 1, -1)}
                                    << "Harga tidak boleh kurang dari 0!\nRT01";
    QTest::newRow("discount over 100 %") << header(0)
                                         << QVector<SaleLine>{line("RT01", 1, 1, 10000, Discount::fromPercent(101, 10000))}
                                         << discount;
    QTest::newRow("discount over the price") << header(0)
                                             << QVector<SaleLine>{line("RT01", 1, 1, 10000, Discount::fromAmount(10001, 10000))}
                                             << discount;
    QTest::newRow("negative discount") << header(0)
                                       << QVector<SaleLine>{line("RT01", 1, 1, 10000, Discount::fromAmount(-1, 10000))}
                                       << discount;
    QTest::newRow("same product twice from one rack") << header(0)
                                                      << QVector<SaleLine>{line("RT01", 1, 1, 10000), line("RT01", 1, 2, 10000)}
                                                      << "Duplication of Data\nRT01";
    // A sale discount of 10.001 on a 10.000 total exceeds the grand total.
    QTest::newRow("sale discount over the total") << header(0, 1, Discount::fromAmount(10001, 10000)) << one
                                                  << "Diskon tidak boleh melebihi Grand Total!";
    QTest::newRow("negative payment") << header(-1) << one << "Bayar tidak boleh kurang dari 0!";
}

void TestSaleDocument::valuesNoSaleMayStoreAreRefused()
{
    QFETCH(SaleHeader, h);
    QFETCH(QVector<SaleLine>, lines);
    // refusalText runs the save and yields the refusal's text for comparison. Nothing may then be
    // stored, and RT01 must keep its 50.
    QTEST(refusalText([&] { SaleDocument::save(h, lines); }), "refusal");
    QCOMPARE(SalesShop::count("penjualan"), 0);
    QCOMPARE(SalesShop::stock("RT01", 1), 50);
}

void TestSaleDocument::cashierOfTheOperator()
{
    // User 1 has a cashier and cash account in the fixture. User 2 has none, which shows as found
    // being false rather than an exception.
    const CashierInfo c = CashierInfo::ofUser(1);
    QVERIFY(c.found);
    QCOMPARE(c.namakasir, QStringLiteral("KASIR 1"));
    QCOMPARE(c.idkasir, 1);
    QCOMPARE(c.idkas, 1);
    QCOMPARE(c.kas, QStringLiteral("Kas Toko"));
    QVERIFY(!CashierInfo::ofUser(2).found);
}

void TestSaleDocument::receiptRowsCarryTheirColumns()
{
    const QString no = SaleDocument::save(header(100000), {line("RT01", 1, 3, 10000, Discount::fromPercent(10, 10000)),
                                                          line("RT03", 3, 1, 25000)});
    // The receipt has one row per sale line, with header, names and line columns side by side.
    // nonotajual appears twice, once from the header and once from the line, and the expected list
    // keeps both in that order.
    const auto q = OpenQuery(SaleDocument::receiptSql(no));
    QCOMPARE(q->rowCount(), 2);
    const QStringList expected{"nonotajual", "tanggal", "iduser", "idkas", "idpelanggan", "idtermin", "jumlahtotal",
                               "jumlahbayar", "jumlahkembali", "discountnota_persentase", "discountnota_nominal",
                               "jatuhtempo", "statuslunas", "total_bersih", "uname", "Kas", "termin", "pelanggan",
                               "nonotajual", "kodebarang", "jumlahitem", "hargajual", "discountitem_persentase",
                               "discountitem_nominal", "idrak", "subtotal", "namabarang"};
    QCOMPARE(q->fieldNames(), expected);
    q->first();
    QCOMPARE(q->text("namabarang"), QStringLiteral("Roti Tawar"));
    // The test expects the first row to be the RT01 line, whose subtotal is 3 × 9.000.
    QCOMPARE(q->value("subtotal").toDouble(), 27000.0);
    QCOMPARE(q->text("pelanggan"), QStringLiteral("UMUM"));
    QCOMPARE(q->text("Kas"), QStringLiteral("Kas Toko"));
    QCOMPARE(q->text("uname"), QStringLiteral("kasir1"));
    // An unknown number yields an empty result, not an error.
    QCOMPARE(OpenQuery(SaleDocument::receiptSql(QStringLiteral("JL9999999")))->rowCount(), 0);
}

void TestSaleDocument::routineCallsReadParameterKindsOnce()
{
    StoredProc zsp;
    // The selects a call costs this session, the routine's own included.
    auto selectsOfCall = [&](const QString &kind) {
        const auto count = [] {
            // Com_select is the session's running count of selects, so the difference around a
            // call is what that call cost.
            return OpenQuery(QStringLiteral("show session status like 'Com_select'"))->value("Value").toInt();
        };
        const int before = count();
        zsp.setStoredProcName(QStringLiteral("sp_kode"));
        // The procedure is closed before the input is set and the procedure run again; parameter 1
        // then carries the next code.
        zsp.closeProc();
        zsp.setParamValue(0, kind);
        zsp.execProc();
        return count() - before;
    };
    // The cache of parameter kinds is cleared first, so the first call must fetch them. The next
    // codes, KM0000001 and KM0000002, show that both calls ran.
    StoredProc::forgetParameterKinds();
    const int first = selectsOfCall(QStringLiteral("pemasukan"));
    QCOMPARE(zsp.paramValue(1).toString(), QStringLiteral("KM0000001"));
    const int second = selectsOfCall(QStringLiteral("pemasukan"));
    QCOMPARE(zsp.paramValue(1).toString(), QStringLiteral("KM0000002"));
    // The first call asked the server for the parameter kinds; the second did not.
    QCOMPARE(first - second, 1);
}

// Eight tills, each on its own connection, save 250 sales each through the
// program's own save on the same racks and the same cash account.
void TestSaleDocument::eightTillsAtOnce()
{
    // There are 8 × 250 = 2.000 attempts. Every rack except the 'OLD' product is set to 1000, and
    // the two missing racks are added, so all six racks in the list exist.
    constexpr int tills = 8, salesPerTill = 250;
    exec("UPDATE barang_stok SET stok = 1000 WHERE kodebarang <> 'OLD'");
    exec("INSERT INTO barang_stok (kodebarang, idrak, stok) VALUES ('RT02', 2, 1000), ('RT03', 1, 1000)");
    // The sum also counts the OLD rows. They are never sold, so only the sales' quantities change
    // it.
    const int stockBefore = scalar("select sum(stok) from barang_stok").toInt();
    const QString database = shop.databaseName();
    // The price of a line is 1.000 × (index + 1), so each rack has its own price.
    const QVector<QPair<QString, int>> racks{{"RT01", 1}, {"RT01", 2}, {"RT02", 1}, {"RT02", 2}, {"RT03", 1}, {"RT03", 3}};

    struct Outcome {
        int stored = 0, refused = 0, sold = 0;
        double booked = 0;
        QStringList errors;
        QStringList numbers;
    };
    QVector<Outcome> outcomes(tills);
    // Each till writes only to its own slot, outcomes[t]. The vector is sized before the threads
    // start, so the slots never move.
    onWorkstations(tills, database, [&](int t) {
        Outcome &out = outcomes[t];
        // A fixed seed per till repeats the same requests on every run; only the interleaving
        // between tills varies.
        QRandomGenerator random(1000 + t);
        for (int s = 0; s < salesPerTill; ++s) {
            QVector<SaleLine> lines;
            // One to three lines on distinct racks, so no sale is refused as a duplicate. Each
            // line sells 1 to 4 units.
            const int count = 1 + random.bounded(3);
            QSet<int> used;
            while (lines.size() < count) {
                const int r = random.bounded(racks.size());
                if (used.contains(r))
                    continue;
                used.insert(r);
                lines << line(racks[r].first, racks[r].second, 1 + random.bounded(4), 1000 * (1 + r));
            }
            // The payment is 0 to 19.000 in steps of 1.000, often short of the net, so the booking
            // regularly falls to the payment.
            const SaleHeader h = header(random.bounded(20) * 1000.0);
            try {
                out.numbers << SaleDocument::save(h, lines);
                ++out.stored;
                // The expected booking is taken from SaleFigures and added up only for stored
                // sales.
                out.booked += SaleFigures::of(h, lines).kasMasuk;
                for (const SaleLine &l : lines)
                    out.sold += l.jumlahitem;
            } catch (const EStockShortage &) {
                ++out.refused;
            } catch (const std::exception &e) {
                out.errors << exceptionText(e);
            }
        }
    });

    int stored = 0, refused = 0, sold = 0;
    double booked = 0;
    QSet<QString> numbers;
    for (const Outcome &o : outcomes) {
        QVERIFY2(o.errors.isEmpty(), qPrintable(o.errors.join('\n')));
        stored += o.stored;
        refused += o.refused;
        sold += o.sold;
        booked += o.booked;
        for (const QString &n : o.numbers)
            numbers.insert(n);
    }
    qInfo("%d sales stored, %d refused for stock", stored, refused);
    // Every attempt ends either stored or refused.
    QCOMPARE(stored + refused, tills * salesPerTill);
    // Demand averages about 2.000 × 2 × 2,5 = 10.000 units against 6 × 1000 in stock.
    QVERIFY(refused > 0); // the racks run dry on the way
    // Numbers are unique across tills, and the counter equals the stored count, so no refused sale
    // used up a number.
    QCOMPARE(numbers.size(), stored);
    QCOMPARE(SalesShop::count("penjualan"), stored);
    QCOMPARE(scalar("select count(distinct nonotajual) from penjualan").toInt(), stored);
    QCOMPARE(scalar("select nomor from nomor_dokumen where kunci = 'penjualan'").toInt(), stored);
    const int soldStored = scalar("select sum(jumlahitem) from penjualan_detail").toInt();
    QCOMPARE(soldStored, sold);
    // Stock fell by exactly the stored quantities and never went below 0 under concurrent saves.
    QCOMPARE(stockBefore - scalar("select sum(stok) from barang_stok").toInt(), soldStored);
    QCOMPARE(scalar("select count(*) from barang_stok where stok < 0").toInt(), 0);
    // The saldo must equal both the tills' own sum and, per sale, the lesser of payment and net.
    QCOMPARE(SalesShop::saldo(), booked);
    QCOMPARE(scalar("select sum(least(jumlahbayar, total_bersih)) from penjualan").toDouble(), booked);
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
KANDIRA_DOCUMENT_TEST_MAIN(TestSaleDocument)
#include "tst_sale_document.moc"

// The stock documents without their windows: what intake, count and
// purchase store, what they refuse, and a failure forced half-way through
// each save.

#include "SaleDocument.h"
#include "StockDocuments.h"
#include "StockFixture.h"

#include <QRandomGenerator>
#include <QSqlQuery>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Builds an intake line with selling price 10000, cost price 7000 and a shelf life of `days`,
// default 3. Its expiry comes from IntakeDocument::expiryOf on 10 March 2026, the same date
// intakeHeader carries, so the line's days and expiry agree with the header. For example, days 5
// stores expiry 15 March, as intakeStoresLinesAndRaisesRacks reads back.
IntakeLine intake(const QString &kode, int idrak, int jumlah, int days = 3)
{
    return IntakeLine{kode, idrak, jumlah, 10000, 7000, days, IntakeDocument::expiryOf(QDate(2026, 3, 10), days)};
}
// The intake date is 10 March 2026 and the user is 1; the saved header's iduser is checked against
// this 1.
IntakeHeader intakeHeader() { return IntakeHeader{QDate(2026, 3, 10), 1}; }

// A count line with the reason "Barang Rusak" and a fixed note; passing an empty QString as
// `reason` gives the rows that expect a missing-reason refusal.
AdjustmentLine count(const QString &kode, int idrak, int stokbaru, const QString &reason = QStringLiteral("Barang Rusak"))
{
    return AdjustmentLine{kode, idrak, stokbaru, reason, QStringLiteral("hitung sore")};
}
// A fixed timestamp down to the second, which countReplacesTheStock expects back unchanged from
// penyesuaian.tanggal.
AdjustmentHeader countHeader() { return AdjustmentHeader{QDateTime(QDate(2026, 3, 10), QTime(17, 30, 5)), 1}; }

// A purchase line whose value is jumlah × harga; for example, bought("TPG", 1, 10, 12000) adds
// 120000 to a total.
PurchaseLine bought(const QString &kode, int idrak, int jumlah, double harga)
{
    return PurchaseLine{kode, idrak, jumlah, harga};
}
// Supplier 1 and cash account 2 by default; passing 0 for either one builds the header the refusal
// rows expect to be rejected. Account 2 is the one whose saldo the tests watch, starting at
// 500000.
PurchaseHeader purchaseHeader(int idsupplier = 1, int idkas = 2)
{
    return PurchaseHeader{QDate(2026, 3, 10), QStringLiteral("INV-77"), 1, QStringLiteral("tepung bulanan"), idkas,
                          idsupplier};
}

// Replaces a routine the save calls last by one that fails.
void breakRoutine(const QString &name, const QString &parameters)
{
    // The old procedure must go first because CREATE PROCEDURE fails on a name that already
    // exists. The same parameter list is kept so the save's call still matches, and the failure
    // comes from the SIGNAL rather than from a wrong argument count.
    exec(QStringLiteral("DROP PROCEDURE %1").arg(name));
    exec(QStringLiteral("CREATE PROCEDURE %1(%2) SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'forced failure'")
             .arg(name, parameters));
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the document's line, header and problem
// types in data rows.
Q_DECLARE_METATYPE(QVector<Kandira::IntakeLine>)
Q_DECLARE_METATYPE(QVector<Kandira::AdjustmentLine>)
Q_DECLARE_METATYPE(QVector<Kandira::PurchaseLine>)
Q_DECLARE_METATYPE(Kandira::PurchaseHeader)
Q_DECLARE_METATYPE(Kandira::IntakeLine)
Q_DECLARE_METATYPE(Kandira::AdjustmentLine)
Q_DECLARE_METATYPE(Kandira::PurchaseLine)
Q_DECLARE_METATYPE(Kandira::IntakeLineProblem)
Q_DECLARE_METATYPE(Kandira::AdjustmentLineProblem)
Q_DECLARE_METATYPE(Kandira::PurchaseLineProblem)

class TestStockDocuments : public QObject {
    Q_OBJECT
    StockShop shop;

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so each row
    // starts from the fixture's opening stock (for example, RT01 on rack 1 at 50) and from empty
    // document tables.
    void init() { shop.start(); }
    void cleanup() { shop.finish(); }

    void shelfLife_data();
    void shelfLife();
    void intakeStoresLinesAndRaisesRacks();
    void intakeRefuses_data();
    void intakeRefuses();
    void intakeFailureHalfWayLeavesNothing();
    void intakeDraftChecksALine_data();
    void intakeDraftChecksALine();

    void countReplacesTheStock_data();
    void countReplacesTheStock();
    void countRefuses_data();
    void countRefuses();
    void countFailureHalfWayLeavesNothing();
    void countDraftChecksALine_data();
    void countDraftChecksALine();

    void purchasePaysItsTotal();
    void purchaseRefuses_data();
    void purchaseRefuses();
    void purchaseFailureHalfWayLeavesNothing();
    void purchaseDraftChecksALine_data();
    void purchaseDraftChecksALine();

    // The rows come from addPlaceholderCodes and supply the QString column `kode` that the test
    // fetches.
    void placeholderCodesAreTakenInCountedAndBought_data() { addPlaceholderCodes(); }
    void placeholderCodesAreTakenInCountedAndBought();

    void intakesPurchasesAndSalesAtOnce();
};

// The last row crosses the end of February in 2028, a leap year: 27 February + 3 days runs through
// the 28th and the 29th and lands on 1 March. The "same day" row shows that 0 days is a valid
// shelf life.
void TestStockDocuments::shelfLife_data()
{
    QTest::addColumn<QDate>("intakeDate");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("expiry");
    QTest::newRow("3 days from 10 March") << QDate(2026, 3, 10) << 3 << QDate(2026, 3, 13);
    QTest::newRow("20 March is 10 days") << QDate(2026, 3, 10) << 10 << QDate(2026, 3, 20);
    QTest::newRow("same day") << QDate(2026, 3, 10) << 0 << QDate(2026, 3, 10);
    QTest::newRow("over the month end") << QDate(2028, 2, 27) << 3 << QDate(2028, 3, 1);
}

void TestStockDocuments::shelfLife()
{
    QFETCH(QDate, intakeDate);
    QFETCH(int, days);
    QFETCH(QDate, expiry);
    // expiryOf and daysUntil must invert each other on every row, so a date the user picks gives
    // back the same day count.
    QCOMPARE(IntakeDocument::expiryOf(intakeDate, days), expiry);
    QCOMPARE(IntakeDocument::daysUntil(intakeDate, expiry), days);
}

void TestStockDocuments::intakeStoresLinesAndRaisesRacks()
{
    // The server clock is read, not the test machine's, because the save stamps the time of day on
    // the server.
    const QDateTime before = scalar("select now()").toDateTime();
    const QString no = IntakeDocument::save(intakeHeader(), {intake("RT01", 1, 30), intake("RT01", 2, 12, 5),
                                                             intake("RT03", 1, 4)});
    // A fresh database numbers the first intake PM0000001; the save at the end of this test shows
    // that the counter then moves to PM0000002.
    QCOMPARE(no, QStringLiteral("PM0000001"));
    const QDateTime stored = scalar("select tanggal from produk_masuk where noprodukjadi = 'PM0000001'").toDateTime();
    // The intake date with the server's time of day at save.
    QCOMPARE(stored.date(), QDate(2026, 3, 10));
    // Only the time of day is compared, within a minute. The date part comes from the header, not
    // from the server.
    QVERIFY(qAbs(stored.time().secsTo(before.time())) < 60);
    QCOMPARE(scalar("select iduser from produk_masuk").toInt(), 1);
    QSqlQuery q(sharedConnection());
    QVERIFY(q.exec("select jumlah, hargajual, hargapokok, jumlahhari_expired, tanggal_expired from produk_masuk_detail"
                   " where kodebarang = 'RT01' and idrak = 2")
            && q.next());
    QCOMPARE(q.value(0).toInt(), 12);
    QCOMPARE(q.value(1).toDouble(), 10000.0);
    QCOMPARE(q.value(2).toDouble(), 7000.0);
    QCOMPARE(q.value(3).toInt(), 5);
    QCOMPARE(q.value(4).toDate(), QDate(2026, 3, 15));
    // Rack 1 goes from 50 to 80 after 30 come in; rack 2 goes from 20 to 32 after 12.
    QCOMPARE(StockShop::stock("RT01", 1), 80);
    QCOMPARE(StockShop::stock("RT01", 2), 32);
    // A rack the product had no row on gets one.
    QCOMPARE(StockShop::stock("RT03", 1), 4);
    QCOMPARE(IntakeDocument::save(intakeHeader(), {intake("RT02", 1, 1)}), QStringLiteral("PM0000002"));
}

void TestStockDocuments::intakeRefuses_data()
{
    QTest::addColumn<QVector<IntakeLine>>("lines");
    // A refusal for one line names that line's code after a newline; the "no lines" refusal names
    // no code.
    QTest::addColumn<QString>("refusal"); // worded as the window's checks, naming the line
    // A valid line is copied and one field is made negative, so the row tests the price check
    // alone.
    IntakeLine negativePrice = intake("RT01", 1, 1);
    negativePrice.hargapokok = -1;
    QTest::newRow("no lines") << QVector<IntakeLine>() << "Record detail must be filled.";
    QTest::newRow("quantity 0") << QVector<IntakeLine>{intake("RT01", 1, 0)} << "Stok Masuk must be filled.\nRT01";
    QTest::newRow("negative quantity") << QVector<IntakeLine>{intake("RT01", 1, -5)}
                                       << "Stok Masuk must be filled.\nRT01";
    QTest::newRow("negative price") << QVector<IntakeLine>{negativePrice}
                                    << "Harga Pokok tidak boleh kurang dari 0!\nRT01";
    QTest::newRow("no rack") << QVector<IntakeLine>{intake("RT01", 0, 1)}
                             << "Asal Rak/Penyimpanan must be filled.\nRT01";
    QTest::newRow("same rack twice") << QVector<IntakeLine>{intake("RT01", 1, 1), intake("RT01", 1, 2)}
                                     << "Duplication of Data\nRT01";
}

void TestStockDocuments::intakeRefuses()
{
    QFETCH(QVector<IntakeLine>, lines);
    // refusalText runs the save and returns the text of the refusal it raises; QTEST compares that
    // text with the row's "refusal" column.
    QTEST(refusalText([&] { IntakeDocument::save(intakeHeader(), lines); }), "refusal");
    // A refused save must leave no header behind, the rack must still hold its opening 50, and no
    // document number may be taken.
    QCOMPARE(StockShop::count("produk_masuk"), 0);
    QCOMPARE(StockShop::stock("RT01", 1), 50);
    QCOMPARE(StockShop::number("produk_masuk"), 0);
}

void TestStockDocuments::intakeFailureHalfWayLeavesNothing()
{
    // The stock routine is the last call the intake save makes. Its failure comes after the
    // number, the header and the lines have been written, and all of them must roll back.
    breakRoutine("sp_update_stok_produk", "IN p_no VARCHAR(20), IN p_tanda VARCHAR(1)");
    // The forced SIGNAL must reach the caller as an EDatabaseError.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, IntakeDocument::save(intakeHeader(), {intake("RT01", 1, 30)}));
    QCOMPARE(StockShop::count("produk_masuk"), 0);
    QCOMPARE(StockShop::count("produk_masuk_detail"), 0);
    QCOMPARE(StockShop::stock("RT01", 1), 50);
    QCOMPARE(StockShop::number("produk_masuk"), 0);
}

// Each draft below holds RT01 (or the material TPG) on rack 1; `row` -1 is
// a new line, 0 that line changed.
void TestStockDocuments::intakeDraftChecksALine_data()
{
    QTest::addColumn<IntakeLine>("line");
    QTest::addColumn<int>("row");
    QTest::addColumn<IntakeLineProblem>("problem");
    // Two copies of one valid line on rack 2, each with only one price made negative, so each row
    // meets exactly one problem.
    IntakeLine negativeSelling = intake("RT01", 2, 5), negativeCost = intake("RT01", 2, 5);
    negativeSelling.hargajual = -1;
    negativeCost.hargapokok = -1;
    QTest::newRow("another rack") << intake("RT01", 2, 5) << -1 << IntakeLineProblem::None;
    // Row 0 is the existing line being edited, so its own rack does not count as a duplicate of
    // itself.
    QTest::newRow("the line itself") << intake("RT01", 1, 7) << 0 << IntakeLineProblem::None;
    QTest::newRow("no rack") << intake("RT01", 0, 5) << -1 << IntakeLineProblem::NoRack;
    // Both the rack and the quantity are missing, and NoRack is reported: the rack is checked
    // before the quantity.
    QTest::newRow("no rack before no quantity") << intake("RT01", 0, 0) << -1 << IntakeLineProblem::NoRack;
    QTest::newRow("quantity 0") << intake("RT01", 2, 0) << -1 << IntakeLineProblem::NoQuantity;
    QTest::newRow("negative selling price") << negativeSelling << -1 << IntakeLineProblem::NegativeSellingPrice;
    QTest::newRow("negative cost price") << negativeCost << -1 << IntakeLineProblem::NegativeCostPrice;
    QTest::newRow("second line of one rack") << intake("RT01", 1, 5) << -1 << IntakeLineProblem::Duplicate;
    // This line is on the same rack as the existing line and also has quantity 0, and NoQuantity
    // wins. The line's own figures are checked before it is compared with the other lines.
    QTest::newRow("figures before the other lines") << intake("RT01", 1, 0) << -1 << IntakeLineProblem::NoQuantity;
}

void TestStockDocuments::intakeDraftChecksALine()
{
    QFETCH(IntakeLine, line);
    QFETCH(int, row);
    QFETCH(IntakeLineProblem, problem);
    IntakeDraft draft;
    // An empty draft must accept the first line. It is then inserted, so each row's line is
    // checked against exactly one existing line.
    QCOMPARE(draft.checkLine(intake("RT01", 1, 5)), IntakeLineProblem::None);
    draft.insertLine(intake("RT01", 1, 5));
    QCOMPARE(draft.checkLine(line, row), problem);
}

void TestStockDocuments::countReplacesTheStock_data()
{
    QTest::addColumn<QVector<AdjustmentLine>>("lines");
    QTest::addColumn<QVector<int>>("old");     // stoklama per line
    QTest::addColumn<QVector<int>>("stock");   // the racks' stock afterwards
    // The 12 comes from the UPDATE in the test body, which sets RT01 on rack 2 to 12 before every
    // row.
    QTest::newRow("12 counted as 9") << QVector<AdjustmentLine>{count("RT01", 2, 9)} << QVector<int>{12}
                                     << QVector<int>{9};
    QTest::newRow("two racks of one product") << QVector<AdjustmentLine>{count("RT01", 1, 47), count("RT01", 2, 15)}
                                              << QVector<int>{50, 12} << QVector<int>{47, 15};
    QTest::newRow("a rack counted empty") << QVector<AdjustmentLine>{count("RT02", 1, 0)} << QVector<int>{4}
                                          << QVector<int>{0};
    // A count higher than the stored stock is accepted: RT03 on rack 3 goes from 10 to 25.
    QTest::newRow("more than stored") << QVector<AdjustmentLine>{count("RT03", 3, 25)} << QVector<int>{10}
                                      << QVector<int>{25};
}

void TestStockDocuments::countReplacesTheStock()
{
    QFETCH(QVector<AdjustmentLine>, lines);
    QFETCH(QVector<int>, old);
    QFETCH(QVector<int>, stock);
    // Runs for every row. stoklama must then read 12 for RT01 on rack 2, and 50 for the untouched
    // rack 1.
    exec("UPDATE barang_stok SET stok = 12 WHERE kodebarang = 'RT01' AND idrak = 2");
    const QString no = AdjustmentDocument::save(countHeader(), lines);
    QCOMPARE(no, QStringLiteral("PY0000001"));
    // A count keeps its header timestamp exactly, unlike an intake, which takes the server's time
    // of day.
    QCOMPARE(scalar("select tanggal from penyesuaian").toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(17, 30, 5)));
    for (int i = 0; i < lines.size(); ++i) {
        const AdjustmentLine &l = lines[i];
        QSqlQuery q(sharedConnection());
        // Each line is found by document number, code and rack. stoklama must equal the rack's
        // stock at the moment of saving, and the rack must now hold stokbaru.
        QVERIFY(q.exec(QStringLiteral("select stoklama, stokbaru, keterangan, catatan from penyesuaian_detail"
                                      " where nopenyesuaian = '%1' and kodebarang = '%2' and idrak = %3")
                           .arg(no, l.kodebarang).arg(l.idrak))
                && q.next());
        QCOMPARE(q.value(0).toInt(), old[i]);
        QCOMPARE(q.value(1).toInt(), l.stokbaru);
        QCOMPARE(q.value(2).toString(), l.keterangan);
        QCOMPARE(q.value(3).toString(), l.catatan);
        QCOMPARE(StockShop::stock(l.kodebarang, l.idrak), stock[i]);
    }
}

void TestStockDocuments::countRefuses_data()
{
    QTest::addColumn<QVector<AdjustmentLine>>("lines");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no lines") << QVector<AdjustmentLine>() << "Record detail must be filled.";
    // -1 is refused, while 0 is accepted as a rack counted empty in countReplacesTheStock.
    QTest::newRow("negative count") << QVector<AdjustmentLine>{count("RT01", 1, -1)}
                                    << "Stok Baru tidak boleh kurang dari 0!\nRT01";
    QTest::newRow("no reason") << QVector<AdjustmentLine>{count("RT01", 1, 5, QString())}
                               << "Information must be filled.\nRT01";
    QTest::newRow("rack counted twice") << QVector<AdjustmentLine>{count("RT01", 1, 5), count("RT01", 1, 6)}
                                        << "Duplication of Data\nRT01";
}

void TestStockDocuments::countRefuses()
{
    QFETCH(QVector<AdjustmentLine>, lines);
    // After any refusal, no count header exists and RT01 on rack 1 still holds 50.
    QTEST(refusalText([&] { AdjustmentDocument::save(countHeader(), lines); }), "refusal");
    QCOMPARE(StockShop::count("penyesuaian"), 0);
    QCOMPARE(StockShop::stock("RT01", 1), 50);
}

void TestStockDocuments::countFailureHalfWayLeavesNothing()
{
    // The last statement, setting the racks, fails after number, header and lines.
    exec("CREATE TRIGGER no_stock_today BEFORE UPDATE ON barang_stok FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'forced failure'");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             AdjustmentDocument::save(countHeader(), {count("RT03", 3, 1), count("RT01", 1, 9)}));
    // Everything written before the failure rolls back: both racks keep their opening stock (RT03
    // on rack 3 at 10, RT01 on rack 1 at 50), and no number is taken.
    QCOMPARE(StockShop::count("penyesuaian"), 0);
    QCOMPARE(StockShop::count("penyesuaian_detail"), 0);
    QCOMPARE(StockShop::stock("RT01", 1), 50);
    QCOMPARE(StockShop::stock("RT03", 3), 10);
    QCOMPARE(StockShop::number("penyesuaian"), 0);
}

void TestStockDocuments::countDraftChecksALine_data()
{
    QTest::addColumn<AdjustmentLine>("line");
    QTest::addColumn<int>("row");
    QTest::addColumn<AdjustmentLineProblem>("problem");
    QTest::newRow("another rack") << count("RT01", 2, 5) << -1 << AdjustmentLineProblem::None;
    // A count of 0 is valid, while -1 in the next row is NoCount; a negative count is what marks
    // nothing as counted.
    QTest::newRow("an empty rack is a count") << count("RT01", 2, 0) << -1 << AdjustmentLineProblem::None;
    QTest::newRow("the line itself") << count("RT01", 1, 9) << 0 << AdjustmentLineProblem::None;
    QTest::newRow("no rack") << count("RT01", 0, 5) << -1 << AdjustmentLineProblem::NoRack;
    QTest::newRow("nothing counted") << count("RT01", 2, -1) << -1 << AdjustmentLineProblem::NoCount;
    QTest::newRow("no reason") << count("RT01", 2, 5, QString()) << -1 << AdjustmentLineProblem::NoReason;
    QTest::newRow("second line of one rack") << count("RT01", 1, 5) << -1 << AdjustmentLineProblem::Duplicate;
}

void TestStockDocuments::countDraftChecksALine()
{
    QFETCH(AdjustmentLine, line);
    QFETCH(int, row);
    QFETCH(AdjustmentLineProblem, problem);
    // Unlike the intake draft, no empty-draft check comes first; the single line RT01 on rack 1 is
    // inserted and each row is checked against it.
    AdjustmentDraft draft;
    draft.insertLine(count("RT01", 1, 5));
    QCOMPARE(draft.checkLine(line, row), problem);
}

void TestStockDocuments::purchasePaysItsTotal()
{
    const QVector<PurchaseLine> lines{bought("TPG", 1, 10, 12000), bought("GLA", 1, 5, 3000)};
    // 10 × 12000 + 5 × 3000 = 120000 + 15000 = 135000.
    QCOMPARE(PurchaseDocument::total(lines), 135000.0);
    const QString no = PurchaseDocument::save(purchaseHeader(), lines);
    QCOMPARE(no, QStringLiteral("PB0000001"));
    QSqlQuery q(sharedConnection());
    QVERIFY(q.exec("select tanggal, nobukti, iduser, catatan, total, idkas, idsupplier from pembelian") && q.next());
    QCOMPARE(q.value(0).toDate(), QDate(2026, 3, 10));
    QCOMPARE(q.value(1).toString(), QStringLiteral("INV-77"));
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toString(), QStringLiteral("tepung bulanan"));
    QCOMPARE(q.value(4).toDouble(), 135000.0);
    QCOMPARE(q.value(5).toInt(), 2);
    QCOMPARE(q.value(6).toInt(), 1);
    QCOMPARE(StockShop::count("pembelian_detail"), 2);
    // TPG goes from 5 to 15 and GLA from 2 to 7.
    QCOMPARE(StockShop::materialStock("TPG", 1), 15);
    QCOMPARE(StockShop::materialStock("GLA", 1), 7);
    // Only the header's cash account pays: account 2 drops by 135000 to 365000, and account 1
    // stays at 0.
    QCOMPARE(StockShop::saldo(2), 500000.0 - 135000.0);
    QCOMPARE(StockShop::saldo(1), 0.0);
}

void TestStockDocuments::purchaseRefuses_data()
{
    QTest::addColumn<PurchaseHeader>("header");
    QTest::addColumn<QVector<PurchaseLine>>("lines");
    QTest::addColumn<QString>("refusal");
    const QVector<PurchaseLine> one{bought("TPG", 1, 1, 12000)};
    // Header refusals name no code, unlike line refusals, which append the material code after a
    // newline.
    QTest::newRow("no supplier") << purchaseHeader(0) << one << "Supplier must be filled.";
    QTest::newRow("no cash account") << purchaseHeader(1, 0) << one << "Alokasi Kas must be filled.";
    QTest::newRow("no lines") << purchaseHeader() << QVector<PurchaseLine>() << "Item detail must be filled.";
    QTest::newRow("quantity 0") << purchaseHeader() << QVector<PurchaseLine>{bought("TPG", 1, 0, 12000)}
                                << "Stok Masuk must be filled.\nTPG";
    QTest::newRow("negative quantity") << purchaseHeader() << QVector<PurchaseLine>{bought("TPG", 1, -10, 12000)}
                                       << "Stok Masuk must be filled.\nTPG";
    QTest::newRow("negative price") << purchaseHeader() << QVector<PurchaseLine>{bought("TPG", 1, 10, -12000)}
                                    << "Harga tidak boleh kurang dari 0!\nTPG";
    // Two lines on one rack are refused even when their quantities differ.
    QTest::newRow("same rack twice") << purchaseHeader()
                                     << QVector<PurchaseLine>{bought("TPG", 1, 1, 1), bought("TPG", 1, 2, 1)}
                                     << "Duplication of Data\nTPG";
}

void TestStockDocuments::purchaseRefuses()
{
    QFETCH(PurchaseHeader, header);
    QFETCH(QVector<PurchaseLine>, lines);
    // Every row must leave the purchase table empty, TPG at 5 and account 2 at 500000.
    QTEST(refusalText([&] { PurchaseDocument::save(header, lines); }), "refusal");
    QCOMPARE(StockShop::count("pembelian"), 0);
    QCOMPARE(StockShop::materialStock("TPG", 1), 5);
    QCOMPARE(StockShop::saldo(2), 500000.0);
}

void TestStockDocuments::purchaseFailureHalfWayLeavesNothing()
{
    // The payment, the last step, fails after number, header, lines and stock.
    breakRoutine("sp_update_saldo_kas", "IN p_idkas INT, IN p_jumlah DECIMAL(19,4), IN p_tanda VARCHAR(1)");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             PurchaseDocument::save(purchaseHeader(), {bought("TPG", 1, 10, 12000)}));
    QCOMPARE(StockShop::count("pembelian"), 0);
    QCOMPARE(StockShop::count("pembelian_detail"), 0);
    QCOMPARE(StockShop::materialStock("TPG", 1), 5);
    QCOMPARE(StockShop::saldo(2), 500000.0);
    QCOMPARE(StockShop::number("pembelian"), 0);
}

// Each row runs against a draft holding TPG on rack 1, 2 × 1250 = 2500. With a new line on rack 2,
// the total is 2500 + 3 × 1500 = 7000; replacing row 0 with 4 × 1000 gives 4000. The problem rows
// show the check order: quantity first, then price, then rack, then duplicate. The intake draft
// checks the rack first.
void TestStockDocuments::purchaseDraftChecksALine_data()
{
    QTest::addColumn<PurchaseLine>("line");
    QTest::addColumn<int>("row");
    QTest::addColumn<PurchaseLineProblem>("problem");
    QTest::addColumn<double>("total"); // of the draft with the line in
    QTest::newRow("another rack") << bought("TPG", 2, 3, 1500) << -1 << PurchaseLineProblem::None << 7000.0;
    QTest::newRow("the line itself") << bought("TPG", 1, 4, 1000) << 0 << PurchaseLineProblem::None << 4000.0;
    QTest::newRow("no quantity") << bought("TPG", 0, 0, -1) << -1 << PurchaseLineProblem::NoQuantity << 0.0;
    QTest::newRow("negative price") << bought("TPG", 0, 1, -1) << -1 << PurchaseLineProblem::NegativePrice << 0.0;
    QTest::newRow("no rack") << bought("TPG", 0, 1, 0) << -1 << PurchaseLineProblem::NoRack << 0.0;
    QTest::newRow("second line of one rack") << bought("TPG", 1, 1, 0) << -1 << PurchaseLineProblem::Duplicate << 0.0;
}

void TestStockDocuments::purchaseDraftChecksALine()
{
    QFETCH(PurchaseLine, line);
    QFETCH(int, row);
    QFETCH(PurchaseLineProblem, problem);
    QFETCH(double, total);
    PurchaseDraft draft;
    draft.insertLine(bought("TPG", 1, 2, 1250));
    QCOMPARE(draft.checkLine(line, row), problem);
    // A refused line is never put in the draft, so the row's total column is not used then.
    if (problem != PurchaseLineProblem::None)
        return;
    // -1 inserts the line as a new one; any other row replaces that line in place.
    row < 0 ? draft.insertLine(line) : draft.replaceLine(row, line);
    QCOMPARE(draft.total(), total);
    // The draft's running total must equal the static total computed from its lines, the same
    // function the save pays with.
    QCOMPARE(draft.total(), PurchaseDocument::total(draft.lines()));
}

void TestStockDocuments::placeholderCodesAreTakenInCountedAndBought()
{
    QFETCH(QString, kode);
    // The product gets 5 on rack 1; the material of the same code is inserted with QuotedStr, so
    // the code reaches SQL quoted. It starts with no stock row.
    StockShop::addProduct(kode, 1, 5);
    exec(QStringLiteral("INSERT INTO barang_mentah (kodebarangmentah, namabarang, satuan, hargabeli, aktif)"
                        " VALUES (%1, 'Bahan Uji', 'kg', 1000, 1)")
             .arg(QuotedStr(kode)));

    // An ordinary code is saved alongside, and RT01 moves from 50 to 51 as usual.
    IntakeDocument::save(intakeHeader(), {intake(kode, 1, 10), intake("RT01", 1, 1)});
    QCOMPARE(StockShop::stock(kode, 1), 15);
    QCOMPARE(StockShop::stock("RT01", 1), 51);
    // A rack the code had no row on gets one.
    IntakeDocument::save(intakeHeader(), {intake(kode, 2, 3)});
    QCOMPARE(StockShop::stock(kode, 2), 3);

    // The count records the 15 left by the intake as stoklama, sets the code's rack to 12, and
    // sets RT01 back to 50.
    AdjustmentDocument::save(countHeader(), {count(kode, 1, 12), count("RT01", 1, 50)});
    QCOMPARE(StockShop::stock(kode, 1), 12);
    QCOMPARE(scalar(QStringLiteral("select stoklama from penyesuaian_detail where kodebarang = %1 and idrak = 1")
                        .arg(QuotedStr(kode)))
                 .toInt(),
             15);

    // The account pays 4 × 1000 + 1 × 12000 = 16000; the material goes from no stock to 4, and TPG
    // from 5 to 6.
    PurchaseDocument::save(purchaseHeader(), {bought(kode, 1, 4, 1000), bought("TPG", 1, 1, 12000)});
    QCOMPARE(StockShop::materialStock(kode, 1), 4);
    QCOMPARE(StockShop::materialStock("TPG", 1), 6);
    QCOMPARE(StockShop::saldo(2), 500000.0 - 16000.0);

    // A refusal before the save names the code as typed.
    try {
        // The quantity check refuses before anything is written and raises an EMessage, whose text
        // must contain the code.
        IntakeDocument::save(intakeHeader(), {intake(kode, 1, 0)});
        QFAIL("a line of quantity 0 was stored");
    } catch (const EMessage &e) {
        QVERIFY2(e.text().contains(kode), qPrintable(e.text()));
    }
}

// Four workstations at once on the same racks and account: intakes and
// sales of the same products, purchases of the same materials. Every save
// goes through (a deadlock is retried), and stock and money add up.
void TestStockDocuments::intakesPurchasesAndSalesAtOnce()
{
    // 4 workers × 120 documents = 480 saves. d % 3 rotates intake, sale and purchase, so each
    // worker makes 40 of each.
    constexpr int workers = 4, documents = 120;
    // Stock is raised so sales of up to 5 per line never run a rack short. The RT01 rows on racks
    // 1 and 2 and RT02 on rack 1 go to 10000, and RT02 gets a rack 2 row of 10000: 40000 in all.
    exec("UPDATE barang_stok SET stok = 10000 WHERE kodebarang IN ('RT01', 'RT02')");
    exec("INSERT INTO barang_stok (kodebarang, idrak, stok) VALUES ('RT02', 2, 10000)");
    // The database name is passed so every workstation reaches the database this test filled.
    const QString database = shop.databaseName();
    // Each worker writes only its own slot, outcomes[t]; the slots are summed after onWorkstations
    // returns.
    struct Outcome {
        int intake = 0, sold = 0, bought = 0;
        double paid = 0;
        QStringList errors;
    };
    QVector<Outcome> outcomes(workers);
    onWorkstations(workers, database, [&](int t) {
        Outcome &out = outcomes[t];
        // Seeding by worker index gives every worker its own repeatable sequence of orders and
        // quantities.
        QRandomGenerator random(500 + t);
        for (int d = 0; d < documents; ++d) {
            // Both products on both racks, in an order of the worker's choosing.
            const bool reversed = random.bounded(2) == 1;
            const QString first = reversed ? QStringLiteral("RT02") : QStringLiteral("RT01");
            const QString second = reversed ? QStringLiteral("RT01") : QStringLiteral("RT02");
            // Each quantity is from 1 to 5, since bounded(5) yields 0 to 4.
            const int q1 = 1 + random.bounded(5), q2 = 1 + random.bounded(5);
            try {
                switch (d % 3) {
                case 0:
                    // An intake puts `first` on rack 2 then `second` on rack 1, while a sale lists
                    // the same pairs the other way round, so the saves lock the same rows in
                    // opposite orders.
                    IntakeDocument::save(intakeHeader(), {intake(first, 2, q1), intake(second, 1, q2)});
                    out.intake += q1 + q2;
                    break;
                case 1: {
                    SaleHeader h;
                    // Sales pay into account 1, so account 2 moves only with purchases, which the
                    // final saldo check relies on.
                    h.tanggal = QDate::currentDate();
                    h.iduser = 1;
                    h.idkas = 1;
                    h.idpelanggan = 1;
                    h.idtermin = 1;
                    SaleDocument::save(h, {SaleLine{second, 1, q1, 1000, Discount()},
                                           SaleLine{first, 2, q2, 1000, Discount()}});
                    // A quantity is counted only after its save returns, so a failed save adds
                    // nothing here and shows up in errors.
                    out.sold += q1 + q2;
                    break;
                }
                default: {
                    // Which material costs 1000 and which 500 follows `reversed`; the amount paid
                    // is summed from the same total the save uses.
                    const QVector<PurchaseLine> lines{bought(reversed ? "GLA" : "TPG", 1, q1, 1000),
                                                      bought(reversed ? "TPG" : "GLA", 1, q2, 500)};
                    PurchaseDocument::save(purchaseHeader(), lines);
                    out.bought += q1 + q2;
                    out.paid += PurchaseDocument::total(lines);
                }
                }
            } catch (const std::exception &e) {
                out.errors << exceptionText(e);
            }
        }
    });
    int intakes = 0, sold = 0, bought = 0;
    double paid = 0;
    for (const Outcome &o : outcomes) {
        QVERIFY2(o.errors.isEmpty(), qPrintable(o.errors.join('\n')));
        intakes += o.intake;
        sold += o.sold;
        bought += o.bought;
        paid += o.paid;
    }
    // Only racks 1 and 2 of RT01 and RT02 are summed, the four rows set before the workers start.
    const int stock = scalar("select sum(stok) from barang_stok where kodebarang in ('RT01', 'RT02') and idrak in (1, 2)").toInt();
    // Opening: RT01 50 + 20 -> 10000 each, RT02 rack 1 10000, rack 2 10000.
    QCOMPARE(stock, 40000 + intakes - sold);
    // The intake detail table holds only the workers' lines, so its sum must equal the quantities
    // they counted.
    QCOMPARE(scalar("select sum(jumlah) from produk_masuk_detail").toInt(), intakes);
    // The opening material stock is TPG 5 + GLA 2 = 7.
    QCOMPARE(StockShop::materialStock("TPG", 1) + StockShop::materialStock("GLA", 1), 7 + bought);
    QCOMPARE(StockShop::saldo(2), 500000.0 - paid);
    // Each save writes exactly one header to one of the three tables, so the sum must be 480: no
    // save lost and none written twice.
    QCOMPARE(StockShop::count("produk_masuk") + StockShop::count("pembelian") + StockShop::count("penjualan"),
             workers * documents);
}

// Supplies main for this test class.
KANDIRA_DOCUMENT_TEST_MAIN(TestStockDocuments)
#include "tst_stock_documents.moc"

// The reseller deposit without its window: the split of the goods held, the
// settlement figures, what a save and a delete change in the database, the
// refusals, and a failure half-way.

#include "GoodsOutDocument.h"
#include "SetoranDocument.h"
#include "SetoranFixture.h"

#include "ReportData.h"

#include <QMutex>
#include <QRandomGenerator>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Builds a deposit header for employee 1 on the fixture's deposit day, booked to cash account 1 by
// user 1. The commission defaults to a default-constructed Discount and transport to 0, so
// header(3000) is a plain payment of 3.000 with nothing deducted.
SetoranHeader header(double bayar, const Discount &komisi = Discount(), double transport = 0, int idkaryawan = 1)
{
    SetoranHeader h;
    h.idkaryawan = idkaryawan;
    h.tanggal = SetoranShop::depositDay();
    h.idkas = 1;
    h.iduser = 1;
    h.komisi = komisi;
    h.biaya_transport = transport;
    h.total_bayar = bayar;
    return h;
}

// Sets the quantity of the line of `kode` expiring on `expired`.
void settle(QVector<SetoranLine> &lines, const QString &kode, const QDate &expired, int jumlah)
{
    // Only the first line matching both the code and the expiry date (its time part ignored) is
    // changed. When none matches, QFAIL records the failure and returns from this helper only, so
    // the calling test goes on with the lines unchanged.
    for (SetoranLine &l : lines)
        if (l.kodebarang == kode && l.expired_tanggal.date() == expired) {
            l.jumlah = jumlah;
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no line %1 %2").arg(kode, expired.toString())));
}

// Budi's usual deposit: 7 of RT01 at 2.000 sold (14.000), the expired RT02 returned.
SetoranGoods usualGoods()
{
    // Collecting leaves every sellable line at 0 sold and every returned line at its full held
    // quantity, so only RT01 needs setting here; RT02's 4 stay as the return.
    SetoranGoods g = SetoranGoods::collect(1, SetoranShop::depositDay());
    settle(g.terjual, QStringLiteral("RT01"), QDate(2026, 3, 13), 7);
    return g;
}

QString saveUsual()
{
    const SetoranGoods g = usualGoods();
    // 10.000 paid against 14.000 sold, a 10 % commission (1.400) and 600 transport: 12.000 is due,
    // so 2.000 more is owed.
    return SetoranDocument::save({header(10000, Discount::fromPercent(10, 0), 600), g.terjual, g.retur});
}

void breakRoutine(const char *name, const char *params)
{
    // Replaces the stored procedure with one of the same parameters that raises SQLSTATE 45000
    // with the text "routine is broken" on every call; the documentOperations rows expect exactly
    // that text as the failure message.
    exec(QStringLiteral("DROP PROCEDURE %1").arg(QLatin1String(name)));
    exec(QStringLiteral("CREATE PROCEDURE %1(%2) SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'routine is broken'")
             .arg(QLatin1String(name), QLatin1String(params)));
}

} // namespace

// Registered so rows of the data-driven tests can carry these types in their QVariant columns.
Q_DECLARE_METATYPE(Kandira::SetoranHeader)
Q_DECLARE_METATYPE(Kandira::Discount)

class TestSetoranDocument : public QObject {
    Q_OBJECT
    SetoranShop shop;

private slots:
    // Each test starts from the shop the fixture sets up and ends with finish(), which is why the
    // first save of every test expects RS0000001 and a debt of 5.000 before it.
    void init() { shop.start(); }
    void cleanup() { shop.finish(); }

    void goodsSplitByExpiry();
    void figures_data();
    void figures();
    void saveBooksCashAndReceivable_data();
    void saveBooksCashAndReceivable();
    void documentOperations_data();
    void documentOperations();
    void depositWithoutLinesMovesOnlyMoney();
    void batchBelowZeroFromOldDataDoesNotBlock();
    void quantitiesWithinHeld_data();
    void quantitiesWithinHeld();
    void batchesADepositRefuses_data();
    void batchesADepositRefuses();
    void concurrentDepositIsSeenUnderLock();
    void placeholderCodesGoOutAndAreSettled_data() { addPlaceholderCodes(); }
    void placeholderCodesGoOutAndAreSettled();
    void workstationsSettleAndDeleteAtOnce();
    void amountsBelowZeroAreRefused_data();
    void amountsBelowZeroAreRefused();
    void noteDataset();
};

void TestSetoranDocument::goodsSplitByExpiry()
{
    const SetoranGoods g = SetoranGoods::collect(1, SetoranShop::depositDay());
    QStringList sellable, returned;
    for (const SetoranLine &l : g.terjual) {
        sellable << QStringLiteral("%1 %2 held %3 sold %4")
                        .arg(l.kodebarang, l.expired_tanggal.date().toString(Qt::ISODate))
                        .arg(l.stok_lama)
                        .arg(l.jumlah);
    }
    for (const SetoranLine &l : g.retur)
        returned << QStringLiteral("%1 %2 held %3 returned %4")
                        .arg(l.kodebarang, l.expired_tanggal.date().toString(Qt::ISODate))
                        .arg(l.stok_lama)
                        .arg(l.jumlah);
    // The batch expiring on the deposit day is still sellable; the one of the
    // day before comes back whole, as does the emptied one.
    QCOMPARE(sellable, (QStringList{"RT03 2026-03-10 held 2 sold 0", "RT01 2026-03-13 held 10 sold 0"}));
    QCOMPARE(returned, (QStringList{"RT01 2026-03-01 held 0 returned 0", "RT02 2026-03-09 held 4 returned 4"}));
    QCOMPARE(g.terjual.first().namabarang, QStringLiteral("Bolu Pandan"));
}

void TestSetoranDocument::figures_data()
{
    QTest::addColumn<int>("sold");
    QTest::addColumn<Discount>("komisi");
    QTest::addColumn<double>("transport");
    QTest::addColumn<double>("bayar");
    QTest::addColumn<double>("totalJual");
    QTest::addColumn<double>("komisiNominal");
    QTest::addColumn<double>("komisiPersen");
    QTest::addColumn<double>("setoran");
    QTest::addColumn<double>("hutang");
    // 7 x 2.000 sold.
    QTest::newRow("10 % with transport, part paid")
        << 7 << Discount::fromPercent(10, 0) << 600.0 << 10000.0 << 14000.0 << 1400.0 << 10.0 << 12000.0 << 2000.0;
    // Overpaid: 12.000 due less 13.000 paid leaves a debt of -1.000, a credit in the reseller's
    // favour.
    QTest::newRow("overpaid") << 7 << Discount::fromPercent(10, 0) << 600.0 << 13000.0 << 14000.0 << 1400.0 << 10.0
                              << 12000.0 << -1000.0;
    // 700 given as an amount is 5 % of 14.000; with no transport 13.300 is due and is paid in
    // full, so the debt is 0.
    QTest::newRow("commission as an amount") << 7 << Discount::fromAmount(700, 0) << 0.0 << 13300.0 << 14000.0
                                             << 700.0 << 5.0 << 13300.0 << 0.0;
    // With no sales the percent cannot be derived and stays 0; the 600 transport alone makes the
    // deposit -600, and with nothing paid the debt also falls by 600.
    QTest::newRow("nothing sold: percent 0") << 0 << Discount::fromAmount(0, 0) << 600.0 << 0.0 << 0.0 << 0.0 << 0.0
                                             << -600.0 << -600.0;
}

void TestSetoranDocument::figures()
{
    QFETCH(int, sold);
    QFETCH(Discount, komisi);
    QFETCH(double, transport);
    QFETCH(double, bayar);
    SetoranLine l;
    l.hargajual = 2000;
    l.stok_lama = 10;
    l.jumlah = sold;
    // The figures come from the header and lines alone, without the database: sales are price
    // times sold, deposit is sales less commission less transport, debt is deposit less paid;
    // first row: 2.000 x 7 = 14.000, 14.000 - 1.400 - 600 = 12.000, 12.000 - 10.000 = 2.000.
    const SetoranFigures f = SetoranFigures::of(header(bayar, komisi, transport), {l});
    QTEST(f.total_penjualan, "totalJual");
    QTEST(f.komisi.nominal, "komisiNominal");
    QTEST(f.komisi.persen, "komisiPersen");
    QTEST(f.total_setoran, "setoran");
    QTEST(f.hutang_bayar, "hutang");
}

void TestSetoranDocument::saveBooksCashAndReceivable_data()
{
    QTest::addColumn<double>("bayar");
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("receivable");
    // Budi owed 5.000; 12.000 is due.
    QTest::newRow("10.000 paid: 2.000 more owed") << 10000.0 << 10000.0 << 7000.0;
    // Cash rises by exactly what was paid, and the receivable becomes 5.000 plus the debt: 5.000 +
    // 2.000 = 7.000 above, 5.000 - 1.000 = 4.000 here.
    QTest::newRow("13.000 paid: 1.000 less owed") << 13000.0 << 13000.0 << 4000.0;
}

void TestSetoranDocument::saveBooksCashAndReceivable()
{
    QFETCH(double, bayar);
    const SetoranGoods g = usualGoods();
    // Rack stock is read before the save to show a deposit moves only the reseller's batches,
    // never the shop's racks.
    const int racks = SetoranShop::rackStock();
    const QString no = SetoranDocument::save({header(bayar, Discount::fromPercent(10, 0), 600), g.terjual, g.retur});
    QCOMPARE(no, QStringLiteral("RS0000001"));
    QTEST(SetoranShop::saldo(1), "cash");
    QTEST(SetoranShop::receivable(1), "receivable");
    // The header holds the figures computed at save.
    QCOMPARE(scalar("select concat_ws('|', idkaryawan, date(tanggal), total_penjualan*1e0, komisi_persentase*1e0,"
                    " komisi_nominal*1e0, total_setoran*1e0, biaya_transport*1e0, total_bayar*1e0, hutang_bayar*1e0, idkas,"
                    " iduser) from reseller_setoran")
                 .toString(),
             QStringLiteral("1|2026-03-10|14000|10|1400|12000|600|%1|%2|1|1")
                 .arg(bayar)
                 .arg(12000 - bayar));
    // Every sellable line is kept, also those with nothing sold; the expired batches are returned.
    QCOMPARE(scalar("select group_concat(concat(kodebarang, ':', stok_terjual) order by kodebarang)"
                    " from reseller_setoran_detail")
                 .toString(),
             QStringLiteral("RT01:7,RT03:0"));
    // Returns are stored per batch as well, including the RT01 batch with 0 held, each with the
    // returned quantity of its line.
    QCOMPARE(scalar("select group_concat(concat(kodebarang, ':', stok_retur) order by kodebarang)"
                    " from reseller_retur")
                 .toString(),
             QStringLiteral("RT01:0,RT02:4"));
    // Held stock falls by sold plus returned: RT01 10 - 7 = 3, RT02 4 - 4 = 0; RT03 sold nothing
    // and employee 2's batch of RT01 is untouched.
    QCOMPARE(SetoranShop::held(1, "RT01", "2026-03-13"), 3);
    QCOMPARE(SetoranShop::held(1, "RT02", "2026-03-09"), 0);
    QCOMPARE(SetoranShop::held(1, "RT03", "2026-03-10"), 2);
    QCOMPARE(SetoranShop::held(2, "RT01", "2026-03-13"), 5);
    QCOMPARE(SetoranShop::rackStock(), racks);
}

void TestSetoranDocument::documentOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("heldRT01");
    QTest::addColumn<int>("heldRT02");
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("receivable");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<QString>("message");
    // Budi holds RT01 10 and RT02 4, owes 5.000; the cash account is at 0.
    QTest::newRow("save") << "save" << 3 << 0 << 10000.0 << 7000.0 << 1 << 1 << QString();
    // Deleting reverses every booking, so held stock, cash and receivable return to the start, yet
    // the number stays taken and numbers is still 1.
    QTest::newRow("delete") << "save,delete" << 10 << 4 << 0.0 << 5000.0 << 0 << 1 << QString();
    // A second delete of the same number is refused with MsgResellerDocumentGone and changes
    // nothing further.
    QTest::newRow("delete twice") << "save,delete,delete" << 10 << 4 << 0.0 << 5000.0 << 0 << 1 << MsgResellerDocumentGone;
    // With the receivable routine broken the save fails at its last booking; everything before it,
    // the taken number included, is undone, so no number counts as used.
    QTest::newRow("save failing half-way") << "break,save" << 10 << 4 << 0.0 << 5000.0 << 0 << 0
                                           << "routine is broken";
    // A delete failing at the receivable leaves the deposit and all its bookings as the save made
    // them.
    QTest::newRow("delete failing half-way") << "save,break,delete" << 3 << 0 << 10000.0 << 7000.0 << 1 << 1
                                             << "routine is broken";
}

void TestSetoranDocument::documentOperations()
{
    QFETCH(QString, operation);
    const int racks = SetoranShop::rackStock();
    QString no, message;
    // Steps run in order and each failure is caught inside the loop, so later steps still run;
    // message keeps the text of the last failure.
    for (const QString &step : operation.split(QLatin1Char(','))) {
        // A delete that follows a failed save has no returned number, so it falls back to
        // RS0000001, the number a first save would take.
        try {
            if (step == QLatin1String("save"))
                no = saveUsual();
            else if (step == QLatin1String("delete"))
                SetoranDocument::remove(no.isEmpty() ? QStringLiteral("RS0000001") : no);
            else if (step == QLatin1String("break"))
                // The receivable, the last booking of both save and delete.
                breakRoutine("sp_update_piutang_karyawan",
                             "IN p_idkaryawan INT, IN p_jumlah DECIMAL(19,4), IN p_tanda VARCHAR(1)");
        } catch (const ESetoranRefused &e) {
            message = e.text();
        } catch (const EDatabaseError &e) {
            // For the broken routine this carries the MESSAGE_TEXT the procedure signals.
            message = e.message();
        }
    }
    QTEST(message, "message");
    QTEST(SetoranShop::held(1, "RT01", "2026-03-13"), "heldRT01");
    QTEST(SetoranShop::held(1, "RT02", "2026-03-09"), "heldRT02");
    QTEST(SetoranShop::saldo(1), "cash");
    QTEST(SetoranShop::receivable(1), "receivable");
    QTEST(SetoranShop::count("reseller_setoran"), "stored");
    QTEST(SetoranShop::depositsNumbered(), "numbers");
    QFETCH(int, stored);
    // Each stored deposit has two sold lines (RT01, RT03) and two returned lines (RT01 of the 1st,
    // RT02), so either table holds 0 or 2 rows.
    QCOMPARE(SetoranShop::count("reseller_setoran_detail"), stored * 2);
    QCOMPARE(SetoranShop::count("reseller_retur"), stored * 2);
    QCOMPARE(SetoranShop::held(1, "RT03", "2026-03-10"), 2);
    QCOMPARE(SetoranShop::held(2, "RT01", "2026-03-13"), 5);
    QCOMPARE(SetoranShop::rackStock(), racks);
}

void TestSetoranDocument::depositWithoutLinesMovesOnlyMoney()
{
    // With no lines the header still books money: 3.000 paid with nothing due is a debt of -3.000,
    // so cash is 3.000 and the receivable 5.000 - 3.000 = 2.000.
    const QString no = SetoranDocument::save({header(3000), {}, {}});
    QCOMPARE(no, QStringLiteral("RS0000001"));
    QCOMPARE(SetoranShop::saldo(1), 3000.0);
    QCOMPARE(SetoranShop::receivable(1), 2000.0);
    QCOMPARE(SetoranShop::held(1, "RT01", "2026-03-13"), 10);
    QCOMPARE(SetoranShop::count("reseller_setoran_detail"), 0);
}

void TestSetoranDocument::batchBelowZeroFromOldDataDoesNotBlock()
{
    // Stock an earlier program left below zero, sellable and expired.
    exec("INSERT INTO reseller_stok (idkaryawan, kodebarang, expired_tanggal, hargajual, stok) VALUES"
         " (1, 'RT02', '2026-03-20', 15000, -2), (1, 'RT03', '2026-03-01', 25000, -1)");
    // Collecting lists the below-zero batches with nothing to settle, so the save goes through and
    // leaves both at their negative stock.
    const SetoranGoods g = usualGoods();
    const QString no = SetoranDocument::save({header(14000), g.terjual, g.retur});
    QVERIFY(!no.isEmpty());
    QCOMPARE(SetoranShop::held(1, "RT02", "2026-03-20"), -2);
    QCOMPARE(SetoranShop::held(1, "RT03", "2026-03-01"), -1);
    QCOMPARE(SetoranShop::held(1, "RT01", "2026-03-13"), 3);
}

void TestSetoranDocument::quantitiesWithinHeld_data()
{
    QTest::addColumn<int>("sold");
    QTest::addColumn<int>("returned");
    QTest::addColumn<bool>("stored");
    QTest::newRow("all held sold") << 10 << 4 << true;
    QTest::newRow("one more sold") << 11 << 4 << false;
    QTest::newRow("one more returned") << 0 << 5 << false;
    QTest::newRow("sold below 0") << -1 << 4 << false;
    QTest::newRow("returned below 0") << 0 << -1 << false;
}

void TestSetoranDocument::quantitiesWithinHeld()
{
    QFETCH(int, sold);
    QFETCH(int, returned);
    QFETCH(bool, stored);
    SetoranGoods g = SetoranGoods::collect(1, SetoranShop::depositDay());
    settle(g.terjual, QStringLiteral("RT01"), QDate(2026, 3, 13), sold);
    settle(g.retur, QStringLiteral("RT02"), QDate(2026, 3, 9), returned);
    // header(0) pays nothing, so only the quantities decide whether the deposit is accepted.
    const SetoranDraft draft{header(0), g.terjual, g.retur};
    // refusal() gives the reason before anything is sent; an empty text means the draft may be
    // saved, and the save must agree with it in every row.
    QCOMPARE(draft.refusal().isEmpty(), stored);
    try {
        SetoranDocument::save(draft);
        QVERIFY(stored);
    } catch (const ESetoranRefused &e) {
        QVERIFY2(!stored, qPrintable(e.text()));
    }
    // A refused save takes no number and leaves both batches as they were.
    QCOMPARE(SetoranShop::depositsNumbered(), stored ? 1 : 0);
    QCOMPARE(SetoranShop::held(1, "RT01", "2026-03-13"), stored ? 10 - sold : 10);
    QCOMPARE(SetoranShop::held(1, "RT02", "2026-03-09"), stored ? 4 - returned : 4);
}

// A batch sold after its expiry, or one batch settled twice, is refused with
// a text that names it.
void TestSetoranDocument::batchesADepositRefuses_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("expired batch sold") << "sell expired"
                                        << "Produk yang sudah expired hanya dapat diretur!\nRT02 (Exp. 09-03-2026)";
    QTest::newRow("one batch twice") << "twice" << "Duplication of Data\nRT03 (Exp. 10-03-2026)";
}

void TestSetoranDocument::batchesADepositRefuses()
{
    QFETCH(QString, change);
    SetoranGoods g = usualGoods();
    if (change == QLatin1String("sell expired")) {
        // Takes RT02, the last returned line, which expired the day before the deposit, and offers
        // 1 of it for sale.
        SetoranLine expired = g.retur.last(); // RT02, expired the day before the deposit
        expired.jumlah = 1;
        g.terjual << expired;
    } else {
        // Appends a copy of the first sellable line, RT03 of the 10th, so one batch is settled
        // twice.
        g.terjual << g.terjual.first();
    }
    // The expected refusal names the batch with its expiry written as day-month-year.
    QTEST(refusalText<ESetoranRefused>([&] { SetoranDocument::save({header(0), g.terjual, g.retur}); }), "refusal");
    QCOMPARE(SetoranShop::depositsNumbered(), 0);
}

void TestSetoranDocument::concurrentDepositIsSeenUnderLock()
{
    // Both workstations collected Budi's 10 of RT01; the other one saves 5 sold first.
    SetoranGoods mine = SetoranGoods::collect(1, SetoranShop::depositDay());
    // Two copies of one collection stand for two workstations that both read 10 held before either
    // saved.
    SetoranGoods theirs = mine;
    settle(theirs.terjual, QStringLiteral("RT01"), QDate(2026, 3, 13), 5);
    // Their returns are cleared so RT02's 4 stay for the second save; the conflict is only on
    // RT01.
    theirs.retur.clear();
    SetoranDocument::save({header(10000), theirs.terjual, theirs.retur});

    settle(mine.terjual, QStringLiteral("RT01"), QDate(2026, 3, 13), 7);
    try {
        // This save asks 7 of a batch now holding 5; the held stock is checked again inside the
        // save, which throws EResellerStockShortage naming the batch and the 5 it now holds.
        SetoranDocument::save({header(14000), mine.terjual, mine.retur});
        QFAIL("the deposit went through");
    } catch (const EResellerStockShortage &e) {
        QCOMPARE(e.kode(), QStringLiteral("RT01"));
        QCOMPARE(e.expired().date(), QDate(2026, 3, 13));
        QCOMPARE(e.held(), 5);
        QCOMPARE(e.text(), QStringLiteral("Jumlah terjual dan retur tidak boleh melebihi Stok Reseller!\n"
                                          "RT01 (Exp. 13-03-2026): Stok 5"));
    }
    // The refused save is undone whole: RT01 keeps 5, RT02's return is not booked and the cash
    // holds only the first 10.000.
    QCOMPARE(SetoranShop::held(1, "RT01", "2026-03-13"), 5);
    QCOMPARE(SetoranShop::held(1, "RT02", "2026-03-09"), 4);
    QCOMPARE(SetoranShop::saldo(1), 10000.0);
    QCOMPARE(SetoranShop::count("reseller_setoran"), 1);
    // The refused deposit's number went back with its transaction.
    QCOMPARE(SetoranShop::depositsNumbered(), 1);
}

// A product whose code reads like a format placeholder, through the whole
// consignment: handed to Budi, refused above the rack's stock, partly sold on
// a deposit, and both documents deleted again.
void TestSetoranDocument::placeholderCodesGoOutAndAreSettled()
{
    QFETCH(QString, kode);
    const QDate expiry(2026, 3, 13);
    const QString expiryText = expiry.toString(Qt::ISODate);
    // Rack 1 holds 10 of the product; handing out 6 leaves 4 there and 6 held by employee 1.
    SetoranShop::addProduct(kode, 1, 10);
    GoodsOutLine out;
    out.kodebarang = kode;
    out.idrak = 1;
    out.jumlah = 6;
    out.hargajual = 2000;
    // The expiry is given both as days from the deposit day, 3 here, and as the date itself.
    out.expiredJumlahHari = int(SetoranShop::depositDay().daysTo(expiry));
    out.expiredTanggal = expiry;
    const GoodsOutHeader taken{SetoranShop::depositDay(), 1, 1};
    const QString nota = GoodsOutDocument::save(taken, {out});
    QCOMPARE(SetoranShop::stock(kode, 1), 4);
    QCOMPARE(SetoranShop::held(1, kode, expiryText), 6);

    // 5 more exceeds the 4 left on the rack; the refusal carries the code and the 4 available, and
    // the rack stays at 4.
    out.jumlah = 5;
    try {
        GoodsOutDocument::save(taken, {out});
        QFAIL("a note above the rack's stock was stored");
    } catch (const EStockShortage &e) {
        QCOMPARE(e.kode(), kode);
        QCOMPARE(e.available(), 4);
    }
    QCOMPARE(SetoranShop::stock(kode, 1), 4);
    out.jumlah = 0;
    try {
        GoodsOutDocument::save(taken, {out});
        QFAIL("a line of quantity 0 was stored");
    } catch (const EResellerRefused &e) {
        // The refusal text must show the code as given, whatever characters it contains.
        QVERIFY2(e.text().contains(kode), qPrintable(e.text()));
    }

    SetoranGoods g = SetoranGoods::collect(1, SetoranShop::depositDay());
    settle(g.terjual, kode, expiry, 4);
    // 4 sold at 2.000 is 8.000 with no commission or transport, all of it paid, so the debt is 0
    // and the receivable stays 5.000.
    const QString deposit = SetoranDocument::save({header(8000), g.terjual, g.retur});
    QCOMPARE(SetoranShop::held(1, kode, expiryText), 2);
    QCOMPARE(SetoranShop::saldo(1), 8000.0);
    QCOMPARE(SetoranShop::receivable(1), 5000.0);
    // A goods-out note whose batch a deposit has settled cannot be removed; the deposit has to be
    // deleted first, as the next steps do.
    QVERIFY_THROWS_EXCEPTION(EGoodsOutSettled, GoodsOutDocument::remove(nota));

    SetoranDocument::remove(deposit);
    QCOMPARE(SetoranShop::held(1, kode, expiryText), 6);
    GoodsOutDocument::remove(nota);
    // Deleting the note returns its 6 to the rack: 4 + 6 = 10, and nothing is held any more.
    QCOMPARE(SetoranShop::stock(kode, 1), 10);
    QCOMPARE(SetoranShop::held(1, kode, expiryText), 0);
    QCOMPARE(SetoranShop::saldo(1), 0.0);
}

// Four workstations settle Budi's batches and delete deposits, often the same
// one at the same moment: a batch never goes below zero, each deposit is
// reversed at most once, and stock, cash and receivable always equal what the
// stored deposits say.
void TestSetoranDocument::workstationsSettleAndDeleteAtOnce()
{
    // Every third round (r % 3 == 2) is a delete and the others are saves, so each station tries
    // 20 saves and 10 deletes.
    constexpr int stations = 4, rounds = 30;
    // 60 held while each save asks 1 to 6, up to 480 over 80 saves, so the batch must run out and
    // shortage refusals must occur.
    exec("UPDATE reseller_stok SET stok = 60 WHERE idkaryawan = 1 AND kodebarang = 'RT01' AND expired_tanggal = '2026-03-13'");
    const SetoranGoods held = SetoranGoods::collect(1, SetoranShop::depositDay());
    const QString database = shop.databaseName();
    QMutex mutex;
    // Numbers saved and not yet deleted, shared by all stations and touched only under the mutex;
    // the database calls themselves run outside it so they can overlap.
    QStringList stored;
    struct Outcome {
        int saved = 0, deleted = 0, gone = 0, short_ = 0;
        QStringList errors;
    };
    QVector<Outcome> outcomes(stations);
    onWorkstations(stations, database, [&](int t) {
        Outcome &out = outcomes[t];
        // Seeds are fixed per station, so each station's choices repeat between runs although the
        // interleaving does not.
        QRandomGenerator random(3000 + t);
        for (int r = 0; r < rounds; ++r) {
            try {
                if (r % 3 == 2) {
                    QString no;
                    {
                        QMutexLocker lock(&mutex);
                        // The number is picked under the lock but deleted after it is released, so
                        // two stations can pick the same one; the slower gets
                        // MsgResellerDocumentGone and counts it as gone.
                        if (!stored.isEmpty())
                            no = stored.at(random.bounded(stored.size()));
                    }
                    // Nothing stored yet: the round is skipped.
                    if (no.isEmpty())
                        continue;
                    SetoranDocument::remove(no);
                    ++out.deleted;
                    QMutexLocker lock(&mutex);
                    stored.removeAll(no);
                } else {
                    // Every station believes the batch as collected at the start.
                    SetoranGoods g = held;
                    for (SetoranLine &l : g.terjual)
                        l.jumlah = l.kodebarang == QLatin1String("RT01") ? 1 + random.bounded(6) : 0;
                    // Returns are cleared because the first return would empty RT02 and every
                    // later one would be refused.
                    g.retur.clear();
                    // Paid amounts are 0 to 19.000 in steps of 1.000.
                    const QString no = SetoranDocument::save({header(1000 * random.bounded(20)), g.terjual, {}});
                    ++out.saved;
                    QMutexLocker lock(&mutex);
                    stored << no;
                }
            } catch (const EResellerStockShortage &) {
                ++out.short_;
            } catch (const ESetoranRefused &e) {
                if (e.text() == MsgResellerDocumentGone)
                    ++out.gone;
                else
                    out.errors << e.text();
            } catch (const std::exception &e) {
                // Any other failure is kept and fails the test after all stations finish.
                out.errors << exceptionText(e);
            }
        }
    });
    int saved = 0, deleted = 0, gone = 0, short_ = 0;
    for (const Outcome &o : outcomes) {
        QVERIFY2(o.errors.isEmpty(), qPrintable(o.errors.join('\n')));
        saved += o.saved;
        deleted += o.deleted;
        gone += o.gone;
        short_ += o.short_;
    }
    qInfo("%d deposits saved, %d deleted, %d already gone, %d refused for stock", saved, deleted, gone, short_);
    QVERIFY(short_ > 0); // the batch ran out: the lock was put to work
    // Each successful save less each successful delete is what must remain stored.
    QCOMPARE(SetoranShop::count("reseller_setoran"), saved - deleted);
    const int sold = scalar("select ifnull(sum(stok_terjual), 0) from reseller_setoran_detail where kodebarang = 'RT01'").toInt();
    // Held stock equals 60 less what the remaining deposits still sell, which holds only if every
    // deleted deposit gave its quantity back exactly once.
    QCOMPARE(SetoranShop::held(1, "RT01", "2026-03-13"), 60 - sold);
    QVERIFY(SetoranShop::held(1, "RT01", "2026-03-13") >= 0);
    // Cash equals what the remaining deposits paid and the receivable 5.000 plus their debts, so
    // each reversal undid exactly its own bookings.
    QCOMPARE(SetoranShop::saldo(1), scalar("select ifnull(sum(total_bayar), 0) from reseller_setoran").toDouble());
    QCOMPARE(SetoranShop::receivable(1),
             5000 + scalar("select ifnull(sum(hutang_bayar), 0) from reseller_setoran").toDouble());
}

void TestSetoranDocument::amountsBelowZeroAreRefused_data()
{
    QTest::addColumn<SetoranHeader>("h");
    QTest::addColumn<QString>("message");
    QTest::newRow("transport") << header(0, Discount(), -1) << "Biaya Transport tidak boleh kurang dari 0!";
    QTest::newRow("paid") << header(-1) << "Total Bayar tidak boleh kurang dari 0!";
    QTest::newRow("commission %") << header(0, Discount::fromPercent(-1, 0)) << "Komisi tidak boleh kurang dari 0!";
    QTest::newRow("commission Rp") << header(0, Discount::fromAmount(-1, 0)) << "Komisi tidak boleh kurang dari 0!";
    // The usual goods sell 14.000, so 14.001 is just above the sales.
    QTest::newRow("commission above the sales") << header(0, Discount::fromAmount(14001, 0))
                                                 << "Komisi tidak boleh melebihi Total Penjualan!";
    SetoranHeader noCash = header(0);
    noCash.idkas = 0;
    // A cash account id of 0 counts as none chosen.
    QTest::newRow("no cash account") << noCash << "Alokasi Kas must be filled.";
}

void TestSetoranDocument::amountsBelowZeroAreRefused()
{
    QFETCH(SetoranHeader, h);
    const SetoranGoods g = usualGoods();
    const SetoranDraft draft{h, g.terjual, g.retur};
    // The draft gives the reason before anything is sent; the save refuses in the same words.
    QTEST(draft.refusal(), "message");
    try {
        SetoranDocument::save(draft);
        QFAIL("stored");
    } catch (const ESetoranRefused &e) {
        QTEST(e.text(), "message");
    }
    // The refusal comes before anything is written: no number taken, no header stored.
    QCOMPARE(SetoranShop::depositsNumbered(), 0);
    QCOMPARE(SetoranShop::count("reseller_setoran"), 0);
}

void TestSetoranDocument::noteDataset()
{
    const QString no = saveUsual();
    const ReportData data = ReportData::fromSql(SetoranDocument::noteSql(no));
    for (const char *column : {"nonotasetoran", "idkaryawan", "tanggal", "total_penjualan", "komisi_persentase",
                               "komisi_nominal", "total_setoran", "biaya_transport", "total_bayar", "hutang_bayar",
                               "idkas", "iduser", "uname", "karyawan", "kas", "kodebarang", "expired_tanggal",
                               "hargajual", "stok_terjual", "namabarang", "jenis", "subtotal"})
        QVERIFY2(data.columns().contains(QLatin1String(column)), column);
    QStringList rows;
    for (int i = 0; i < data.rowCount(); ++i)
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(data.value(i, QStringLiteral("jenis")).toString(), data.value(i, QStringLiteral("kodebarang")).toString(),
                         data.value(i, QStringLiteral("stok_terjual")).toString())
                    .arg(data.value(i, QStringLiteral("subtotal")).toDouble());
    // Sold lines come before returned ones, each with price times quantity as subtotal: RT01 7 x
    // 2.000 = 14.000, RT02 4 x 15.000 = 60.000.
    QCOMPARE(rows, (QStringList{"terjual RT01 7 14000", "terjual RT03 0 0", "retur RT01 0 0", "retur RT02 4 60000"}));
    // The employee's and cash account's names are joined onto the rows; row 0 is enough to check
    // them.
    QCOMPARE(data.value(0, QStringLiteral("karyawan")).toString(), QStringLiteral("Budi"));
    QCOMPARE(data.value(0, QStringLiteral("kas")).toString(), QStringLiteral("Kas Toko"));
}

KANDIRA_DOCUMENT_TEST_MAIN(TestSetoranDocument)
#include "tst_setoran_document.moc"

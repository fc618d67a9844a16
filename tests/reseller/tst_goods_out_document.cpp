// The goods-out note without its windows: what a save stores and moves,
// the stock checks, the refusals, and save / delete / delete twice / delete
// of settled goods / a failure half-way, all read back from the database.

#include "GoodsOutDocument.h"
#include "ResellerFixture.h"

#include "ReportData.h"

#include <QMutex>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Tests the goods-out note through GoodsOutDocument and GoodsOutDraft without any window: a save
// stores header and lines, draws a number, takes the quantities off the racks and adds them to the
// employee's batches, and remove gives them back. Each slot runs on a freshly started
// ResellerShop, and every line is dated from the fixed take day Today, so expiry dates in the
// expected texts never move. The operations table compares the four counts gathered by figures()
// in one step. The last test runs four workstations at once and checks that racks, reseller stock
// and stored lines still agree.
const QDate Today(2026, 3, 10);

// The expiry is always Today plus hari days, with the day count kept beside it: the default 3
// gives 13-03-2026, and -1 gives 09-03-2026, a day before the take date. The stok field is left
// unset here; only draftChecksALineOnce fills it in.
GoodsOutLine line(const QString &kode, int idrak, int jumlah, double harga, int hari = 3,
                  const Discount &d = Discount())
{
    GoodsOutLine l;
    l.kodebarang = kode;
    l.idrak = idrak;
    l.jumlah = jumlah;
    l.hargajual = harga;
    l.discount = d;
    l.expiredJumlahHari = hari;
    l.expiredTanggal = Today.addDays(hari);
    return l;
}

// header(0) leaves the note without an employee, which the refusal table uses for its "Nama
// Karyawan" row.
GoodsOutHeader header(int idkaryawan = 1)
{
    GoodsOutHeader h;
    h.tanggal = Today;
    h.idkaryawan = idkaryawan;
    h.iduser = 1;
    return h;
}

// What the operations below change: rack A's RT01, Budi's RT01, stored notes.
struct Figures {
    int rack = 0;
    int held = 0;
    int notes = 0;
    int lines = 0;
    bool operator==(const Figures &o) const
    {
        return rack == o.rack && held == o.held && notes == o.notes && lines == o.lines;
    }
};

// Counts rack A's RT01, then all of Budi's RT01 across every batch, then the reseller and
// reseller_detail rows.
Figures figures()
{
    return Figures{ResellerShop::stock("RT01", 1), ResellerShop::held(1, "RT01"), ResellerShop::count("reseller"),
                   ResellerShop::count("reseller_detail")};
}

// QCOMPARE finds this overload for Figures, so a failing comparison prints the four numbers
// instead of raw bytes.
char *toString(const Figures &f)
{
    return QTest::toString(QStringLiteral("rack %1, held %2, notes %3, lines %4")
                               .arg(f.rack).arg(f.held).arg(f.notes).arg(f.lines));
}

} // namespace

// These declarations let the types serve as columns in the _data tables and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Kandira::GoodsOutHeader)
Q_DECLARE_METATYPE(QVector<Kandira::GoodsOutLine>)
Q_DECLARE_METATYPE(Figures)
Q_DECLARE_METATYPE(Kandira::GoodsOutLine)
Q_DECLARE_METATYPE(Kandira::GoodsOutLineProblem)

class TestGoodsOutDocument : public QObject {
    Q_OBJECT
    ResellerShop shop;

private slots:
    void init() { shop.start(); }
    void cleanup() { shop.finish(); }

    void saveStoresTheWholeNote();
    void workedExampleDiscount();
    void batchesOfOneRackAgainstItsStock_data();
    void batchesOfOneRackAgainstItsStock();
    void draftChecksALineOnce_data();
    void draftChecksALineOnce();
    void valuesNoNoteMayStoreAreRefused_data();
    void valuesNoNoteMayStoreAreRefused();
    void operations_data();
    void operations();
    void noteRowsCarryTheirColumns();
    void workstationsSaveAndDeleteAtOnce();
};

void TestGoodsOutDocument::saveStoresTheWholeNote()
{
    // Four lines: RT01 from rack A expiring in 3 days at 10 % off, RT01 from rack A in 5 days,
    // RT01 from rack B in 3 days, and RT02 from rack A in 2 days.
    const QString no = GoodsOutDocument::save(
        header(), {line("RT01", 1, 5, 10000, 3, Discount::fromPercent(10, 10000)), line("RT01", 1, 3, 10000, 5),
                   line("RT01", 2, 2, 10000, 3), line("RT02", 1, 4, 15000, 2)});
    QCOMPARE(no, QStringLiteral("RE0000001"));
    // Worked total: 5 x 9.000 + 3 x 10.000 + 2 x 10.000 + 4 x 15.000 = 45.000 + 30.000 + 20.000 +
    // 60.000 = 155.000.
    QCOMPARE(scalar("select total from reseller").toDouble(), 5 * 9000.0 + 3 * 10000 + 2 * 10000 + 4 * 15000);
    QCOMPARE(scalar("select date(tanggal) from reseller").toDate(), Today);
    QCOMPARE(scalar("select idkaryawan from reseller").toInt(), 1);
    QCOMPARE(scalar("select iduser from reseller").toInt(), 1);
    QCOMPARE(ResellerShop::count("reseller_detail"), 4);
    // 10 % of the 10.000 price is 1.000 a unit, and both figures are stored on the line.
    QCOMPARE(scalar("select concat(cast(diskonitem_persentase as signed), '/', cast(diskonitem_nominal as signed), '/', expired_jumlahhari)"
                    " from reseller_detail where idrak = 1 and kodebarang = 'RT01' and expired_jumlahhari = 3")
                 .toString(),
             QStringLiteral("10/1000/3"));
    // Out of the racks...
    QCOMPARE(ResellerShop::stock("RT01", 1), 42);
    // Rack A loses 5 + 3 of its 50 RT01, leaving 42; rack B loses 2 of its 20, leaving 18.
    QCOMPARE(ResellerShop::stock("RT01", 2), 18);
    QCOMPARE(ResellerShop::stock("RT02", 1), 0);
    // ... into Budi's batches (product, expiry, price); both racks' RT01
    // expiring on the same day at the same price are one batch.
    QCOMPARE(ResellerShop::heldBatch(1, "RT01", Today.addDays(3), 10000), 7);
    QCOMPARE(ResellerShop::heldBatch(1, "RT01", Today.addDays(5), 10000), 3);
    QCOMPARE(ResellerShop::heldBatch(1, "RT02", Today.addDays(2), 15000), 4);
    QCOMPARE(ResellerShop::held(2, "RT01"), 0);
    QCOMPARE(GoodsOutDocument::newestNumber(), no);
}

// fromPercent turns 10 % of 5.000 into a nominal of 500. The subtotal is then 3 x (5.000 - 500) =
// 13.500, and total() adds up such subtotals.
void TestGoodsOutDocument::workedExampleDiscount()
{
    // 10 % on 5.000 is 500 a unit; 3 units make 13.500.
    const GoodsOutLine l = line("RT01", 1, 3, 5000, 3, Discount::fromPercent(10, 5000));
    QCOMPARE(l.discount.nominal, 500.0);
    QCOMPARE(l.subtotal(), 13500.0);
    QCOMPARE(GoodsOutDocument::total({l}), 13500.0);
    // 250 of 1.000 is 25 %.
    QCOMPARE(Discount::fromAmount(250, 1000).persen, 25.0);
    // No price: no percentage to speak of.
    QCOMPARE(Discount::fromAmount(250, 0).persen, 0.0);
}

// Each row states whether the note is stored and how many RT02 remain on rack A afterwards.
void TestGoodsOutDocument::batchesOfOneRackAgainstItsStock_data()
{
    QTest::addColumn<QVector<GoodsOutLine>>("lines");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("left");
    // RT02 lies 4 on rack A.
    QTest::newRow("equal to the stock") << QVector<GoodsOutLine>{line("RT02", 1, 4, 15000)} << true << 0;
    QTest::newRow("one more") << QVector<GoodsOutLine>{line("RT02", 1, 5, 15000)} << false << 4;
    QTest::newRow("two batches within") << QVector<GoodsOutLine>{line("RT02", 1, 2, 15000, 1), line("RT02", 1, 2, 15000, 2)}
                                        << true << 0;
    // Each line alone fits the 4 on rack A, but together 3 + 2 = 5 do not. The whole note is
    // refused, because stock is checked per rack over all of its batches.
    QTest::newRow("two batches, each within, together over")
        << QVector<GoodsOutLine>{line("RT02", 1, 3, 15000, 1), line("RT02", 1, 2, 15000, 2)} << false << 4;
    // Rack B holds no RT02, so even one unit is a shortage.
    QTest::newRow("a rack it never lay on") << QVector<GoodsOutLine>{line("RT02", 2, 1, 15000)} << false << 4;
}

void TestGoodsOutDocument::batchesOfOneRackAgainstItsStock()
{
    QFETCH(QVector<GoodsOutLine>, lines);
    QFETCH(bool, stored);
    QFETCH(int, left);
    // A stored row must not throw, and a refused row must throw EStockShortage naming RT02; any
    // other exception escapes and fails the test.
    try {
        GoodsOutDocument::save(header(), lines);
        QVERIFY(stored);
    } catch (const EStockShortage &e) {
        QVERIFY(!stored);
        QCOMPARE(e.kode(), QStringLiteral("RT02"));
    }
    QCOMPARE(ResellerShop::stock("RT02", 1), left);
    QCOMPARE(ResellerShop::count("reseller"), stored ? 1 : 0);
    // A stored note moves all 4 units, so Budi holds 4 - left: 4 when stored and 0 when refused.
    QCOMPARE(ResellerShop::held(1, "RT02"), 4 - left);
    // A refused note draws no number.
    QCOMPARE(scalar("select nomor from nomor_dokumen where kunci = 'reseller'").toInt(), stored ? 1 : 0);
}

// Each row is checked against a draft that already holds one line of 3 RT01 from rack 1 expiring
// in 3 days, with the rack's stock given as 10.
void TestGoodsOutDocument::draftChecksALineOnce_data()
{
    QTest::addColumn<GoodsOutLine>("line");
    QTest::addColumn<GoodsOutLineProblem>("problem");
    // The draft holds 3 of RT01 from rack 1 expiring in 3 days; the rack holds 10.
    QTest::newRow("another batch within the stock") << line("RT01", 1, 7, 10000, 5) << GoodsOutLineProblem::None;
    // Another rack has its own stock, so the drafted 3 do not count against this line's 10.
    QTest::newRow("another rack") << line("RT01", 2, 10, 10000, 3) << GoodsOutLineProblem::None;
    QTest::newRow("no quantity") << line("RT01", 1, 0, 10000, 5) << GoodsOutLineProblem::NoQuantity;
    QTest::newRow("no price") << line("RT01", 1, 1, 0, 5) << GoodsOutLineProblem::NoPrice;
    // 3 + 8 = 11 is over the rack's 10.
    QTest::newRow("batches of the rack above its stock") << line("RT01", 1, 8, 10000, 5) << GoodsOutLineProblem::OverStock;
    QTest::newRow("101 %") << line("RT01", 1, 1, 10000, 5, Discount::fromPercent(101, 10000))
                           << GoodsOutLineProblem::DiscountOverPercent;
    QTest::newRow("above the price") << line("RT01", 1, 1, 10000, 5, Discount::fromAmount(10001, 10000))
                                     << GoodsOutLineProblem::DiscountOverPrice;
    QTest::newRow("expired before the take date") << line("RT01", 1, 1, 10000, -1)
                                                  << GoodsOutLineProblem::ExpiredBeforeTakeDate;
    // Same product, rack, expiry and price as the first line: the quantity alone does not make it
    // a new batch.
    QTest::newRow("the same batch again") << line("RT01", 1, 1, 10000, 3) << GoodsOutLineProblem::Duplicate;
}

void TestGoodsOutDocument::draftChecksALineOnce()
{
    QFETCH(GoodsOutLine, line);
    QFETCH(GoodsOutLineProblem, problem);
    GoodsOutDraft draft;
    draft.header = header();
    // The qualifier is needed because the fetched variable named line hides the helper function.
    GoodsOutLine first = ::line("RT01", 1, 3, 10000, 3);
    // The draft does not read the database; it checks each line against the stock carried in the
    // line's stok field.
    first.stok = 10;
    QCOMPARE(draft.checkLine(first), GoodsOutLineProblem::None);
    draft.insertLine(first);
    line.stok = 10;
    QCOMPARE(draft.checkLine(line), problem);
    // Only an accepted line is inserted, and the total is then the sum of both subtotals.
    if (problem == GoodsOutLineProblem::None) {
        draft.insertLine(line);
        QCOMPARE(draft.total(), first.subtotal() + line.subtotal());
    }
}

void TestGoodsOutDocument::valuesNoNoteMayStoreAreRefused_data()
{
    QTest::addColumn<GoodsOutHeader>("h");
    QTest::addColumn<QVector<GoodsOutLine>>("lines");
    QTest::addColumn<QString>("refusal"); // worded for the user, naming the line
    const QVector<GoodsOutLine> one{line("RT01", 1, 1, 10000)};
    // Lines are named by code and expiry date in dd-MM-yyyy; the default 3 days after Today gives
    // 13-03-2026.
    const QString batch = QStringLiteral("\nRT01 (Exp. 13-03-2026)");
    const QString discount = QStringLiteral("Diskon tidak boleh kurang dari 0 atau melebihi Harga!") + batch;
    // Once a line carries a name and a rack, the refusal names it as "code - name (rack, Exp.
    // date)".
    GoodsOutLine named = line("RT01", 1, 1, 10000, -1);
    named.namabarang = QStringLiteral("Roti Tawar");
    named.rak = QStringLiteral("Rak A");
    QTest::newRow("no lines") << header() << QVector<GoodsOutLine>() << "Detail transaksi must be filled.";
    QTest::newRow("no employee") << header(0) << one << "Nama Karyawan must be filled.";
    QTest::newRow("quantity 0") << header() << QVector<GoodsOutLine>{line("RT01", 1, 0, 10000)}
                                << "Jumlah must be filled." + batch;
    QTest::newRow("quantity below 0") << header() << QVector<GoodsOutLine>{line("RT01", 1, -2, 10000)}
                                      << "Jumlah must be filled." + batch;
    QTest::newRow("negative price") << header() << QVector<GoodsOutLine>{line("RT01", 1, 1, -1)}
                                    << "Harga Jual tidak boleh kurang dari 0!" + batch;
    QTest::newRow("discount over the price")
        << header() << QVector<GoodsOutLine>{line("RT01", 1, 1, 10000, 3, Discount::fromAmount(10001, 10000))}
        << discount;
    // A negative discount gets the same text as a discount above the price.
    QTest::newRow("negative discount")
        << header() << QVector<GoodsOutLine>{line("RT01", 1, 1, 10000, 3, Discount::fromPercent(-5, 10000))}
        << discount;
    QTest::newRow("expired before the take date") << header() << QVector<GoodsOutLine>{line("RT01", 1, 1, 10000, -1)}
                                                  << "Expired Date tidak boleh sebelum Tanggal Ambil!\nRT01 (Exp. 09-03-2026)";
    QTest::newRow("expired, named as the window shows it")
        << header() << QVector<GoodsOutLine>{line("RT01", 1, 1, 10000), named}
        << "Expired Date tidak boleh sebelum Tanggal Ambil!\nRT01 - Roti Tawar (Rak A, Exp. 09-03-2026)";
    // Two lines of one batch are a duplicate even though their quantities differ.
    QTest::newRow("one batch twice") << header()
                                     << QVector<GoodsOutLine>{line("RT01", 1, 1, 10000), line("RT01", 1, 2, 10000)}
                                     << "Duplication of Data" + batch;
}

void TestGoodsOutDocument::valuesNoNoteMayStoreAreRefused()
{
    QFETCH(GoodsOutHeader, h);
    QFETCH(QVector<GoodsOutLine>, lines);
    // refusalText runs the save and returns the text of the EResellerRefused it throws, and QTEST
    // compares that with the "refusal" column.
    QTEST(refusalText<EResellerRefused>([&] { GoodsOutDocument::save(h, lines); }), "refusal");
    QCOMPARE(ResellerShop::count("reseller"), 0);
    // The 50 RT01 on rack A are untouched, and the note counter stays at 0.
    QCOMPARE(ResellerShop::stock("RT01", 1), 50);
    QCOMPARE(scalar("select nomor from nomor_dokumen where kunci = 'reseller'").toInt(), 0);
}

// One table over the operations on a note of 10 RT01 from rack A for Budi:
// what rack, reseller stock and stored notes show afterwards, and the
// refusal the user reads.
void TestGoodsOutDocument::operations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Figures>("expected");
    QTest::addColumn<QString>("refusal");
    // Saving 10 from the 50 on rack A leaves 40 on the rack and gives Budi 10 in one note with one
    // line.
    QTest::newRow("save") << "save" << Figures{40, 10, 1, 1} << QString();
    QTest::newRow("delete") << "delete" << Figures{50, 0, 0, 0} << QString();
    // The first delete succeeds; the second finds no note and throws the same message as a delete
    // with no note chosen.
    QTest::newRow("delete twice") << "delete twice" << Figures{50, 0, 0, 0} << MsgResellerDocumentGone;
    QTest::newRow("delete with no note chosen") << "delete unchosen" << Figures{40, 10, 1, 1} << MsgResellerDocumentGone;
    // Settling 3 sold and 1 returned takes 4 off Budi's batch, leaving 6 of 10. The note cannot be
    // given back in full, so the delete is refused and nothing moves.
    QTest::newRow("delete, 4 sold")
        << "delete settled" << Figures{40, 6, 1, 1}
        << QStringLiteral("Nota ini tidak dapat dihapus: barangnya sudah disetor.\n"
                          "RT01 - Roti Tawar (Exp. 13-03-2026): reseller masih memegang 6 dari 10 pada nota ini.");
    // The two notes take 15 from rack A, leaving 35, and 4 sold leaves Budi 11. Giving back this
    // note's 10 returns the rack to 45 and leaves Budi 1, with the second note's single line still
    // stored.
    QTest::newRow("delete, another note of the batch covers it")
        << "delete covered" << Figures{45, 1, 1, 1} << QString();
    // The trigger's failure undoes the number, the header and every stock move, so the figures are
    // as before the save.
    QTest::newRow("save fails half-way") << "save fails" << Figures{50, 0, 0, 0} << QStringLiteral("rack is being counted");
    // The failure undoes the stock already given back, so the figures stay as they were after the
    // save.
    QTest::newRow("delete fails half-way")
        << "delete fails" << Figures{40, 10, 1, 1} << QStringLiteral("note is being audited");
}

void TestGoodsOutDocument::operations()
{
    QFETCH(QString, operation);
    QFETCH(Figures, expected);
    QFETCH(QString, refusal);

    const QVector<GoodsOutLine> ten{line("RT01", 1, 10, 10000)};
    // The trigger is created before the save so that save's line insert fails.
    if (operation == "save fails")
        // The lines fail after the number and the header have gone in.
        exec("CREATE TRIGGER kandira_test_fail BEFORE INSERT ON reseller_detail FOR EACH ROW"
             " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rack is being counted'");
    QString shown;
    QString no;
    try {
        no = GoodsOutDocument::save(header(), ten);
        if (operation == "delete" || operation == "delete twice")
            GoodsOutDocument::remove(no);
        if (operation == "delete twice")
            GoodsOutDocument::remove(no);
        if (operation == "delete unchosen")
            GoodsOutDocument::remove(QString());
        if (operation == "delete settled") {
            ResellerShop::settle("RS0000001", 1, "RT01", Today.addDays(3), 10000, 3, 1);
            GoodsOutDocument::remove(no);
        }
        if (operation == "delete covered") {
            // 5 more of the same batch on another note; 4 of the 15 sold:
            // Budi still holds 11, enough to give this note's 10 back.
            GoodsOutDocument::save(header(), {line("RT01", 1, 5, 10000)});
            ResellerShop::settle("RS0000001", 1, "RT01", Today.addDays(3), 10000, 4);
            GoodsOutDocument::remove(no);
        }
        if (operation == "delete fails") {
            // The header's delete fails after the stock went back.
            exec("CREATE TRIGGER kandira_test_fail BEFORE DELETE ON reseller FOR EACH ROW"
                 " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'note is being audited'");
            GoodsOutDocument::remove(no);
        }
    } catch (const EMessage &e) {
        shown = e.text();
    } catch (const EDatabaseError &e) {
        shown = e.message();
    }
    QCOMPARE(shown, refusal);
    QCOMPARE(figures(), expected);
    // The number drawn before the lines failed was rolled back as well, so the counter is still 0.
    if (operation == "save fails")
        QCOMPARE(scalar("select nomor from nomor_dokumen where kunci = 'reseller'").toInt(), 0);
}

void TestGoodsOutDocument::noteRowsCarryTheirColumns()
{
    const QString no = GoodsOutDocument::save(
        header(), {line("RT01", 1, 3, 5000, 3, Discount::fromPercent(10, 5000)), line("RT02", 1, 1, 15000)});
    // noteSql gives one row per line, with the header, product, rack, employee and user columns on
    // each row.
    const ReportData data = ReportData::fromSql(GoodsOutDocument::noteSql(no));
    QCOMPARE(data.rowCount(), 2);
    for (const char *column : {"nonotareseller", "tanggal", "idkaryawan", "total", "uname", "kodebarang", "idrak",
                               "jumlah", "hargajual", "diskonitem_persentase", "diskonitem_nominal",
                               "expired_jumlahhari", "expired_tanggal", "namabarang", "rak", "karyawan", "subtotal"})
        QVERIFY2(data.columnIndex(QString::fromLatin1(column)) >= 0, column);
    // First row: 3 x (5.000 - 500) = 13.500. The note total adds the RT02 line: 13.500 + 15.000 =
    // 28.500.
    QCOMPARE(data.value(0, "subtotal").toDouble(), 13500.0);
    QCOMPARE(data.value(0, "rak").toString(), QStringLiteral("Rak A"));
    QCOMPARE(data.value(0, "karyawan").toString(), QStringLiteral("Budi"));
    QCOMPARE(data.value(0, "uname").toString(), QStringLiteral("kasir1"));
    QCOMPARE(data.value(0, "total").toDouble(), 28500.0);
    // An unknown number yields no rows rather than an error.
    QVERIFY(ReportData::fromSql(GoodsOutDocument::noteSql("RE9999999")).isEmpty());
}

// Four workstations save notes from the same racks and delete notes, often
// the same one at the same moment: each note is reversed at most once, and
// racks and reseller stock always equal what the stored notes say.
void TestGoodsOutDocument::workstationsSaveAndDeleteAtOnce()
{
    constexpr int stations = 4, rounds = 40;
    // Rack A gets 200 RT01 and 60 RT02, so most random saves fit and shortages are rare.
    exec("UPDATE barang_stok SET stok = 200 WHERE kodebarang = 'RT01' AND idrak = 1");
    exec("UPDATE barang_stok SET stok = 60 WHERE kodebarang = 'RT02' AND idrak = 1");
    const int rackBefore = scalar("select sum(stok) from barang_stok").toInt();
    const QString database = shop.databaseName();
    QMutex mutex;
    QStringList stored;
    struct Outcome {
        int saved = 0, deleted = 0, gone = 0, short_ = 0;
        QStringList errors;
    };
    QVector<Outcome> outcomes(stations);
    // Each workstation runs the lambda with its own index t and its own Outcome slot, so only the
    // shared list of stored numbers needs the mutex.
    onWorkstations(stations, database, [&](int t) {
        Outcome &out = outcomes[t];
        // The generator is seeded per station, so each station makes the same choices on every
        // run, even though their timing varies.
        QRandomGenerator random(2000 + t);
        for (int r = 0; r < rounds; ++r) {
            try {
                // Every third round deletes a random stored note, and the other rounds save.
                // Numbers are never taken off the list, so a later pick can land on a note that
                // was already deleted, and that case is counted as gone.
                if (r % 3 == 2) {
                    QString no;
                    {
                        QMutexLocker lock(&mutex);
                        if (!stored.isEmpty())
                            no = stored.at(int(random.bounded(qsizetype(stored.size()))));
                    }
                    // With nothing saved yet, there is nothing to delete, and the round is
                    // skipped.
                    if (no.isEmpty())
                        continue;
                    GoodsOutDocument::remove(no);
                    ++out.deleted;
                } else {
                    // Each note has 1 to 5 RT01 with a shelf life of 1 to 3 days, and half the
                    // time also 1 to 5 RT02; each spread gives a handful of batches that the notes
                    // share.
                    QVector<GoodsOutLine> lines{line("RT01", 1, 1 + random.bounded(5), 10000, 1 + random.bounded(3))};
                    if (random.bounded(2))
                        lines << line("RT02", 1, 1 + random.bounded(5), 15000, 1 + random.bounded(3));
                    // Even stations save for employee 1 and odd stations for employee 2, so both
                    // employees' batches are written at the same time.
                    const QString no = GoodsOutDocument::save(header(1 + t % 2), lines);
                    ++out.saved;
                    QMutexLocker lock(&mutex);
                    stored << no;
                }
            } catch (const EStockShortage &) {
                ++out.short_;
            } catch (const EResellerRefused &e) {
                if (e.text() == MsgResellerDocumentGone)
                    ++out.gone;
                else
                    out.errors << e.text();
            } catch (const std::exception &e) {
                out.errors << exceptionText(e);
            }
        }
    });
    int saved = 0, deleted = 0, gone = 0;
    for (const Outcome &o : outcomes) {
        QVERIFY2(o.errors.isEmpty(), qPrintable(o.errors.join('\n')));
        saved += o.saved;
        deleted += o.deleted;
        gone += o.gone;
    }
    qInfo("%d notes saved, %d deleted, %d deletes found the note gone", saved, deleted, gone);
    // deleted counts only removes that succeeded, so this equality holds only if each note was
    // reversed at most once.
    QCOMPARE(ResellerShop::count("reseller"), saved - deleted);
    const int out = scalar("select ifnull(sum(jumlah), 0) from reseller_detail").toInt();
    // Whatever the stored lines hold must have left the racks and must now sit in reseller stock,
    // with nothing lost or counted twice.
    QCOMPARE(rackBefore - scalar("select sum(stok) from barang_stok").toInt(), out);
    QCOMPARE(scalar("select ifnull(sum(stok), 0) from reseller_stok").toInt(), out);
    // Per batch, each reseller_stok row must equal the sum of the matching lines on that
    // employee's stored notes, matched by product, expiry and price.
    QCOMPARE(scalar("select count(*) from reseller_stok s where s.stok <> (select ifnull(sum(d.jumlah), 0)"
                    " from reseller r join reseller_detail d on d.nonotareseller = r.nonotareseller"
                    " where r.idkaryawan = s.idkaryawan and d.kodebarang = s.kodebarang"
                    " and d.expired_tanggal = s.expired_tanggal and d.hargajual = s.hargajual)")
                 .toInt(),
             0);
    QCOMPARE(scalar("select count(*) from barang_stok where stok < 0").toInt(), 0);
}

KANDIRA_DOCUMENT_TEST_MAIN(TestGoodsOutDocument)
#include "tst_goods_out_document.moc"

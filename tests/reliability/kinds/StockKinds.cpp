// The stock documents: intake onto a rack, counts of two racks, and raw
// material bought and paid from a cash account of its own.
#include "Fixtures.h"
#include "StockDocuments.h"

#include <QDate>

namespace Kandira::Kill {
namespace {

// The purchase account is created with this opening amount. purchaseCheck expects its figure to be
// minus the sum of the stored purchase totals.
constexpr double PurchaseOpening = 100000000;

// The racks the stock kinds use, apart from the sale's.
int stockRack(const QString &name)
{
    // QuotedStr puts the rack name into the statement as a quoted value.
    const QString find = QStringLiteral("select idrak from rak where nama = %1").arg(QuotedStr(name));
    // A missing rack is made under the 'Kill gudang' warehouse, and that warehouse is only made
    // when none exists yet. Later calls with the same name find the existing row, so callers get
    // one id per name. The id is read again after the insert.
    if (scalarOf(find).isNull()) {
        if (scalarOf(QStringLiteral("select count(*) from gudang where asalgudang = 'Kill gudang'")).toInt() == 0)
            run(QStringLiteral("insert into gudang (asalgudang) values ('Kill gudang')"));
        run(QStringLiteral("insert into rak (idgudang, nama) select max(idgudang), %1 from gudang "
                           "where asalgudang = 'Kill gudang'").arg(QuotedStr(name)));
    }
    return scalarOf(find).toInt();
}

// ---- intake -----------------------------------------------------------------------

void intakeSetUp()
{
    operatorId();
    run(QStringLiteral("insert into barang (kodebarang, namabarang, hargajual) values ('KILLI1', 'Roti masuk', 1000), "
                       "('KILLI2', 'Kue masuk', 2000)"));
    // Every intake stock row starts at 0, so intakeCheck can expect each to equal the quantities
    // taken in. KILLI2 has a row only on rack 1, which matches intakeSaveOne putting KILLI2 only
    // there.
    run(QStringLiteral("insert into barang_stok (kodebarang, idrak, stok) values ('KILLI1', %1, 0), ('KILLI2', %1, 0), "
                       "('KILLI1', %2, 0)").arg(stockRack(QStringLiteral("Kill intake 1"))).arg(stockRack(QStringLiteral("Kill intake 2"))));
}

void intakeSaveOne(int i)
{
    // The racks already exist from setUp, so these calls only look up the ids.
    const int rack1 = stockRack(QStringLiteral("Kill intake 1"));
    const int rack2 = stockRack(QStringLiteral("Kill intake 2"));
    const QDate today = QDate::currentDate();
    // Every intake takes in 1 to 5 of KILLI1 on rack 1. Odd i adds 2 of KILLI2 on rack 1, and i
    // divisible by 3 adds 4 of KILLI1 on rack 2. So i = 3 gets all three lines, while i = 4 gets
    // only five of KILLI1.
    QVector<IntakeLine> lines{{QStringLiteral("KILLI1"), rack1, 1 + i % 5, 1000, 600, 3, today.addDays(3)}};
    if (i % 2)
        lines << IntakeLine{QStringLiteral("KILLI2"), rack1, 2, 2000, 1500, 2, today.addDays(2)};
    if (i % 3 == 0)
        lines << IntakeLine{QStringLiteral("KILLI1"), rack2, 4, 1000, 600, 3, today.addDays(3)};
    IntakeDocument::save(IntakeHeader{today, operatorId()}, lines);
}

QStringList intakeCheck()
{
    QStringList failures;
    // An intake stored without lines is counted here.
    const int withoutLines = scalarOf(QStringLiteral(
        "select count(*) from produk_masuk p where not exists "
        "(select 1 from produk_masuk_detail d where d.noprodukjadi = p.noprodukjadi)")).toInt();
    if (withoutLines > 0)
        failures << QStringLiteral("%1 intakes without lines").arg(withoutLines);
    // Since each row started at 0, its stock must equal the sum of the intake quantities for its
    // code and rack. ifnull makes a row that was never used expect 0.
    const int wrong = scalarOf(QStringLiteral(
        "select count(*) from barang_stok s where s.kodebarang like 'KILLI%' and s.stok <> "
        "(select ifnull(sum(d.jumlah), 0) from produk_masuk_detail d where d.kodebarang = s.kodebarang "
        "and d.idrak = s.idrak)")).toInt();
    if (wrong > 0)
        failures << QStringLiteral("%1 intake racks whose stock differs from the stored intakes").arg(wrong);
    return failures;
}

// ---- count ------------------------------------------------------------------------

void countSetUp()
{
    operatorId();
    run(QStringLiteral("insert into barang (kodebarang, namabarang, hargajual) values ('KILLA1', 'Roti hitung', 1000)"));
    // KILLA1 starts at 40 on both count racks, which is the figure countCheck falls back to when a
    // rack has no count yet.
    run(QStringLiteral("insert into barang_stok (kodebarang, idrak, stok) values ('KILLA1', %1, 40), ('KILLA1', %2, 40)")
            .arg(stockRack(QStringLiteral("Kill count 1"))).arg(stockRack(QStringLiteral("Kill count 2"))));
}

void countSaveOne(int i)
{
    const int rack1 = stockRack(QStringLiteral("Kill count 1"));
    const int rack2 = stockRack(QStringLiteral("Kill count 2"));
    // Rack 1 gets (i * 7) % 50 with the reason "Barang Rusak" and a note naming i, so i = 8 gives
    // 6. Odd i also counts rack 2 at (i * 3) % 20 with "Barang Hilang" and no note, so i = 7 gives
    // 1.
    QVector<AdjustmentLine> lines{{QStringLiteral("KILLA1"), rack1, (i * 7) % 50, QStringLiteral("Barang Rusak"),
                                   QStringLiteral("kill %1").arg(i)}};
    if (i % 2)
        lines << AdjustmentLine{QStringLiteral("KILLA1"), rack2, (i * 3) % 20, QStringLiteral("Barang Hilang"), QString()};
    AdjustmentDocument::save(AdjustmentHeader{QDateTime::currentDateTime(), operatorId()}, lines);
}

QStringList countCheck()
{
    QStringList failures;
    const int withoutLines = scalarOf(QStringLiteral(
        "select count(*) from penyesuaian p where not exists "
        "(select 1 from penyesuaian_detail d where d.nopenyesuaian = p.nopenyesuaian)")).toInt();
    if (withoutLines > 0)
        failures << QStringLiteral("%1 counts without lines").arg(withoutLines);
    // Each rack holds the figure of its last count (40 before any), and each
    // count found the figure the one before it left.
    const int wrongStock = scalarOf(QStringLiteral(
        "select count(*) from barang_stok s where s.kodebarang = 'KILLA1' and s.stok <> ifnull("
        "(select d.stokbaru from penyesuaian_detail d where d.kodebarang = s.kodebarang and d.idrak = s.idrak "
        "order by d.nopenyesuaian desc limit 1), 40)")).toInt();
    if (wrongStock > 0)
        failures << QStringLiteral("%1 counted racks not at their last count").arg(wrongStock);
    // Each count line's old figure must be the new figure of the count before it on the same rack,
    // ordered by nopenyesuaian. The first count on a rack must start from 40.
    const int brokenChain = scalarOf(QStringLiteral(
        "select count(*) from penyesuaian_detail d where d.kodebarang = 'KILLA1' and d.stoklama <> ifnull("
        "(select p.stokbaru from penyesuaian_detail p where p.kodebarang = d.kodebarang and p.idrak = d.idrak "
        "and p.nopenyesuaian < d.nopenyesuaian order by p.nopenyesuaian desc limit 1), 40)")).toInt();
    if (brokenChain > 0)
        failures << QStringLiteral("%1 count lines whose old figure is not the previous count").arg(brokenChain);
    return failures;
}

// ---- purchase ------------------------------------------------------------------------

int purchaseKas() { return cashAccount(QStringLiteral("Kill purchase"), PurchaseOpening); }

// The id is looked up once and kept in a function-local static. While it is 0, the lookup repeats
// on the next call.
int supplierId()
{
    static int id = 0;
    if (id == 0)
        id = scalarOf(QStringLiteral("select idsupplier from supplier where nama = 'Kill supplier'")).toInt();
    return id;
}

void purchaseSetUp()
{
    operatorId();
    purchaseKas();
    run(QStringLiteral("insert into supplier (nama, penanggungjawab) values ('Kill supplier', 'Kill')"));
    run(QStringLiteral("insert into barang_mentah (kodebarangmentah, namabarang, hargabeli) values "
                       "('KILLM1', 'Tepung', 12000), ('KILLM2', 'Gula', 3000)"));
    // Both raw materials start at 0 on the 'Kill bahan' rack, so purchaseCheck can expect each to
    // equal the sum purchased.
    run(QStringLiteral("insert into barang_mentah_stok (kodebarangmentah, idrak, stok) values ('KILLM1', %1, 0), "
                       "('KILLM2', %1, 0)").arg(stockRack(QStringLiteral("Kill bahan"))));
}

void purchaseSaveOne(int i)
{
    const int rack = stockRack(QStringLiteral("Kill bahan"));
    // Each purchase buys 1 to 10 of KILLM1 at 12000, and even i adds 5 of KILLM2 at 3000. For i =
    // 4 that is 5 × 12000 + 5 × 3000 = 75000, which is the total purchaseCheck expects for that
    // purchase.
    QVector<PurchaseLine> lines{{QStringLiteral("KILLM1"), rack, 1 + i % 10, 12000}};
    if (i % 2 == 0)
        lines << PurchaseLine{QStringLiteral("KILLM2"), rack, 5, 3000};
    PurchaseHeader h;
    h.tanggal = QDate::currentDate();
    // Each i gets its own proof number.
    h.nobukti = QStringLiteral("KILL-%1").arg(i);
    h.iduser = operatorId();
    h.idkas = purchaseKas();
    h.idsupplier = supplierId();
    PurchaseDocument::save(h, lines);
}

QStringList purchaseCheck()
{
    QStringList failures;
    const int withoutLines = scalarOf(QStringLiteral(
        "select count(*) from pembelian p where not exists "
        "(select 1 from pembelian_detail d where d.nofaktur = p.nofaktur)")).toInt();
    if (withoutLines > 0)
        failures << QStringLiteral("%1 purchases without lines").arg(withoutLines);
    // Each purchase's total must equal quantity times buying price summed over its lines, within
    // 0.005.
    const int wrongTotals = scalarOf(QStringLiteral(
        "select count(*) from pembelian p where abs(p.total - (select sum(d.jumlah * d.hargabeli) "
        "from pembelian_detail d where d.nofaktur = p.nofaktur)) > 0.005")).toInt();
    if (wrongTotals > 0)
        failures << QStringLiteral("%1 purchases whose total differs from their lines").arg(wrongTotals);
    // Each KILLM stock row must hold the sum purchased for its material and rack, since it started
    // at 0; ifnull makes an unused row expect 0.
    const int wrongStock = scalarOf(QStringLiteral(
        "select count(*) from barang_mentah_stok s where s.kodebarangmentah like 'KILLM%' and s.stok <> "
        "(select ifnull(sum(d.jumlah), 0) from pembelian_detail d where d.kodebarangmentah = s.kodebarangmentah "
        "and d.idrak = s.idrak)")).toInt();
    if (wrongStock > 0)
        failures << QStringLiteral("%1 material racks whose stock differs from the stored purchases").arg(wrongStock);
    const int idkas = purchaseKas();
    // The expected amount is the negated sum of the purchase totals drawn on this account.
    const QString balance = checkBalance(idkas,
        QStringLiteral("select -ifnull(sum(total), 0) from pembelian where idkas = %1").arg(idkas),
        QStringLiteral("purchase account"));
    if (!balance.isEmpty())
        failures << balance;
    return failures;
}

// Each of the three registrations names its kind and hands over its own setUp, save and check
// functions.
const Registration intake({QStringLiteral("intake"), QStringLiteral("produk_masuk"), QStringLiteral("produk_masuk"),
                           QStringLiteral("noprodukjadi"), intakeSetUp, intakeSaveOne, intakeCheck});
const Registration stockCount({QStringLiteral("stock-count"), QStringLiteral("penyesuaian"), QStringLiteral("penyesuaian"),
                               QStringLiteral("nopenyesuaian"), countSetUp, countSaveOne, countCheck});
const Registration purchase({QStringLiteral("purchase"), QStringLiteral("pembelian"), QStringLiteral("pembelian"),
                             QStringLiteral("nofaktur"), purchaseSetUp, purchaseSaveOne, purchaseCheck});

} // namespace
} // namespace Kandira::Kill

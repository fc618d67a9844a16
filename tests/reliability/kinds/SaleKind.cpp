// The till's sale: header, lines, rack stock and the drawer's cash account.
#include "Fixtures.h"
#include "SaleDocument.h"

#include <QDate>

namespace Kandira::Kill {
namespace {

// Both stock rows setUp seeds start at this figure, and check expects each one to be lowered by
// its sold quantities.
constexpr int OpeningStock = 10000000;

struct SaleIds {
    int idkas = 0, idpelanggan = 0, idtermin = 0, idrak = 0;
};

// The ids are cached in a function-local static. Until idkas is nonzero, every call repeats all
// four lookups. The cash account name is the same one setUp passes.
SaleIds saleIds()
{
    static SaleIds ids;
    if (ids.idkas == 0) {
        ids.idkas = cashAccount(QStringLiteral("Kill sale"));
        ids.idpelanggan = scalarOf(QStringLiteral("select idpelanggan from pelanggan where noktp = 'KILL'")).toInt();
        ids.idtermin = scalarOf(QStringLiteral("select idtermin from termin where termin = 'Kill tunai'")).toInt();
        ids.idrak = scalarOf(QStringLiteral("select idrak from rak where nama = 'Kill rak'")).toInt();
    }
    return ids;
}

void setUp()
{
    operatorId();
    cashAccount(QStringLiteral("Kill sale"));
    run(QStringLiteral("insert into pelanggan (noktp, nama) values ('KILL', 'Kill customer')"));
    run(QStringLiteral("insert into termin (termin, hari, bulan, tahun) values ('Kill tunai', 0, 0, 0)"));
    run(QStringLiteral("insert into gudang (asalgudang) values ('Kill toko')"));
    // max(idgudang) takes the highest warehouse id, which is expected to be the 'Kill toko' row
    // inserted just above.
    run(QStringLiteral("insert into rak (idgudang, nama) select max(idgudang), 'Kill rak' from gudang"));
    run(QStringLiteral("insert into barang (kodebarang, namabarang, hargajual) values ('KILL1', 'Roti', 1000), ('KILL2', 'Kue', 2500)"));
    // The LIKE pattern gives a stock row on the sale rack to every goods code starting with KILL
    // that exists at this point, including KILL1 and KILL2.
    run(QStringLiteral("insert into barang_stok (kodebarang, idrak, stok) select kodebarang, %1, %2 from barang "
                       "where kodebarang like 'KILL%'").arg(saleIds().idrak).arg(OpeningStock));
}

void saveOne(int i)
{
    const SaleIds ids = saleIds();
    QVector<SaleLine> lines;
    SaleLine roti;
    roti.kodebarang = QStringLiteral("KILL1");
    roti.idrak = ids.idrak;
    // The bread quantity cycles through 1, 2 and 3, and even i adds two cakes. So i = 4 sells 2
    // bread and 2 cakes, while i = 3 sells only 3 bread.
    roti.jumlahitem = 1 + i % 3;
    roti.hargajual = 1000;
    lines << roti;
    if (i % 2 == 0) {
        SaleLine kue;
        kue.kodebarang = QStringLiteral("KILL2");
        kue.idrak = ids.idrak;
        kue.jumlahitem = 2;
        kue.hargajual = 2500;
        lines << kue;
    }
    SaleHeader h;
    h.tanggal = QDate::currentDate();
    h.iduser = operatorId();
    h.idkas = ids.idkas;
    h.idpelanggan = ids.idpelanggan;
    h.idtermin = ids.idtermin;
    // The amount paid is the grand total plus 0, 500, 1000 or 1500 as i % 4 runs from 0 to 3, so i
    // = 3 pays 1500 over.
    h.jumlahbayar = SaleDocument::grandTotal(lines) + (i % 4) * 500; // change given sometimes
    SaleDocument::save(h, lines);
}

QStringList check()
{
    const SaleIds ids = saleIds();
    QStringList failures;
    const int withoutLines = scalarOf(QStringLiteral(
        "select count(*) from penjualan p where not exists "
        "(select 1 from penjualan_detail d where d.nonotajual = p.nonotajual)")).toInt();
    if (withoutLines > 0)
        failures << QStringLiteral("%1 sales without lines").arg(withoutLines);
    // The rule matches the lines: (price minus item discount) times quantity, summed per sale and
    // compared within 0.005.
    const int wrongTotals = scalarOf(QStringLiteral(
        "select count(*) from penjualan p where abs(p.jumlahtotal - (select sum((d.hargajual - d.discountitem_nominal) "
        "* d.jumlahitem) from penjualan_detail d where d.nonotajual = p.nonotajual)) > 0.005")).toInt();
    if (wrongTotals > 0)
        failures << QStringLiteral("%1 sales whose total differs from their lines").arg(wrongTotals);
    for (const char *kode : {"KILL1", "KILL2"}) {
        const int stok = scalarOf(QStringLiteral("select stok from barang_stok where kodebarang = '%1' and idrak = %2")
                                      .arg(QLatin1String(kode)).arg(ids.idrak)).toInt();
        // ifnull gives 0 sold when no line used this code on the rack.
        const int sold = scalarOf(QStringLiteral("select ifnull(sum(jumlahitem), 0) from penjualan_detail "
                                                 "where kodebarang = '%1' and idrak = %2").arg(QLatin1String(kode)).arg(ids.idrak)).toInt();
        if (stok != OpeningStock - sold)
            failures << QStringLiteral("stock of %1: %2, the lines sold %3 of %4").arg(QLatin1String(kode)).arg(stok).arg(sold).arg(OpeningStock);
    }
    // For each sale, the drawer is expected to have taken in the smaller of the amount paid and
    // total_bersih, so change handed back is left out. For an overpaying sale such as i = 3, the
    // smaller figure is total_bersih.
    const QString balance = checkBalance(ids.idkas,
        QStringLiteral("select ifnull(sum(least(jumlahbayar, total_bersih)), 0) from penjualan where idkas = %1").arg(ids.idkas),
        QStringLiteral("drawer account"));
    if (!balance.isEmpty())
        failures << balance;
    return failures;
}

// Registers this kind under the name "sale" together with the setUp, saveOne and check functions
// above.
const Registration sale({QStringLiteral("sale"), QStringLiteral("penjualan"), QStringLiteral("penjualan"),
                         QStringLiteral("nonotajual"), setUp, saveOne, check});

} // namespace
} // namespace Kandira::Kill

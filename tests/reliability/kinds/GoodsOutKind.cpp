// The reseller goods-out note: header, lines, the racks' stock and the
// employee's reseller stock.
#include "Fixtures.h"
#include "GoodsOutDocument.h"

#include <QDate>

namespace Kandira::Kill {
namespace {

// Every stock row setUp seeds starts at this figure, and check expects it to be lowered by the
// quantities on the stored lines.
constexpr int OpeningStock = 10000000;

struct GoodsOutIds {
    int idrak = 0, idkaryawan = 0;
};

// Looks the rack and the employee up once and keeps them in a function-local static. While idrak
// is still 0, which happens before setUp has made the rack or when the lookup yields 0, the
// lookups run again on the next call.
GoodsOutIds ids()
{
    static GoodsOutIds ids;
    if (ids.idrak == 0) {
        ids.idrak = scalarOf(QStringLiteral("select idrak from rak where nama = 'Kill rak reseller'")).toInt();
        ids.idkaryawan = scalarOf(QStringLiteral("select idkaryawan from karyawan where nik = 'KILLRS'")).toInt();
    }
    return ids;
}

void setUp()
{
    operatorId();
    run(QStringLiteral("insert into gudang (asalgudang) values ('Kill gudang reseller')"));
    // max(idgudang) takes the highest warehouse id, which is expected to be the row inserted just
    // above. The employee's max(idjabatan) below works the same way.
    run(QStringLiteral("insert into rak (idgudang, nama) select max(idgudang), 'Kill rak reseller' from gudang"));
    run(QStringLiteral("insert into jabatan (jabatan) values ('Kill reseller')"));
    run(QStringLiteral("insert into karyawan (nik, nama, idjabatan) select 'KILLRS', 'Kill reseller', max(idjabatan) from jabatan"));
    run(QStringLiteral("insert into barang (kodebarang, namabarang, hargajual) values ('KILLR1', 'Roti', 1000), ('KILLR2', 'Kue', 2500)"));
    // The first call to ids() happens here, after the rack and the employee exist, so the cached
    // ids are real. The LIKE pattern gives a stock row on the reseller rack to each goods code
    // that starts with KILLR.
    run(QStringLiteral("insert into barang_stok (kodebarang, idrak, stok) select kodebarang, %1, %2 from barang "
                       "where kodebarang like 'KILLR%'").arg(ids().idrak).arg(OpeningStock));
}

void saveOne(int i)
{
    GoodsOutHeader h;
    h.tanggal = QDate::currentDate();
    h.idkaryawan = ids().idkaryawan;
    h.iduser = operatorId();
    QVector<GoodsOutLine> lines;
    for (int n = 0; n < 1 + i % 3; ++n) {
        GoodsOutLine l;
        l.kodebarang = n == 1 ? QStringLiteral("KILLR2") : QStringLiteral("KILLR1");
        l.idrak = ids().idrak;
        l.jumlah = 1 + (i + n) % 4;
        l.hargajual = n == 1 ? 2500 : 1000;
        l.discount = Discount::fromPercent(n == 2 ? 10 : 0, l.hargajual);
        l.expiredTanggal = h.tanggal.addDays(1 + n);
        lines << l;
    }
    GoodsOutDocument::save(h, lines);
}

QStringList check()
{
    QStringList failures;
    // A note stored without lines is counted here. The total check below cannot catch it, because
    // its sum of lines is NULL and the comparison then matches no row.
    const int withoutLines = scalarOf(QStringLiteral(
        "select count(*) from reseller r where not exists "
        "(select 1 from reseller_detail d where d.nonotareseller = r.nonotareseller)")).toInt();
    if (withoutLines > 0)
        failures << QStringLiteral("%1 goods-out notes without lines").arg(withoutLines);
    // The 0.005 tolerance absorbs rounding between the stored total and the sum of (price minus
    // item discount) times quantity.
    const int wrongTotals = scalarOf(QStringLiteral(
        "select count(*) from reseller r where abs(r.total - (select sum((d.hargajual - d.diskonitem_nominal) "
        "* d.jumlah) from reseller_detail d where d.nonotareseller = r.nonotareseller)) > 0.005")).toInt();
    if (wrongTotals > 0)
        failures << QStringLiteral("%1 goods-out notes whose total differs from their lines").arg(wrongTotals);
    for (const char *kode : {"KILLR1", "KILLR2"}) {
        const QString k = QLatin1String(kode);
        // This is everything the stored lines took from the reseller rack; ifnull gives 0 when no
        // note used this code.
        const int out = scalarOf(QStringLiteral("select ifnull(sum(jumlah), 0) from reseller_detail "
                                                "where kodebarang = '%1' and idrak = %2").arg(k).arg(ids().idrak)).toInt();
        const int rack = scalarOf(QStringLiteral("select stok from barang_stok where kodebarang = '%1' and idrak = %2")
                                      .arg(k).arg(ids().idrak)).toInt();
        if (rack != OpeningStock - out)
            failures << QStringLiteral("rack stock of %1: %2, the stored notes took %3 of %4").arg(k).arg(rack).arg(out).arg(OpeningStock);
        // The employee's reseller stock may be split over several rows, so its sum must equal what
        // the notes took from the rack.
        const int held = scalarOf(QStringLiteral("select ifnull(sum(stok), 0) from reseller_stok "
                                                 "where kodebarang = '%1' and idkaryawan = %2").arg(k).arg(ids().idkaryawan)).toInt();
        if (held != out)
            failures << QStringLiteral("reseller stock of %1: %2, the stored notes gave %3").arg(k).arg(held).arg(out);
    }
    return failures;
}

const Registration goodsOut({QStringLiteral("goods-out"), QStringLiteral("reseller"), QStringLiteral("reseller"),
                             QStringLiteral("nonotareseller"), setUp, saveOne, check});

} // namespace
} // namespace Kandira::Kill

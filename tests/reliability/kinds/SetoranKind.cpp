// The reseller deposit: header, sold and returned lines, the employee's
// reseller stock, the cash account paid into and the employee's receivable.
#include "Fixtures.h"
#include "SetoranDocument.h"

#include <QDate>

namespace Kandira::Kill {
namespace {

// Both reseller stock batches start at this figure, and check expects each one to be lowered by
// what the deposits settled from it.
constexpr int OpeningStock = 10000000;
// The same goods get two expiry dates. Sold lines draw from the Sellable batch and returned lines
// from the Expired one.
const QString Sellable = QStringLiteral("2099-12-31");
const QString Expired = QStringLiteral("2000-01-01");

struct SetoranIds {
    int idkas = 0, idkaryawan = 0;
};

// The ids are cached in a function-local static, and the lookups repeat until idkas is nonzero.
SetoranIds setoranIds()
{
    static SetoranIds ids;
    if (ids.idkas == 0) {
        ids.idkas = cashAccount(QStringLiteral("Kill setoran"));
        ids.idkaryawan = scalarOf(QStringLiteral("select idkaryawan from karyawan where nik = 'KILLST'")).toInt();
    }
    return ids;
}

void setUp()
{
    operatorId();
    cashAccount(QStringLiteral("Kill setoran"));
    // The employee is inserted without a position.
    run(QStringLiteral("insert into karyawan (nik, nama) values ('KILLST', 'Kill setoran reseller')"));
    run(QStringLiteral("insert into barang (kodebarang, namabarang, hargajual) values ('KILLS1', 'Roti', 2000)"));
    // QString::arg fills the lowest remaining placeholders first. The first call puts the employee
    // id into both %1, the two-argument call fills %2 and %3 with the two dates, and the last call
    // fills both %4 with the opening stock.
    run(QStringLiteral("insert into reseller_stok (idkaryawan, kodebarang, expired_tanggal, hargajual, stok) "
                       "values (%1, 'KILLS1', '%2', 2000, %4), (%1, 'KILLS1', '%3', 2000, %4)")
            .arg(setoranIds().idkaryawan)
            .arg(Sellable, Expired)
            .arg(OpeningStock));
}

// Builds a KILLS1 line for the batch of the given ISO date, taken at midnight and priced as
// seeded. stok_lama is always the opening figure, whatever stock the batch holds by now.
SetoranLine batch(const QString &expired, int jumlah)
{
    SetoranLine l;
    l.kodebarang = QStringLiteral("KILLS1");
    l.expired_tanggal = QDateTime(QDate::fromString(expired, Qt::ISODate), QTime(0, 0));
    l.hargajual = 2000;
    l.stok_lama = OpeningStock;
    l.jumlah = jumlah;
    return l;
}

void saveOne(int i)
{
    const SetoranIds ids = setoranIds();
    SetoranHeader h;
    h.idkaryawan = ids.idkaryawan;
    h.tanggal = QDate::currentDate();
    h.idkas = ids.idkas;
    h.iduser = operatorId();
    h.komisi = Discount::fromPercent(10, 0);
    // The transport cost is 100 on odd i and 0 on even i.
    h.biaya_transport = (i % 2) * 100;
    const QVector<SetoranLine> sold{batch(Sellable, 1 + i % 3)};
    // Sold quantities run from 1 to 3. The returned quantity is 1 on odd i and 0 on even i, so
    // even deposits carry a return line of quantity 0, which check still expects to find in
    // reseller_retur.
    const QVector<SetoranLine> returned{batch(Expired, i % 2)};
    // Short, exact or overpaid, so the receivable moves both ways.
    h.total_bayar = SetoranFigures::of(h, sold).total_setoran + (i % 3 - 1) * 500;
    SetoranDocument::save({h, sold, returned});
}

QStringList check()
{
    const SetoranIds ids = setoranIds();
    QStringList failures;
    // Only this employee's deposits are counted. A deposit counts when it lacks either its sold
    // lines or its return lines.
    const int withoutLines = scalarOf(QStringLiteral(
        "select count(*) from reseller_setoran s where s.idkaryawan = %1 and (not exists "
        "(select 1 from reseller_setoran_detail d where d.nonotasetoran = s.nonotasetoran) or not exists "
        "(select 1 from reseller_retur r where r.nonotasetoran = s.nonotasetoran))").arg(ids.idkaryawan)).toInt();
    if (withoutLines > 0)
        failures << QStringLiteral("%1 deposits without their lines").arg(withoutLines);
    // The deposit's sales total must equal price times sold quantity summed over its detail rows,
    // within 0.005.
    const int wrongTotals = scalarOf(QStringLiteral(
        "select count(*) from reseller_setoran s where s.idkaryawan = %1 and abs(s.total_penjualan - "
        "(select sum(d.hargajual * d.stok_terjual) from reseller_setoran_detail d "
        "where d.nonotasetoran = s.nonotasetoran)) > 0.005").arg(ids.idkaryawan)).toInt();
    if (wrongTotals > 0)
        failures << QStringLiteral("%1 deposits whose sales total differs from their lines").arg(wrongTotals);
    // Each batch is paired with the table and column that hold the quantities settled from it.
    const struct {
        QString expired, table, column;
    } batches[] = {{Sellable, QStringLiteral("reseller_setoran_detail"), QStringLiteral("stok_terjual")},
                   {Expired, QStringLiteral("reseller_retur"), QStringLiteral("stok_retur")}};
    for (const auto &b : batches) {
        const int held = scalarOf(QStringLiteral("select stok from reseller_stok where idkaryawan = %1 and "
                                                 "kodebarang = 'KILLS1' and expired_tanggal = '%2'")
                                      .arg(ids.idkaryawan).arg(b.expired)).toInt();
        // This sums every row of the table for this code and expiry, not only the rows of this
        // employee.
        const int settled = scalarOf(QStringLiteral("select ifnull(sum(%1), 0) from %2 where kodebarang = 'KILLS1' "
                                                    "and expired_tanggal = '%3'")
                                         .arg(b.column, b.table, b.expired)).toInt();
        if (held != OpeningStock - settled)
            failures << QStringLiteral("reseller stock expiring %1: %2, the deposits settled %3 of %4")
                            .arg(b.expired).arg(held).arg(settled).arg(OpeningStock);
    }
    // The deposit account is expected to hold the sum of total_bayar over the deposits paid into
    // it.
    const QString balance = checkBalance(ids.idkas,
        QStringLiteral("select ifnull(sum(total_bayar), 0) from reseller_setoran where idkas = %1").arg(ids.idkas),
        QStringLiteral("deposit account"));
    if (!balance.isEmpty())
        failures << balance;
    // The employee's receivable, summed over its rows, must equal the sum of hutang_bayar over the
    // employee's deposits.
    const QString receivable = compareAmount(
        QStringLiteral("reseller's receivable"),
        scalarOf(QStringLiteral("select ifnull(sum(saldo_piutang), 0) from rek_piutang_karyawan where idkaryawan = %1")
                     .arg(ids.idkaryawan)).toDouble(),
        scalarOf(QStringLiteral("select ifnull(sum(hutang_bayar), 0) from reseller_setoran where idkaryawan = %1")
                     .arg(ids.idkaryawan)).toDouble());
    if (!receivable.isEmpty())
        failures << receivable;
    return failures;
}

const Registration setoran({QStringLiteral("setoran"), QStringLiteral("reseller_setoran"),
                            QStringLiteral("reseller_setoran"), QStringLiteral("nonotasetoran"), setUp, saveOne,
                            check});

} // namespace
} // namespace Kandira::Kill

#pragma once
// The sales tests' small shop with two reseller employees of the position
// "Reseller" who already hold goods on the deposit day 10-03-2026:
//   Budi (1): RT01 expiring 13-03 at 2.000 x 10 (sellable),
//             RT03 expiring 10-03 at 25.000 x 2 (expires that day: sellable),
//             RT02 expiring 09-03 at 15.000 x 4 (expired: returned),
//             RT01 expiring 01-03 at 2.000 x 0 (an emptied batch);
//   Sari (2): RT01 expiring 13-03 at 2.000 x 5.
// Budi owes 5.000 already. The goods came out with plain rows here, as the
// stock routines would have left them.

#include "ResellerFixture.h"

#include <QDate>

namespace Kandira::Test {

class SetoranShop : public SalesShop {
public:
    static QDate depositDay() { return QDate(2026, 3, 10); }

    void start()
    {
        SalesShop::start();
        for (const char *sql : {
                 "INSERT INTO jabatan (idjabatan, jabatan) VALUES (1, 'Kasir'), (2, 'Reseller')",
                 "INSERT INTO karyawan (idkaryawan, nik, nama, idjabatan) VALUES (1, 'R01', 'Budi', 2),"
                 " (2, 'R02', 'Sari', 2), (3, 'K01', 'Tono', 1)",
                 "INSERT INTO reseller_stok (idkaryawan, kodebarang, expired_tanggal, hargajual, stok) VALUES"
                 " (1, 'RT01', '2026-03-13', 2000, 10), (1, 'RT03', '2026-03-10', 25000, 2),"
                 " (1, 'RT02', '2026-03-09', 15000, 4), (1, 'RT01', '2026-03-01', 2000, 0),"
                 " (2, 'RT01', '2026-03-13', 2000, 5)",
                 "INSERT INTO rek_piutang_karyawan (idkaryawan, saldo_awal, saldo_piutang) VALUES (1, 0, 5000)",
             })
            exec(QString::fromUtf8(sql));
    }

    static int held(int idkaryawan, const QString &kode, const QString &expired)
    {
        return scalar(QStringLiteral("select stok from reseller_stok where idkaryawan = %1 and kodebarang = %2 "
                                     "and expired_tanggal = %3")
                          .arg(QString::number(idkaryawan), QuotedStr(kode), QuotedStr(expired)))
            .toInt();
    }
    static double receivable(int idkaryawan = 1)
    {
        return scalar(QStringLiteral("select saldo_piutang from rek_piutang_karyawan where idkaryawan = %1")
                          .arg(idkaryawan))
            .toDouble();
    }
    static int depositsNumbered()
    {
        return scalar(QStringLiteral("select nomor from nomor_dokumen where kunci = 'reseller_setoran'")).toInt();
    }
    // Every rack's stock as one figure: a deposit never moves goods onto or off a rack.
    static int rackStock() { return scalar(QStringLiteral("select sum(stok) from barang_stok")).toInt(); }
};

} // namespace Kandira::Test

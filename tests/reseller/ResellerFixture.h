#pragma once
// The sales tests' small shop (racks A, B, C; RT01 50 on A and 20 on B, RT02
// 4 on A, RT03 10 on C, which the operator's cashier may not take from) with
// resellers: position "Reseller" (1) with employees Budi (1) and Sinta (2),
// position "Kasir" (2) with Anto (3). Helpers read the reseller stock.

#include "SalesFixture.h"

#include "SqlText.h"

#include <QDate>

namespace Kandira::Test {

class ResellerShop : public SalesShop {
public:
    void start()
    {
        SalesShop::start();
        for (const char *sql : {
                 "INSERT INTO jabatan (idjabatan, jabatan) VALUES (1, 'Reseller'), (2, 'Kasir')",
                 "INSERT INTO karyawan (idkaryawan, nik, nama, idjabatan) VALUES (1, 'R001', 'Budi', 1),"
                 " (2, 'R002', 'Sinta', 1), (3, 'K001', 'Anto', 2)",
             })
            exec(QString::fromUtf8(sql));
    }

    // What the employee holds of a product, all batches together.
    static int held(int idkaryawan, const QString &kode)
    {
        return scalar(QStringLiteral("select ifnull(sum(stok), 0) from reseller_stok where idkaryawan = %1"
                                     " and kodebarang = '%2'")
                          .arg(idkaryawan)
                          .arg(kode))
            .toInt();
    }
    // One batch: product, expiry day, price.
    static int heldBatch(int idkaryawan, const QString &kode, const QDate &expired, double harga)
    {
        return scalar(QStringLiteral("select ifnull(sum(stok), 0) from reseller_stok where idkaryawan = %1"
                                     " and kodebarang = %2 and expired_tanggal = %3 and hargajual = %4")
                          .arg(QString::number(idkaryawan), QuotedStr(kode), QuotedStr(expired.toString(Qt::ISODate)),
                               SqlNumber(harga)))
            .toInt();
    }

    // A deposit stored as the deposit window stores it (header, sold and
    // returned lines, the batches taken out of the employee's stock), for
    // the goods-out tests that need goods settled.
    static void settle(const QString &nonotasetoran, int idkaryawan, const QString &kode, const QDate &expired,
                       double harga, int terjual, int retur = 0)
    {
        exec(QStringLiteral("INSERT INTO reseller_setoran (nonotasetoran, idkaryawan, tanggal, total_penjualan,"
                            " komisi_persentase, komisi_nominal, total_setoran, biaya_transport, total_bayar,"
                            " hutang_bayar, idkas, iduser) VALUES ('%1', %2, CURDATE(), 0, 0, 0, 0, 0, 0, 0, 1, 1)")
                 .arg(nonotasetoran)
                 .arg(idkaryawan));
        if (terjual > 0)
            exec(QStringLiteral("INSERT INTO reseller_setoran_detail VALUES ('%1', '%2', '%3', %4, %5)")
                     .arg(nonotasetoran, kode, expired.toString(Qt::ISODate))
                     .arg(harga)
                     .arg(terjual));
        if (retur > 0)
            exec(QStringLiteral("INSERT INTO reseller_retur VALUES ('%1', '%2', '%3', %4, %5)")
                     .arg(nonotasetoran, kode, expired.toString(Qt::ISODate))
                     .arg(harga)
                     .arg(retur));
        exec(QStringLiteral("CALL sp_update_stok_setoran('%1', '-')").arg(nonotasetoran));
    }
};

} // namespace Kandira::Test

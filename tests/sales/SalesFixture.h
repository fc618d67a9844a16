#pragma once
// A small shop for the sales tests: one shop with racks A, B and C, four
// products (one inactive), stock on the racks, one operator who works
// cashier "KASIR 1" on the cash account "Kas Toko" with racks A and B
// granted (C is listed with its "Akses" tick off), a walk-in customer and
// three terms (cash, 30 days, 1 month).

#include "DatabaseSupport.h"

#include "CurrentUser.h"
#include "DbSession.h"
#include "SqlText.h"

namespace Kandira::Test {

class SalesShop {
public:
    void start()
    {
        m_db.start();
        for (const char *sql : {
                 "INSERT INTO gudang (idgudang, asalgudang) VALUES (1, 'Toko')",
                 "INSERT INTO rak (idrak, idgudang, nama, keterangan) VALUES (1, 1, 'Rak A', ''), (2, 1, 'Rak B', ''),"
                 " (3, 1, 'Rak C', '')",
                 "INSERT INTO kategori_barang (idkategoribarang, kategoribarang, kodekategoribarang) VALUES (1, 'Roti', 'RT')",
                 "INSERT INTO barang (kodebarang, namabarang, idkategoribarang, hargajual, hargabeli, aktif) VALUES"
                 " ('RT01', 'Roti Tawar', 1, 10000, 7000, 1), ('RT02', 'Roti Coklat', 1, 15000, 9000, 1),"
                 " ('RT03', 'Bolu Pandan', 1, 25000, 15000, 1), ('OLD', 'Roti Lama', 1, 5000, 3000, 0)",
                 "INSERT INTO barang_stok (kodebarang, idrak, stok) VALUES ('RT01', 1, 50), ('RT01', 2, 20),"
                 " ('RT02', 1, 4), ('RT03', 3, 10), ('OLD', 1, 10)",
                 "INSERT INTO `user` (iduser, uname, pwd, nama) VALUES (1, 'kasir1', '-', 'Kasir Satu'),"
                 " (2, 'gudang', '-', 'Orang Gudang')",
                 "INSERT INTO kas (idkas, kas, saldoawal) VALUES (1, 'Kas Toko', 0), (2, 'Kas Besar', 0)",
                 "INSERT INTO kasir (idkasir, namakasir, iduser, idkas) VALUES (1, 'KASIR 1', 1, 1)",
                 "INSERT INTO kasir_rak_detail (idkasir, idrak, status) VALUES (1, 1, 1), (1, 2, 1), (1, 3, 0)",
                 "INSERT INTO pelanggan (idpelanggan, noktp, nama) VALUES (1, '0', 'UMUM'), (2, '1', 'Bu Sari')",
                 "INSERT INTO termin (idtermin, termin, hari, bulan, tahun) VALUES (1, 'TUNAI', 0, 0, 0),"
                 " (2, '30 HARI', 30, 0, 0), (3, '1 BULAN', 0, 1, 0)",
             })
            exec(QString::fromUtf8(sql));
        CurrentUser = TUser{1, QStringLiteral("kasir1"), QString(), QStringLiteral("Kasir Satu")};
    }

    void finish() { m_db.finish(); }

    static QString databaseName() { return sharedConnection().databaseName(); }

    static int stock(const QString &kode, int idrak)
    {
        return scalar(QStringLiteral("select stok from barang_stok where kodebarang = %1 and idrak = %2")
                          .arg(QuotedStr(kode), QString::number(idrak)))
            .toInt();
    }
    // A product of category "Roti" priced 10.000, with `stok` on rack `idrak`.
    static void addProduct(const QString &kode, int idrak, int stok)
    {
        exec(QStringLiteral("INSERT INTO barang (kodebarang, namabarang, idkategoribarang, hargajual, hargabeli, aktif)"
                            " VALUES (%1, 'Roti Uji', 1, 10000, 7000, 1)")
                 .arg(QuotedStr(kode)));
        exec(QStringLiteral("INSERT INTO barang_stok (kodebarang, idrak, stok) VALUES (%1, %2, %3)")
                 .arg(QuotedStr(kode), QString::number(idrak), QString::number(stok)));
    }
    static double saldo(int idkas = 1)
    {
        return scalar(QStringLiteral("select saldo from kas where idkas = %1").arg(idkas)).toDouble();
    }
    static int count(const QString &table)
    {
        return scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }

private:
    DatabasePerTest m_db;
};

} // namespace Kandira::Test

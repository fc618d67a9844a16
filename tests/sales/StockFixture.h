#pragma once
// The sales shop plus what the stock documents need: two raw materials on
// racks A and B (one inactive), a supplier, and a cash account holding
// 500.000 to pay purchases from.

#include "SalesFixture.h"

namespace Kandira::Test {

class StockShop : public SalesShop {
public:
    void start()
    {
        SalesShop::start();
        for (const char *sql : {
                 "INSERT INTO barang_mentah (kodebarangmentah, namabarang, satuan, hargabeli, aktif) VALUES"
                 " ('TPG', 'Tepung Terigu', 'kg', 12000, 1), ('GLA', 'Gula Pasir', 'kg', 3000, 1),"
                 " ('LMA', 'Ragi Lama', 'kg', 5000, 0)",
                 "INSERT INTO barang_mentah_stok (kodebarangmentah, idrak, stok) VALUES ('TPG', 1, 5), ('TPG', 2, 0),"
                 " ('GLA', 1, 2), ('LMA', 1, 1)",
                 "INSERT INTO supplier (idsupplier, nama, penanggungjawab) VALUES (1, 'CV Sumber Rejeki', 'Pak Budi'),"
                 " (2, 'UD Manis', 'Bu Tini')",
                 "UPDATE kas SET saldoawal = 500000, saldo = 500000 WHERE idkas = 2",
             })
            exec(QString::fromUtf8(sql));
    }

    static int materialStock(const QString &kode, int idrak)
    {
        return scalar(QStringLiteral("select stok from barang_mentah_stok where kodebarangmentah = %1 and idrak = %2")
                          .arg(QuotedStr(kode), QString::number(idrak)))
            .toInt();
    }
    static int number(const QString &kunci)
    {
        return scalar(QStringLiteral("select nomor from nomor_dokumen where kunci = '%1'").arg(kunci)).toInt();
    }
};

} // namespace Kandira::Test

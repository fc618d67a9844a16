// Upgrading a shop's database: a database built from the first scripts
// before versions were recorded is recognised, gets only the newer scripts,
// keeps its rows, and gains the new keys; a script that cannot run leaves
// itself unrecorded so the next run tries it again.

#include "GlobalUnit.h"
#include "TestSupport.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

const QStringList FirstScripts = {"01-schema.sql", "02-routines.sql", "03-seed.sql"};

// A shop in use: racks, goods with stock, a cash account, a cashier and
// its racks, a logo picture and a sale.
const QStringList ShopRows = {
    "insert into gudang (idgudang, asalgudang) values (1, 'Toko')",
    "insert into rak (idrak, idgudang, nama) values (1, 1, 'Depan'), (2, 1, 'Belakang')",
    "insert into kategori_barang (idkategoribarang, kodekategoribarang, kategoribarang) values (1, 'RT', 'Roti')",
    "insert into barang (kodebarang, namabarang, idkategoribarang, hargajual, hargabeli) values"
    " ('RT01', 'Roti Tawar', 1, 12500, 8000)",
    "insert into barang_stok (kodebarang, idrak, stok) values ('RT01', 1, 7), ('RT01', 2, 3)",
    "insert into kas (idkas, kas, saldoawal) values (1, 'Kas Toko', 50000)",
    "insert into `user` (iduser, uname, pwd) values (1, 'ani', 'x'), (2, 'budi', 'y')",
    "insert into kasir (idkasir, namakasir, iduser, idkas) values (1, 'Ani', 1, 1)",
    "insert into kasir_rak_detail (idkasir, idrak, status) values (1, 1, 1), (1, 2, 0)",
    "insert into expired_logo (tanggal, logo) values (7, x'FFD8FF00275C0DFFD9')",
};

const QStringList ShopChecks = {
    "select group_concat(concat_ws('|', kodebarang, idrak, stok) order by kodebarang, idrak) from barang_stok",
    "select concat_ws('|', kodebarang, namabarang, idkategoribarang, hargajual, hargabeli) from barang",
    "select concat_ws('|', idkas, kas, saldoawal, saldo) from kas",
    "select group_concat(concat_ws('|', idkasir, namakasir, iduser, idkas) order by idkasir) from kasir",
    "select group_concat(concat_ws('|', idkasir, idrak, status) order by idrak) from kasir_rak_detail",
    "select hex(logo) from expired_logo where tanggal = 7",
    // The rights items the shop had stay as they were (later scripts add more).
    "select group_concat(concat_ws('|', idmenu, menuname, caption) order by idmenu) from user_mainmenu where idmenu <= 31",
};

QStringList values(const QStringList &sqls)
{
    QStringList out;
    for (const QString &sql : sqls)
        out << scalar(sql).toString();
    return out;
}

QStringList recorded()
{
    QStringList out;
    QSqlQuery q(sharedConnection());
    q.exec(QStringLiteral("select script from schema_version order by script"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList allScripts()
{
    return QDir(QStringLiteral(KANDIRA_SOURCE_DIR "/db")).entryList({QStringLiteral("[0-9][0-9]*-*.sql")}, QDir::Files,
                                                                     QDir::Name);
}

bool hasIndex(const QString &table, const QString &index)
{
    return scalar(QStringLiteral("select count(*) from information_schema.statistics where table_schema = database()"
                                 " and table_name = %1 and index_name = %2")
                      .arg(QuotedStr(table), QuotedStr(index)))
               .toInt()
           > 0;
}

int errorOf(const QString &sql)
{
    try {
        exec(sql);
    } catch (const EDatabaseError &e) {
        return e.errorCode();
    }
    return 0;
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
    void freshDatabaseRecordsEveryScript()
    {
        FreshDatabase db;
        QSqlDatabase conn = connectShared(db.name());
        QCOMPARE(recorded(), allScripts());
        int code = -1;
        QVERIFY(db.runApply(&code).contains(QStringLiteral("up to date")));
        QCOMPARE(code, 0);
        conn.close();
    }

    void olderDatabaseIsUpgradedWithItsRows()
    {
        FreshDatabase db(FirstScripts);
        QSqlDatabase conn = connectShared(db.name());
        for (const QString &sql : ShopRows)
            exec(sql);
        const QStringList before = values(ShopChecks);
        QVERIFY(!hasIndex(QStringLiteral("kasir"), QStringLiteral("uq_kasir_user")));

        int code = -1;
        const QString output = db.runApply(&code);
        QVERIFY2(code == 0, qPrintable(output));
        QVERIFY(output.contains(QStringLiteral("recognised")));
        QVERIFY(!output.contains(QStringLiteral("applying 01-schema.sql")));

        QCOMPARE(values(ShopChecks), before);
        QCOMPARE(recorded(), allScripts());
        QVERIFY(hasIndex(QStringLiteral("kasir"), QStringLiteral("uq_kasir_user")));
        // The report rights reach the shop's operators, withheld until granted.
        QCOMPARE(scalar(QStringLiteral("select count(*) from user_hakakses h join user_mainmenu m on m.idmenu = h.idmenu "
                                       "where m.menuname = 'act_LapShiftToko' and h.status = 0")).toInt(), 2);
        // One cashier row per user from now on.
        QCOMPARE(errorOf("insert into kasir (namakasir, iduser, idkas) values ('Ani 2', 1, 1)"), 1062);
        QCOMPARE(errorOf("insert into kasir (namakasir, iduser, idkas) values ('Budi', 2, 1)"), 0);

        QVERIFY(db.runApply(&code).contains(QStringLiteral("up to date")));
        QCOMPARE(code, 0);
        conn.close();
    }

    // Two cashier rows of one user stop the upgrade with a message naming
    // them; nothing is recorded, and once the shop keeps one row the next
    // run finishes.
    void duplicateCashiersStopTheUpgradeUntilMended()
    {
        FreshDatabase db(FirstScripts);
        QSqlDatabase conn = connectShared(db.name());
        for (const QString &sql : ShopRows)
            exec(sql);
        exec("insert into kasir (idkasir, namakasir, iduser, idkas) values (2, 'Ani pagi', 1, 1)");

        int code = 0;
        const QString output = db.runApply(&code);
        QVERIFY(code != 0);
        QVERIFY2(output.contains(QStringLiteral("iduser 1: idkasir 1,2")), qPrintable(output));
        QVERIFY(!recorded().contains(QStringLiteral("04-cashier-per-user.sql")));
        QCOMPARE(scalar("select count(*) from kasir").toInt(), 2);

        exec("delete from kasir where idkasir = 2");
        const QString second = db.runApply(&code);
        QVERIFY2(code == 0, qPrintable(second));
        QCOMPARE(recorded(), allScripts());
        conn.close();
    }
};

KANDIRA_TEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"

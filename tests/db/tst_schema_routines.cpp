// The database as the program uses it: tables and keys, the per-connection
// entry tables, positional detail copies, numbering, balances, stock and the
// reseller report, and a document save that fails half-way.

#include "DbTransaction.h"
#include "GlobalUnit.h"
#include "ScriptProcessor.h"
#include "StoredProc.h"
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <memory>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// The entry tables as the sale and cash-out forms create and empty them.
const QString SaleLinesScript = QStringLiteral(
    "CREATE TEMPORARY TABLE IF NOT EXISTS penjualan_detail_temp ("
    " kodebarang varchar(20) NOT NULL, jumlahitem int(11), hargajual decimal(19,4),"
    " discountitem_persentase decimal(19,4) DEFAULT '0.0000',"
    " discountitem_nominal decimal(19,4) DEFAULT '0.0000', idrak int(11),"
    " PRIMARY KEY (kodebarang, idrak));"
    "delete from penjualan_detail_temp");
// The ALTER after the delete resets the counter, so nomor_item starts again at 1 each time the
// form reopens. The expense test relies on this: Mentega gets 1 even though Tepung and Gula had
// taken 1 and 2 before.
const QString ExpenseLinesScript = QStringLiteral(
    "CREATE TEMPORARY TABLE IF NOT EXISTS pengeluaran_detail_temp ("
    " nomor_item int(11) NOT NULL AUTO_INCREMENT, nama_item varchar(50) NOT NULL,"
    " jumlah decimal(19,4) NOT NULL, harga decimal(19,4) NOT NULL,"
    " discount_item decimal(19,4) DEFAULT NULL, PRIMARY KEY (nomor_item));"
    "DELETE FROM pengeluaran_detail_temp;"
    "ALTER TABLE pengeluaran_detail_temp AUTO_INCREMENT=0");

// A shop with two racks and two products.
const QString GoodsScript = QStringLiteral(
    "insert into gudang (idgudang, asalgudang) values (1, 'Toko');"
    "insert into rak (idrak, idgudang, nama) values (1, 1, 'Depan'), (2, 1, 'Belakang');"
    "insert into barang (kodebarang, namabarang, satuan, hargajual)"
    " values ('RT01', 'Roti Tawar', 'pcs', 12500), ('DN02', 'Donat', 'pcs', 8000)");

// %1 takes the quoted document number. The insert has no column list, so it depends on
// penjualan_detail's column order, which positionalColumnOrder pins down.
const QString SaleCopy = QStringLiteral(
    "insert into penjualan_detail select %1, kodebarang, jumlahitem, hargajual,"
    " discountitem_persentase, discountitem_nominal, idrak from penjualan_detail_temp");

// The scripts here contain several ';'-separated statements, so they go through ScriptProcessor
// rather than ExecSQL.
void runScript(const QString &script)
{
    ScriptProcessor p;
    p.setScript(script);
    p.execute();
}

// Every row of a select, its values joined by "|" (a null as NULL).
QStringList resultRows(const QString &sql)
{
    // Reads every row by index through rowCount/valueAt, and every column by position in
    // fieldNames(). Each value becomes toString(), with a null shown as NULL.
    auto q = OpenQuery(sql);
    QStringList out;
    for (int r = 0; r < q->rowCount(); ++r) {
        QStringList values;
        for (int c = 0; c < q->fieldNames().size(); ++c)
            values << (q->valueAt(r, c).isNull() ? QStringLiteral("NULL") : q->valueAt(r, c).toString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// The database error number `action` fails with, 0 when it succeeds.
template <class Action>
int errorCodeOf(Action action)
{
    // Only EDatabaseError is caught. Any other exception leaves the test function.
    try {
        action();
    } catch (const EDatabaseError &e) {
        return e.errorCode();
    }
    return 0;
}

} // namespace

// Read-only functions share m_schemaDb. Every other function gets a fresh m_db of its own in init,
// which cleanup deletes, so writes never leak between test functions.
class TestSchemaRoutines : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;        // this test function's own
    FreshDatabase *m_schemaDb = nullptr;  // shared by the functions that only read
    QSqlDatabase m_conn;
    // One StoredProc is reused for every routine call. callProc renames it, closes it and refills
    // its parameters each time.
    StoredProc m_zsp;

    // Called the way the transaction forms call a routine through zsp.
    void callProc(const QString &name, const QVariantList &args)
    {
        m_zsp.setStoredProcName(name);
        m_zsp.closeProc();
        // Parameters are set by position from index 0, so args must follow the routine's declared
        // parameter order.
        for (int i = 0; i < args.size(); ++i)
            m_zsp.setParamValue(i, args[i]);
        m_zsp.execProc();
    }
    QString documentNumber(const QString &key)
    {
        // sp_kode's second parameter is its output. It is passed as a null QVariant and read back
        // as paramValue(1).
        callProc(QStringLiteral("sp_kode"), {key, QVariant()});
        return m_zsp.paramValue(1).toString();
    }
    // Two sale lines in the entry table, one per rack.
    void enterSaleLines()
    {
        // Creates or empties the entry table first. The lines are RT01: 3 × 12500 with 10% and
        // 1250 off on rack 1, and DN02: 2 × 8000 with no discount on rack 2.
        runScript(SaleLinesScript);
        ExecSQL(QStringLiteral("insert into penjualan_detail_temp values"
                               " ('RT01', 3, 12500, 10, 1250, 1), ('DN02', 2, 8000, 0, 0, 2)"));
    }

private slots:
    void initTestCase()
    {
        m_schemaDb = new FreshDatabase;
    }
    void cleanupTestCase()
    {
        m_conn.close();
        delete m_schemaDb;
    }
    void init()
    {
        recorder().clear();
        const QByteArray function = QTest::currentTestFunction();
        // permanentTables and positionalColumnOrder only read the schema, so they share
        // m_schemaDb. For them m_db stays nullptr, and the delete in cleanup does nothing.
        const bool readsOnly = function == "permanentTables" || function == "positionalColumnOrder";
        if (!readsOnly)
            m_db = new FreshDatabase;
        m_conn = connectShared((readsOnly ? m_schemaDb : m_db)->name());
    }
    void cleanup()
    {
        m_zsp.closeProc();
        m_conn.close();
        // Resetting to nullptr lets a following read-only function's cleanup delete it safely;
        // deleting it a second time would be a double delete.
        delete m_db;
        m_db = nullptr;
    }

    void permanentTables()
    {
        // The 43 application tables. The size check below makes an accidental edit to this list
        // show up.
        QStringList expected = {
            "kategori_barang", "gudang", "rak", "departement", "jabatan", "karyawan", "pelanggan",
            "supplier", "biaya", "kas", "termin", "perusahaan", "barang", "barang_stok", "expired_logo",
            "barang_mentah", "barang_mentah_stok", "penyesuaian_keterangan", "user", "user_mainmenu",
            "user_hakakses", "kasir", "kasir_rak_detail", "pemasukan", "pengeluaran", "pengeluaran_detail",
            "mutasi_kas", "rek_piutang_karyawan", "angsuran_karyawan", "penjualan", "penjualan_detail",
            "produk_masuk", "produk_masuk_detail", "penyesuaian", "penyesuaian_detail", "pembelian",
            "pembelian_detail", "reseller", "reseller_detail", "reseller_stok", "reseller_setoran",
            "reseller_setoran_detail", "reseller_retur"};
        QCOMPARE(expected.size(), 43);
        // The numbering counters and the list of scripts the database has had.
        expected << QStringLiteral("nomor_dokumen") << QStringLiteral("schema_version");
        // A cluster node's own counters, and the rows the checks that guard a write write.
        expected << QStringLiteral("nomor_dokumen_simpul") << QStringLiteral("penjaga_tulis");
        // Sorted to match "order by table_name". The whole list is compared, so any extra or
        // missing base table fails the test.
        expected.sort();
        QCOMPARE(resultRows(QStringLiteral("select table_name from information_schema.tables where table_schema = database()"
                                     " and table_type = 'BASE TABLE' order by table_name")),
                 expected);
    }

    // Tables filled by insert-from-select without a column list.
    void positionalColumnOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("penjualan_detail") << "penjualan_detail"
            << "nonotajual,kodebarang,jumlahitem,hargajual,discountitem_persentase,discountitem_nominal,idrak";
        QTest::newRow("pengeluaran_detail") << "pengeluaran_detail"
            << "nobukti,nomor_item,nama_item,jumlah,harga,discount_item";
        QTest::newRow("produk_masuk_detail") << "produk_masuk_detail"
            << "noprodukjadi,kodebarang,idrak,jumlah,hargajual,hargapokok,jumlahhari_expired,tanggal_expired";
        QTest::newRow("penyesuaian_detail") << "penyesuaian_detail"
            << "nopenyesuaian,kodebarang,stoklama,stokbaru,idrak,keterangan,catatan";
        QTest::newRow("pembelian_detail") << "pembelian_detail" << "nofaktur,kodebarangmentah,idrak,jumlah,hargabeli";
        QTest::newRow("reseller_detail") << "reseller_detail"
            << "nonotareseller,kodebarang,idrak,jumlah,hargajual,diskonitem_persentase,diskonitem_nominal,"
               "expired_jumlahhari,expired_tanggal";
        QTest::newRow("reseller_setoran_detail") << "reseller_setoran_detail"
            << "nonotasetoran,kodebarang,expired_tanggal,hargajual,stok_terjual";
        QTest::newRow("reseller_retur") << "reseller_retur"
            << "nonotasetoran,kodebarang,expired_tanggal,hargajual,stok_retur";
        QTest::newRow("user_hakakses") << "user_hakakses" << "iduser,idmenu,status";
    }
    void positionalColumnOrder()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        // group_concat ordered by ordinal_position gives the columns comma-joined in table order.
        // QuotedStr turns the table name into an SQL string literal.
        QCOMPARE(scalar(QStringLiteral("select group_concat(column_name order by ordinal_position)"
                                       " from information_schema.columns where table_schema = database()"
                                       " and table_name = ") + QuotedStr(table)).toString(),
                 columns);
    }

    void duplicateKeyIs1062_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("user.uname") << "user" << "uname" << "kasir1";
        QTest::newRow("kategori_barang.kodekategoribarang") << "kategori_barang" << "kodekategoribarang" << "RTI";
        QTest::newRow("karyawan.nik") << "karyawan" << "nik" << "K-001";
    }
    void duplicateKeyIs1062()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QString sql;
        InsertRecord(table, {field}, {value}, true, sql);
        // The first InsertRecord succeeded; the identical second one must fail with 1062, MySQL's
        // duplicate-key error. The count below confirms that the failed insert added nothing.
        QCOMPARE(errorCodeOf([&] { InsertRecord(table, {field}, {value}, true, sql); }), 1062);
        QCOMPARE(scalar(QStringLiteral("select count(*) from `%1` where `%2` = %3").arg(table, field, QuotedStr(value))).toInt(), 1);
    }

    void deletingUsedMasterRowIs1451_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        // Each fixture inserts a master row with key 7 and one row that refers to it. Deleting the
        // master must fail with 1451, the foreign-key refusal, and leave it in place.
        QTest::newRow("gudang used by rak") << "insert into gudang (idgudang, asalgudang) values (7, 'Toko');"
                                               "insert into rak (idgudang, nama) values (7, 'Depan')"
                                            << "gudang" << "idgudang";
        QTest::newRow("kas used by pemasukan") << "insert into kas (idkas, kas) values (7, 'Kas Toko');"
                                                  "insert into pemasukan (nokwitansi, tanggal, idkas, jumlahnominal)"
                                                  " values ('KM0000001', '2024-05-01', 7, 50000)"
                                               << "kas" << "idkas";
        QTest::newRow("departement used by jabatan") << "insert into departement (iddepartement, namadepartement) values (7, 'Produksi');"
                                                        "insert into jabatan (jabatan, iddepartement) values ('Koki', 7)"
                                                     << "departement" << "iddepartement";
    }
    void deletingUsedMasterRowIs1451()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, table);
        QFETCH(QString, key);
        runScript(fixture);
        QString sql;
        QCOMPARE(errorCodeOf([&] { DeleteRecord(table, {key}, {QStringLiteral("7")}, true, sql); }), 1451);
        QCOMPARE(scalar(QStringLiteral("select count(*) from `%1` where `%2` = 7").arg(table, key)).toInt(), 1);
    }

    void columnNamesIgnoreCaseAndDoubleQuotesAreLiterals()
    {
        ExecSQL(QStringLiteral("insert into kas (kas, saldoawal) values ('Kas Toko', 500)"));
        // idKas and idkas must return the same rows. In the second select, the double-quoted "Kas
        // Masuk" is read as a string value, not a column, and "total" as an alias. The sum is 500
        // although only saldoawal was given, because a new account starts at its opening balance.
        QCOMPARE(resultRows(QStringLiteral("select idKas, Kas from kas")), resultRows(QStringLiteral("select idkas, kas from kas")));
        QCOMPARE(resultRows(QStringLiteral("select \"Kas Masuk\" as \"jenis\", sum(saldo)\"total\" from kas where idKas > 0")),
                 QStringList{QStringLiteral("Kas Masuk|500")});
    }

    void entryTableBelongsToItsConnection()
    {
        runScript(SaleLinesScript);
        ExecSQL(QStringLiteral("insert into penjualan_detail_temp (kodebarang, jumlahitem, hargajual, idrak)"
                               " values ('RT01', 2, 12500, 1)"));
        {
            // A temporary table exists only on the connection that created it, so a second
            // connection gets 1146, table not found.
            QSqlDatabase other = openExtraConnection(QStringLiteral("other"), m_db->name());
            QSqlQuery q(other);
            QVERIFY(!q.exec(QStringLiteral("select count(*) from penjualan_detail_temp")));
            QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("1146"));
        }
        // Called after the inner block has destroyed the query and the database handle, because
        // removeDatabase expects the connection to be unused.
        QSqlDatabase::removeDatabase(QStringLiteral("other"));

        // The form opened again on the same connection: still there, and empty.
        runScript(SaleLinesScript);
        QCOMPARE(scalar(QStringLiteral("select count(*) from penjualan_detail_temp")).toInt(), 0);

        const QString line = QStringLiteral("insert into penjualan_detail_temp (kodebarang, jumlahitem, hargajual, idrak)"
                                            " values ('RT01', %1, 12500, %2)");
        ExecSQL(line.arg(2).arg(1));
        // The key is (kodebarang, idrak): RT01 twice on rack 1 gives 1062, while RT01 on rack 2
        // below is accepted.
        QCOMPARE(errorCodeOf([&] { ExecSQL(line.arg(5).arg(1)); }), 1062);
        ExecSQL(line.arg(4).arg(2));
        QCOMPARE(resultRows(QStringLiteral("select kodebarang, jumlahitem, idrak from penjualan_detail_temp order by idrak")),
                 QStringList({"RT01|2|1", "RT01|4|2"}));
    }

    void saleLinesCopiedByPosition()
    {
        runScript(GoodsScript);
        enterSaleLines();
        const QString no = documentNumber(QStringLiteral("penjualan"));
        QString sql;
        InsertRecord(QStringLiteral("penjualan"), {"nonotajual", "tanggal", "jumlahtotal"},
                     {no, "2024-05-01 10:15:00", "50000"}, true, sql);
        ExecSQL(SaleCopy.arg(QuotedStr(no)));
        // select * must give the document number followed by the entry columns in their order. For
        // example, RT01|3|12500|10|1250|1 keeps the percentage and the nominal discount in their
        // own places.
        QCOMPARE(resultRows(QStringLiteral("select * from penjualan_detail order by idrak")),
                 QStringList({no + "|RT01|3|12500|10|1250|1",
                              no + "|DN02|2|8000|0|0|2"}));
    }

    void expenseLinesRenumberedAndCopiedByPosition()
    {
        runScript(ExpenseLinesScript);
        const QString line = QStringLiteral("insert into pengeluaran_detail_temp (nama_item, jumlah, harga, discount_item)"
                                            " values (%1, %2, %3, %4)");
        ExecSQL(line.arg("'Tepung'", "2", "11000", "0"));
        ExecSQL(line.arg("'Gula'", "1", "15000", "0"));
        // The second run empties the table and resets its counter, so only Mentega and Telur
        // remain, numbered 1 and 2.
        runScript(ExpenseLinesScript);
        ExecSQL(line.arg("'Mentega'", "1.5", "42000", "500"));
        ExecSQL(line.arg("'Telur'", "3", "2000", "NULL"));

        const QString no = documentNumber(QStringLiteral("pengeluaran"));
        QString sql;
        InsertRecord(QStringLiteral("pengeluaran"), {"nobukti", "nonota", "tanggal", "namatransaksi", "jumlahbiaya"},
                     {no, "N-17", "2024-05-01", "Belanja bahan", "68500"}, true, sql);
        ExecSQL(QStringLiteral("insert into pengeluaran_detail select %1, nomor_item, nama_item, jumlah, harga,"
                               " discount_item from pengeluaran_detail_temp").arg(QuotedStr(no)));
        // The fractional quantity 1.5 and the NULL discount come through the copy unchanged.
        QCOMPARE(resultRows(QStringLiteral("select * from pengeluaran_detail order by nomor_item")),
                 QStringList({no + "|1|Mentega|1.5|42000|500", no + "|2|Telur|3|2000|NULL"}));
    }

    void documentNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("penjualan") << "penjualan" << "JL0000001" << "JL0000002";
        QTest::newRow("reseller_setoran") << "reseller_setoran" << "RS0000001" << "RS0000002";
    }
    void documentNumbers()
    {
        QFETCH(QString, key);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // A number is the kind's prefix plus a 7-digit zero-padded counter, starting at 1 in a
        // fresh database. The angsuran check shows that two penjualan numbers do not move another
        // kind's counter.
        QCOMPARE(documentNumber(key), first);
        QCOMPARE(documentNumber(key), second);
        // Each kind counts on its own.
        QCOMPARE(documentNumber(QStringLiteral("angsuran")), QStringLiteral("AK0000001"));
    }

    void unknownDocumentKeyFails()
    {
        // 1644 is the error raised by a SIGNAL in a routine. The output parameter is left null, so
        // no number was issued.
        QCOMPARE(errorCodeOf([&] { documentNumber(QStringLiteral("faktur")); }), 1644);
        QVERIFY(m_zsp.paramValue(1).isNull());
    }

    // Workstations asking for numbers at the same time never get the same one.
    void numberingUnderParallelCallers()
    {
        // 6 threads × 100 calls gives 600 numbers. Each thread opens its own named connection,
        // because a Qt SQL connection may only be used from the thread that created it.
        const int threads = 6, calls = 100;
        QVector<QStringList> numbers(threads), failures(threads);
        std::vector<std::unique_ptr<QThread>> workers;
        const QString database = m_db->name();
        for (int t = 0; t < threads; ++t) {
            // numbers and failures are captured by reference. Each thread appends only to its own
            // slot t, and the slots are read only after every worker has been waited for.
            workers.emplace_back(QThread::create([t, calls, database, &numbers, &failures] {
                const QString name = QStringLiteral("parallel-%1").arg(t);
                {
                    QSqlDatabase db = openExtraConnection(name, database);
                    QSqlQuery q(db);
                    for (int i = 0; i < calls; ++i) {
                        // @n is a session variable, so each connection reads back its own result
                        // even while the others call sp_kode at the same time.
                        if (!q.exec(QStringLiteral("CALL sp_kode('penjualan', @n)")) || !q.exec(QStringLiteral("SELECT @n"))
                            || !q.next()) {
                            // A failure is recorded and the loop goes on, so the comparison below
                            // reports the error texts per thread.
                            failures[t] << q.lastError().text();
                            continue;
                        }
                        numbers[t] << q.value(0).toString();
                    }
                    db.close();
                }
                // Runs after the inner block has destroyed the query and the database handle, so
                // the connection is no longer in use when it is removed.
                QSqlDatabase::removeDatabase(name);
            }));
            workers.back()->start();
        }
        for (auto &w : workers)
            w->wait();

        QStringList all;
        for (int t = 0; t < threads; ++t) {
            QCOMPARE(failures[t], QStringList());
            all << numbers[t];
        }
        QStringList expected;
        for (int n = 1; n <= threads * calls; ++n)
            expected << QStringLiteral("JL%1").arg(n, 7, 10, QLatin1Char('0'));
        all.sort();
        // The sorted union must equal JL0000001..JL0000600 exactly, which rules out both
        // duplicates and gaps. The main connection's next number is then JL0000601.
        QCOMPARE(all, expected);
        QCOMPARE(documentNumber(QStringLiteral("penjualan")), QStringLiteral("JL0000601"));
    }

    void cashBalanceMovesRelatively()
    {
        // saldo sent by a form is ignored: a new account starts at its opening balance.
        ExecSQL(QStringLiteral("insert into kas (idkas, kas, saldoawal, saldo) values (4, 'Kas Toko', 1000000, 5)"));
        const QString saldo = QStringLiteral("select saldo from kas where idkas = 4");
        // The saldo of 5 given in the insert was ignored, so the balance is 1000000.
        QCOMPARE(scalar(saldo).toDouble(), 1000000.0);
        callProc(QStringLiteral("sp_update_saldo_kas"), {4, 250000.5, "+"});
        QCOMPARE(scalar(saldo).toDouble(), 1250000.5);
        {
            // Another workstation books on the same account in between.
            QSqlDatabase other = openExtraConnection(QStringLiteral("other"), m_db->name());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("CALL sp_update_saldo_kas(4, 1000, '+')")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        callProc(QStringLiteral("sp_update_saldo_kas"), {4, 51000.5, "-"});
        // The routine moves the stored balance instead of overwriting it: 1250000.5 + 1000 from
        // the other connection − 51000.5 = 1200000.
        QCOMPARE(scalar(saldo).toDouble(), 1200000.0);

        // An operator other than + or - is refused with 1644, and the balance does not change.
        QCOMPARE(errorCodeOf([&] { callProc(QStringLiteral("sp_update_saldo_kas"), {4, 100.0, "*"}); }), 1644);
        QCOMPARE(scalar(saldo).toDouble(), 1200000.0);
    }

    void employeeReceivableOpensOnFirstUse()
    {
        ExecSQL(QStringLiteral("insert into karyawan (idkaryawan, nik, nama) values (5, 'K-005', 'Sari')"));
        const QString account = QStringLiteral("select idkaryawan, saldo_awal, saldo_piutang from rek_piutang_karyawan");
        // The invalid sign "x" is refused before any account row is created. The first "+" then
        // opens the account with saldo_awal 0 and a balance of 50000, and "-" 20000 leaves 30000.
        QCOMPARE(errorCodeOf([&] { callProc(QStringLiteral("sp_update_piutang_karyawan"), {5, 100.0, "x"}); }), 1644);
        QCOMPARE(resultRows(account), QStringList());
        callProc(QStringLiteral("sp_update_piutang_karyawan"), {5, 50000.0, "+"});
        QCOMPARE(resultRows(account), QStringList{QStringLiteral("5|0|50000")});
        callProc(QStringLiteral("sp_update_piutang_karyawan"), {5, 20000.0, "-"});
        QCOMPARE(resultRows(account), QStringList{QStringLiteral("5|0|30000")});
    }

    void stockFollowsIntakeAndSale()
    {
        // barang_stok gets rows only for rack 1, yet the intake puts 4 RT01 on rack 2. After the
        // routine runs, rack 2 shows 4 all the same.
        runScript(GoodsScript);
        // The goods form creates a product's rack rows with stock 0; rack 2 has none.
        runScript(QStringLiteral(
            "insert into barang_stok (kodebarang, idrak, stok) values ('RT01', 1, 0), ('DN02', 1, 0);"
            "insert into produk_masuk (noprodukjadi, tanggal) values ('PM0000001', '2024-05-01 05:30:00');"
            "insert into produk_masuk_detail (noprodukjadi, kodebarang, idrak, jumlah)"
            " values ('PM0000001', 'RT01', 1, 10), ('PM0000001', 'RT01', 2, 4), ('PM0000001', 'DN02', 1, 6)"));
        const QString stock = QStringLiteral(
            "select kodebarang, fn_totalstok(kodebarang, barangserial) as totalstok,"
            " fn_stokperrak(kodebarang, 1, barangserial) as stokrak1, fn_stokperrak(kodebarang, 2, barangserial) as stokrak2"
            " from barang order by kodebarang");
        // Inserting the intake rows alone does not move stock; only the routine call does. RT01
        // then totals 10 + 4 = 14.
        QCOMPARE(resultRows(stock), QStringList({"DN02|0|0|0", "RT01|0|0|0"}));
        callProc(QStringLiteral("sp_update_stok_produk"), {"PM0000001", "+"});
        QCOMPARE(resultRows(stock), QStringList({"DN02|6|6|0", "RT01|14|10|4"}));

        runScript(QStringLiteral(
            "insert into penjualan (nonotajual, tanggal) values ('JL0000001', '2024-05-01 09:00:00');"
            "insert into penjualan_detail (nonotajual, kodebarang, jumlahitem, hargajual, idrak)"
            " values ('JL0000001', 'RT01', 3, 12500, 1), ('JL0000001', 'DN02', 2, 8000, 1)"));
        callProc(QStringLiteral("sp_update_stok_jual"), {"JL0000001", "-"});
        // The sale takes 3 RT01 and 2 DN02 from rack 1, giving 10−3 = 7 and 6−2 = 4. Rack 2 is
        // untouched.
        QCOMPARE(resultRows(stock), QStringList({"DN02|4|4|0", "RT01|11|7|4"}));
    }

    // Ten loaves out on 1 May; on 2 May six sold and one returned.
    void resellerReport_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("report");
        // Report columns are out, sold, returned, left and value left. On 1 May, 10 loaves go out,
        // worth 10 × 12500 = 125000. On 2 May, 6 are sold and 1 returned, so 10 − 6 − 1 = 3 are
        // left, worth 37500. On 3 May the 3 carry over with no movement.
        QTest::newRow("day before") << QDate(2024, 4, 30) << QStringList();
        QTest::newRow("goods out") << QDate(2024, 5, 1) << QStringList{"RT01|Roti Tawar|10|0|0|10|125000"};
        QTest::newRow("deposit") << QDate(2024, 5, 2) << QStringList{"RT01|Roti Tawar|0|6|1|3|37500"};
        QTest::newRow("day after") << QDate(2024, 5, 3) << QStringList{"RT01|Roti Tawar|0|0|0|3|37500"};
    }
    void resellerReport()
    {
        QFETCH(QDate, day);
        QFETCH(QStringList, report);
        runScript(GoodsScript);
        runScript(QStringLiteral(
            "insert into karyawan (idkaryawan, nik, nama) values (5, 'K-005', 'Sari');"
            "insert into barang_stok (kodebarang, idrak, stok) values ('RT01', 1, 20);"
            "insert into reseller (nonotareseller, tanggal, idkaryawan, total) values ('RE0000001', '2024-05-01', 5, 125000);"
            "insert into reseller_detail values ('RE0000001', 'RT01', 1, 10, 12500, 0, 0, 3, '2024-05-04');"
            "insert into reseller_setoran (nonotasetoran, idkaryawan, tanggal) values ('RS0000001', 5, '2024-05-02');"
            "insert into reseller_setoran_detail values ('RS0000001', 'RT01', '2024-05-04', 12500, 6);"
            "insert into reseller_retur values ('RS0000001', 'RT01', '2024-05-04', 12500, 1)"));
        callProc(QStringLiteral("sp_update_stok_reseller"), {"RE0000001", "+"});
        callProc(QStringLiteral("sp_update_stok_setoran"), {"RS0000001", "-"});
        // 3 loaves remain with the reseller. Rack 1 holds 20 − 10 = 10, so the returned loaf does
        // not go back onto the rack.
        QCOMPARE(resultRows(QStringLiteral("select stok from reseller_stok")), QStringList{QStringLiteral("3")});
        QCOMPARE(scalar(QStringLiteral("select fn_stokperrak('RT01', 1, 0)")).toInt(), 10);

        // The report returns rows, so it is opened with openProc rather than executed. Its
        // parameters are the day and idkaryawan 5, and fields are read by name.
        m_zsp.setStoredProcName(QStringLiteral("sp_lap_reseller"));
        m_zsp.closeProc();
        m_zsp.setParamValue(0, day);
        m_zsp.setParamValue(1, 5);
        m_zsp.openProc();
        QStringList got;
        for (m_zsp.first(); !m_zsp.eof(); m_zsp.next()) {
            QStringList values;
            for (const char *f : {"kodebarang", "namabarang", "keluar", "terjual", "retur", "sisa", "nilai_sisa"})
                values << m_zsp.text(QLatin1String(f));
            got << values.join(QLatin1Char('|'));
        }
        QCOMPARE(got, report);
    }

    // A sale saved inside one transaction: a failure after the stock moved
    // takes back the header, the lines and the stock.
    void failedSaveLeavesNothing_data()
    {
        QTest::addColumn<bool>("failLate");
        QTest::addColumn<int>("sales");
        QTest::addColumn<int>("stock");
        // On completion, rack 1 holds 10 − 3 = 7 and the account holds 50000. When the cash
        // booking fails, nothing of the sale remains.
        QTest::newRow("completes") << false << 1 << 7;
        QTest::newRow("cash booking fails") << true << 0 << 10;
    }
    void failedSaveLeavesNothing()
    {
        QFETCH(bool, failLate);
        QFETCH(int, sales);
        QFETCH(int, stock);
        runScript(GoodsScript);
        ExecSQL(QStringLiteral("insert into barang_stok (kodebarang, idrak, stok) values ('RT01', 1, 10), ('DN02', 2, 10)"));
        ExecSQL(QStringLiteral("insert into kas (idkas, kas) values (1, 'Kas Toko')"));
        enterSaleLines();
        // tx.commit() is reached only if every step succeeds. With failLate set, account 99 does
        // not exist, so the cash booking throws 1644 after the header, the lines and the stock
        // have already been written, and tx goes out of scope without a commit.
        const int failed = errorCodeOf([&] {
            DbTransaction tx;
            const QString no = documentNumber(QStringLiteral("penjualan"));
            QString sql;
            InsertRecord(QStringLiteral("penjualan"), {"nonotajual", "tanggal", "idkas", "jumlahtotal"},
                         {no, "2024-05-01 10:15:00", "1", "50000"}, true, sql);
            ExecSQL(SaleCopy.arg(QuotedStr(no)));
            callProc(QStringLiteral("sp_update_stok_jual"), {no, "-"});
            callProc(QStringLiteral("sp_update_saldo_kas"), {failLate ? 99 : 1, 50000.0, "+"});
            tx.commit();
        });
        QCOMPARE(failed, failLate ? 1644 : 0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from penjualan")).toInt(), sales);
        QCOMPARE(scalar(QStringLiteral("select count(*) from penjualan_detail")).toInt(), 2 * sales);
        QCOMPARE(scalar(QStringLiteral("select fn_stokperrak('RT01', 1, 0)")).toInt(), stock);
        // The account was inserted with no opening balance, so it reads 0 after the failed save
        // and 50000 after a completed one.
        QCOMPARE(scalar(QStringLiteral("select saldo from kas where idkas = 1")).toDouble(), sales * 50000.0);
    }
};

KANDIRA_TEST_MAIN(TestSchemaRoutines)
#include "tst_schema_routines.moc"

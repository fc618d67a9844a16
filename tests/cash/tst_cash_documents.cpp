// The cash documents without windows: every kind of document and every
// operation on it, with every balance read back from the database.

#include "CashDocuments.h"
#include "CashTestHelpers.h"

#include <any>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Outcome of the operation under test: Ok if it returned, Refused on EDocumentRefused, DbError on
// EDatabaseError. balances compares it as an int.
enum Outcome { Ok, Refused, DbError };

// One document kind behind a common face: add to an account, read back,
// edit to an account and amount, delete. For a transfer the account is the
// target (the source is always account 1); for cash out "lines" the amount
// is made of two item lines, one of them 2 x 10.000 less 1.000 a unit.
struct Kind {
    // balances counts the rows of this table afterwards to check how many documents exist.
    QString table;
    // add returns the new document's key. read, edit and remove stay empty for instalments, so
    // only add rows are written for them.
    std::function<QString(int account, double amount)> add;
    // read loads the stored document into a std::any. That copy is what edit and remove are later
    // given as the version the caller saw.
    std::function<std::any(const QString &key)> read;
    // The old version passed on is always the untouched copy, so repeating an edit or deleting
    // after someone else's edit sends a version that no longer matches the stored row. The test
    // expects a refusal in that case.
    std::function<void(const std::any &asRead, int account, double amount)> edit;
    std::function<void(const std::any &asRead)> remove;
};

// The two lines' subtotals add up to amount. Kabel is 2 x (10.000 - 1.000) = 18.000 and Lampu is 1
// x (amount - 18.000). For 100.000 that gives 18.000 + 82.000.
QVector<KasKeluarLine> linesFor(double amount)
{
    return {{1, QStringLiteral("Kabel"), 2, 10000, 1000}, {2, QStringLiteral("Lampu"), 1, amount - 18000, 0}};
}

Kind kindNamed(const QString &name)
{
    // One fixed date for every document, so stored rows do not depend on the day the test runs.
    const QDate day(2026, 12, 12);
    if (name == QLatin1String("in"))
        return {"pemasukan",
                [=](int account, double amount) {
                    return KasMasuk::add({QString(), day, "R1", "Toko A", "Titipan", account, amount, "catatan", 1});
                },
                [](const QString &key) { KasMasukDoc d; KasMasuk::load(key, d); return std::any(d); },
                [](const std::any &asRead, int account, double amount) {
                    KasMasukDoc d = std::any_cast<KasMasukDoc>(asRead);
                    d.idkas = account;
                    d.jumlahnominal = amount;
                    // The edit also sets the user to 2, the fixture's admin, so the new version
                    // differs from the stored one in more than account and amount.
                    d.iduser = 2;
                    // The old version is cast afresh from asRead rather than taken from d. The
                    // edit therefore always states what was read, even after an earlier edit
                    // changed the row.
                    KasMasuk::edit(std::any_cast<KasMasukDoc>(asRead), d);
                },
                [](const std::any &asRead) { KasMasuk::remove(std::any_cast<KasMasukDoc>(asRead)); }};
    if (name == QLatin1String("out") || name == QLatin1String("out with lines")) {
        const bool withLines = name != QLatin1String("out");
        return {"pengeluaran",
                [=](int account, double amount) {
                    // With lines the header amount is 0 and the lines carry the total. Without
                    // lines the whole amount goes in the header and no lines are passed.
                    return withLines ? KasKeluar::add({QString(), "N1", day, "Servis", 1, account, 1, "c", 0}, linesFor(amount))
                                     : KasKeluar::add({QString(), "N1", day, "Servis", 1, account, 1, "c", amount}, {});
                },
                [](const QString &key) { KasKeluarDoc d; KasKeluar::load(key, d); return std::any(d); },
                [=](const std::any &asRead, int account, double amount) {
                    KasKeluarDoc d = std::any_cast<KasKeluarDoc>(asRead);
                    d.idkas = account;
                    // Editing with lines clears the header amount again and sends a fresh set of
                    // lines for the new total.
                    d.jumlahbiaya = withLines ? 0 : amount;
                    // Every edit also switches the expense kind from 1 to 2.
                    d.idbiaya = 2;
                    KasKeluar::edit(std::any_cast<KasKeluarDoc>(asRead), d, withLines ? linesFor(amount) : QVector<KasKeluarLine>{});
                },
                [](const std::any &asRead) { KasKeluar::remove(std::any_cast<KasKeluarDoc>(asRead)); }};
    }
    if (name == QLatin1String("transfer"))
        return {"mutasi_kas",
                [=](int account, double amount) { return MutasiKas::add({QString(), day, "Setor", 1, account, amount, 1}); },
                [](const QString &key) { MutasiKasDoc d; MutasiKas::load(key, d); return std::any(d); },
                [](const std::any &asRead, int account, double amount) {
                    MutasiKasDoc d = std::any_cast<MutasiKasDoc>(asRead);
                    // Only the target and the amount change, so the source stays account 1 in
                    // every transfer edit.
                    d.idkas_tujuan = account;
                    d.jumlahnominal = amount;
                    MutasiKas::edit(std::any_cast<MutasiKasDoc>(asRead), d);
                },
                [](const std::any &asRead) { MutasiKas::remove(std::any_cast<MutasiKasDoc>(asRead)); }};
    // Instalments are only ever added; the account is where the money goes,
    // and account 4 stands for employee 2, whose receivable cannot change.
    return {"angsuran_karyawan",
            [=](int account, double amount) {
                // Employee 2's payment goes into account 1. The failure therefore comes from the
                // receivable trigger alone, and account 1 must roll back with it to 1.000.000.
                return account == 4 ? Angsuran::add({QString(), 2, day, amount, "cicilan", 1, 1})
                                    : Angsuran::add({QString(), 1, day, amount, "cicilan", account, 1});
            },
            {}, {}, {}};
}

} // namespace

// Each test gets its own database from DatabasePerTest, filled by cashFixture, so every test
// starts from the fixture's balances and an empty set of documents.
class TestCashDocuments : public QObject {
    Q_OBJECT

    DatabasePerTest m_database;

private slots:
    void init()
    {
        // The database must be started before the fixture inserts into it.
        m_database.start();
        cashFixture();
    }
    void cleanup() { m_database.finish(); }

    // Accounts start at 1 = 1.000.000, 2 = 500.000, 3 = 0; employee 1 owes
    // 500.000. Every case first adds 100.000 to (in) or from (out) account 1,
    // from account 1 to 2 (transfer), or into account 1 (instalment); then:
    // "edit amount" to 150.000; "edit account" to account 2 (transfer: target
    // 3); "delete twice" with the same row; "second save" of the same edit;
    // "stale delete" after another workstation edited it to 120.000;
    // "fail add" and "fail edit" to account 4, whose balance cannot change;
    // "delete unsaved" of a document a window never read (no number).
    void balances_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<double>>("expected"); // accounts 1, 2, 3, receivable of employee 1
        // The number of rows left in the kind's table once the operation is over.
        QTest::addColumn<int>("documents");
        // The Outcome is stored as an int and compared as an int.
        QTest::addColumn<int>("outcome");

        struct Row {
            const char *op;
            QList<double> balances;
            int documents;
            Outcome outcome;
        };
        // Rows are named "kind, operation", for example "in, add", so a failure names both the
        // kind and the operation.
        auto addRows = [](const char *kind, const QList<Row> &rows) {
            for (const Row &r : rows)
                QTest::addRow("%s, %s", kind, r.op) << QString::fromLatin1(kind) << QString::fromLatin1(r.op)
                                                   << r.balances << r.documents << int(r.outcome);
        };
        // Cash in adds to the account. For edit account, 100.000 moves from account 1 back to
        // account 2, giving 1.000.000 and 600.000. For stale delete, the other workstation's
        // 120.000 stands and the refused delete leaves 1.120.000.
        addRows("in", {{"add", {1100000, 500000, 0, 500000}, 1, Ok},
                       {"edit amount", {1150000, 500000, 0, 500000}, 1, Ok},
                       {"edit account", {1000000, 600000, 0, 500000}, 1, Ok},
                       {"delete", {1000000, 500000, 0, 500000}, 0, Ok},
                       {"delete twice", {1000000, 500000, 0, 500000}, 0, Refused},
                       {"second save", {1150000, 500000, 0, 500000}, 1, Refused},
                       {"stale delete", {1120000, 500000, 0, 500000}, 1, Refused},
                       {"fail add", {1000000, 500000, 0, 500000}, 0, DbError},
                       {"fail edit", {1100000, 500000, 0, 500000}, 1, DbError},
                       {"delete unsaved", {1100000, 500000, 0, 500000}, 1, Refused}});
        // Cash out takes from the account. For fail edit, the move to account 4 rolls back whole
        // and leaves the 900.000 from the add. For stale delete, 1.000.000 - 120.000 = 880.000
        // remains.
        for (const char *out : {"out", "out with lines"})
            addRows(out, {{"add", {900000, 500000, 0, 500000}, 1, Ok},
                          {"edit amount", {850000, 500000, 0, 500000}, 1, Ok},
                          {"edit account", {1000000, 400000, 0, 500000}, 1, Ok},
                          {"delete", {1000000, 500000, 0, 500000}, 0, Ok},
                          {"delete twice", {1000000, 500000, 0, 500000}, 0, Refused},
                          {"second save", {850000, 500000, 0, 500000}, 1, Refused},
                          {"stale delete", {880000, 500000, 0, 500000}, 1, Refused},
                          {"fail add", {1000000, 500000, 0, 500000}, 0, DbError},
                          {"fail edit", {900000, 500000, 0, 500000}, 1, DbError},
                          {"delete unsaved", {900000, 500000, 0, 500000}, 1, Refused}});
        // For transfer edit account, the target moves from 2 to 3. Account 1 stays at 900.000,
        // account 2 returns to 500.000 and account 3 gets 100.000.
        addRows("transfer", {{"add", {900000, 600000, 0, 500000}, 1, Ok},
                             {"edit amount", {850000, 650000, 0, 500000}, 1, Ok},
                             {"edit account", {900000, 500000, 100000, 500000}, 1, Ok},
                             {"delete", {1000000, 500000, 0, 500000}, 0, Ok},
                             {"delete twice", {1000000, 500000, 0, 500000}, 0, Refused},
                             {"second save", {850000, 650000, 0, 500000}, 1, Refused},
                             {"stale delete", {880000, 620000, 0, 500000}, 1, Refused},
                             {"fail add", {1000000, 500000, 0, 500000}, 0, DbError},
                             {"fail edit", {900000, 600000, 0, 500000}, 1, DbError},
                             {"delete unsaved", {900000, 600000, 0, 500000}, 1, Refused}});
        // The instalment add raises account 1 by 100.000 and lowers employee 1's 500.000
        // receivable to 400.000. The failing add, through employee 2, leaves everything as it was.
        addRows("instalment", {{"add", {1100000, 500000, 0, 400000}, 1, Ok},
                               {"fail add", {1000000, 500000, 0, 500000}, 0, DbError}});
    }
    void balances()
    {
        QFETCH(QString, kind);
        QFETCH(QString, operation);
        QFETCH(QList<double>, expected);
        QFETCH(int, documents);
        QFETCH(int, outcome);
        const Kind k = kindNamed(kind);
        // This counts the document-number rows whose number has moved past zero.
        const QString outOfTheWay = "select count(*) from nomor_dokumen where nomor > 0";

        Outcome got = Ok;
        try {
            if (operation == QLatin1String("fail add")) {
                // Going straight to account 4 makes the Kas Rusak trigger fail the add for cash
                // in, cash out and transfer alike. For transfer, account 4 is the target.
                k.add(4, 100000);
            } else {
                // Transfers start with target 2, because the source is always 1 and a transfer to
                // its own source is refused.
                const QString key = k.add(kind == QLatin1String("transfer") ? 2 : 1, 100000);
                QVERIFY(!key.isEmpty());
                // Instalments have no read, so asRead stays empty. Only add and fail add rows
                // exist for them, and neither reaches edit or remove.
                const std::any asRead = k.read ? k.read(key) : std::any();
                if (operation == QLatin1String("edit amount"))
                    k.edit(asRead, kind == QLatin1String("transfer") ? 2 : 1, 150000);
                else if (operation == QLatin1String("edit account"))
                    k.edit(asRead, kind == QLatin1String("transfer") ? 3 : 2, 100000);
                else if (operation == QLatin1String("delete"))
                    k.remove(asRead);
                else if (operation == QLatin1String("delete twice")) {
                    k.remove(asRead);
                    // The second remove still carries the copy of a row that is now gone, so it is
                    // refused. The first delete stands, which is why the expected result is zero
                    // documents and Refused.
                    k.remove(asRead);
                } else if (operation == QLatin1String("second save")) {
                    const int account = kind == QLatin1String("transfer") ? 2 : 1;
                    k.edit(asRead, account, 150000);
                    // The first edit succeeds and the balances show 150.000. The second still
                    // sends the original copy as the old version and is refused.
                    k.edit(asRead, account, 150000);
                } else if (operation == QLatin1String("stale delete")) {
                    // This edit plays the other workstation. The remove below then carries a copy
                    // that predates it.
                    k.edit(asRead, kind == QLatin1String("transfer") ? 2 : 1, 120000); // the other workstation
                    k.remove(asRead);
                } else if (operation == QLatin1String("fail edit")) {
                    // The trigger on account 4 fails mid-save. The whole edit must roll back and
                    // leave the balances as they were after the add.
                    k.edit(asRead, 4, 100000);
                } else if (operation == QLatin1String("delete unsaved")) {
                    // Reading an empty key gives a document without a number. Removing it must be
                    // refused and leave the added document in place.
                    k.remove(k.read(QString()));
                }
            }
        } catch (const EDocumentRefused &e) {
            // Every refusal in this test must carry the document-changed message, whether the row
            // is gone, changed, or was never read.
            QCOMPARE(e.text(), MsgDocumentChanged);
            got = Refused;
        } catch (const EDatabaseError &e) {
            // Database errors may only come from the fixture's triggers, whose text is 'forced
            // failure'.
            QVERIFY2(e.message().contains("forced failure"), qPrintable(e.message()));
            got = DbError;
        }
        QCOMPARE(int(got), outcome);
        QCOMPARE((QList<double>{saldo(1), saldo(2), saldo(3), piutang(1)}), expected);
        // Account 4 is checked on every row, so no operation, failed or not, leaves part of a
        // change on it.
        QCOMPARE(saldo(4), 1000000.0);
        QCOMPARE(rows(k.table), documents);
        // Each document with lines stores exactly two detail rows, so deleted documents must take
        // their lines with them.
        if (kind == QLatin1String("out with lines"))
            QCOMPARE(rows("pengeluaran_detail"), documents * 2);
        // A failed add leaves no number used up either.
        if (operation == QLatin1String("fail add"))
            QCOMPARE(scalar(outOfTheWay).toInt(), 0);
    }

    // The amount with lines is the sum of the subtotals shown:
    // 2 x (10.000 - 1.000) = 18.000, not 2 x 10.000 - 1.000.
    void voucherAmountIsSumOfSubtotals()
    {
        const QVector<KasKeluarLine> lines{{1, "Kabel", 2, 10000, 1000}};
        QCOMPARE(lines[0].subtotal(), 18000.0);
        // The header amount of 99 is ignored and the lines' sum is stored instead, so 1.000.000 -
        // 18.000 = 982.000 leaves account 1.
        const QString key = KasKeluar::add({QString(), "N1", QDate(2026, 12, 12), "Servis", 1, 1, 1, "", 99}, lines);
        QCOMPARE(scalar("select jumlahbiaya from pengeluaran where nobukti='" + key + "'").toDouble(), 18000.0);
        QCOMPARE(saldo(1), 982000.0);
    }

    // Whoever calls, no line's discount takes its subtotal below zero or adds to it.
    void cashOutLineDiscountIsBounded_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("message");
        QTest::newRow("above the price") << 10001.0 << "Diskon tidak boleh melebihi Harga!";
        QTest::newRow("below zero") << -1.0 << "Diskon tidak boleh kurang dari 0!";
        // A discount equal to the price is accepted. Kabel's subtotal becomes 0 and Lampu's 5.000
        // makes a total of 5.000, leaving 995.000.
        QTest::newRow("equal to the price") << 10000.0 << QString();
    }
    void cashOutLineDiscountIsBounded()
    {
        QFETCH(double, discount);
        QFETCH(QString, message);
        const QVector<KasKeluarLine> lines{{1, "Kabel", 2, 10000, discount}, {2, "Lampu", 1, 5000, 0}};
        try {
            KasKeluar::add({QString(), "N1", QDate(2026, 12, 12), "Servis", 1, 1, 1, "", 0}, lines);
            QVERIFY(message.isEmpty());
        } catch (const EDocumentRefused &e) {
            QCOMPARE(e.text(), message);
        }
        // A refused line refuses the whole document, so neither the document nor any balance
        // change is stored.
        QCOMPARE(rows("pengeluaran"), message.isEmpty() ? 1 : 0);
        QCOMPARE(saldo(1), message.isEmpty() ? 995000.0 : 1000000.0);
    }

    void cashOutBalanceCheck_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("accepted");
        // Taking exactly the balance is accepted and leaves 0. One cent more is refused and
        // changes nothing.
        QTest::newRow("equal to the balance") << 1000000.0 << true;
        QTest::newRow("above the balance") << 1000000.01 << false;
    }
    void cashOutBalanceCheck()
    {
        QFETCH(double, amount);
        QFETCH(bool, accepted);
        try {
            KasKeluar::add({QString(), "N1", QDate(2026, 12, 12), "Servis", 1, 1, 1, "", amount}, {});
            QVERIFY(accepted);
        } catch (const EDocumentRefused &e) {
            QVERIFY(!accepted);
            QCOMPARE(e.text(), QStringLiteral("Jumlah uang kas tidak mencukupi untuk transaksi!"));
        }
        QCOMPARE(saldo(1), accepted ? 1000000.0 - amount : 1000000.0);
        QCOMPARE(rows("pengeluaran"), accepted ? 1 : 0);
    }

    // An edit is not checked against the balance.
    void cashOutEditHasNoBalanceCheck()
    {
        const QString key = KasKeluar::add({QString(), "N1", QDate(2026, 12, 12), "Servis", 1, 1, 1, "", 100000}, {});
        KasKeluarDoc asRead;
        QVERIFY(KasKeluar::load(key, asRead));
        KasKeluarDoc changed = asRead;
        changed.jumlahbiaya = 2500000;
        // The edit replaces the 100.000 charge with 2.500.000 and is not refused, so 1.000.000 -
        // 2.500.000 = -1.500.000.
        KasKeluar::edit(asRead, changed, {});
        QCOMPARE(saldo(1), -1500000.0);
    }

    void editReplacesLines()
    {
        const QString key = KasKeluar::add({QString(), "N1", QDate(2026, 12, 12), "Servis", 1, 1, 1, "", 0},
                                           {{1, "Kabel", 2, 10000, 1000}, {2, "Lampu", 1, 5000, 0}});
        KasKeluarDoc asRead;
        QVector<KasKeluarLine> stored;
        QVERIFY(KasKeluar::load(key, asRead, &stored));
        QCOMPARE(stored.size(), 2);
        // 2 x (10.000 - 1.000) + 5.000 = 23.000.
        QCOMPARE(asRead.jumlahbiaya, 23000.0);
        // The document is passed as both the old and new version, so only the lines change. The
        // old two lines must be dropped, not kept alongside the new one.
        KasKeluar::edit(asRead, asRead, {{2, "Lampu", 3, 5000, 500}});
        QVERIFY(KasKeluar::load(key, asRead, &stored));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].nomor_item, 2);
        QCOMPARE(stored[0].jumlah, 3.0);
        // 3 x (5.000 - 500) = 13.500, and the balance is adjusted from the old 23.000 charge to
        // the new total.
        QCOMPARE(asRead.jumlahbiaya, 13500.0);
        QCOMPARE(saldo(1), 1000000.0 - 13500);
    }

    void amountsOfZeroOrBelowAreRefused()
    {
        for (const char *kind : {"in", "out", "transfer", "instalment"}) {
            const Kind k = kindNamed(QString::fromLatin1(kind));
            for (const double amount : {0.0, -50000.0})
                QVERIFY_THROWS_EXCEPTION(EDocumentRefused, k.add(k.table == "mutasi_kas" ? 2 : 1, amount));
            QCOMPARE(rows(k.table), 0);
        }
        // Account 3 is left out because no refused add could have touched it.
        QCOMPARE((QList<double>{saldo(1), saldo(2), piutang(1)}), (QList<double>{1000000, 500000, 500000}));
    }

    void cashInNeedsAnAccount()
    {
        try {
            // An account of 0 stands for none chosen and is refused before anything is stored.
            KasMasuk::add({QString(), QDate(2026, 12, 12), "", "Toko", "Titipan", 0, 1000, "", 1});
            QFAIL("stored without an account");
        } catch (const EDocumentRefused &e) {
            QCOMPARE(e.text(), QStringLiteral("Alokasi Kas must be filled."));
        }
        QCOMPARE(rows("pemasukan"), 0);
    }

    void transferToTheSameAccountIsRefused()
    {
        try {
            // The message covers both cases, a source and target that are equal or a field left
            // empty.
            MutasiKas::add({QString(), QDate(2026, 12, 12), "Setor", 1, 1, 1000, 1});
            QFAIL("stored a transfer to its own source");
        } catch (const EDocumentRefused &e) {
            QCOMPARE(e.text(), QStringLiteral("Kas Sumber and Kas Tujuan must be different, must be filled."));
        }
        QCOMPARE(rows("mutasi_kas"), 0);
        QCOMPARE(saldo(1), 1000000.0);
    }

    // A transfer may take its source below zero, an instalment the
    // receivable below zero.
    void balancesMayGoBelowZero()
    {
        // The source goes from 500.000 to 500.000 - 700.000 = -200.000 and the transfer is not
        // refused.
        MutasiKas::add({QString(), QDate(2026, 12, 12), "Setor", 2, 3, 700000, 1});
        QCOMPARE(saldo(2), -200000.0);
        QCOMPARE(saldo(3), 700000.0);
        // The receivable goes from 500.000 to 500.000 - 650.000 = -150.000, and account 3 grows to
        // 700.000 + 650.000 = 1.350.000.
        Angsuran::add({QString(), 1, QDate(2026, 12, 12), 650000, "lunas", 3, 1});
        QCOMPARE(piutang(1), -150000.0);
        QCOMPARE(saldo(3), 1350000.0);
    }

    void instalmentLowersTheReceivable()
    {
        const QString key = Angsuran::add({QString(), 1, QDate(2026, 12, 12), 200000, "cicilan 1", 2, 1});
        // The first instalment number in a fresh database is AK0000001.
        QCOMPARE(key, QStringLiteral("AK0000001"));
        QCOMPARE(piutang(1), 300000.0);
        QCOMPARE(saldo(2), 700000.0);
        // concat_ws flattens the stored row into one string so every field is compared at once.
        // The amount is cast to a whole number and the date stripped of its time so the text is
        // predictable.
        QCOMPARE(scalar("select concat_ws('|', idkaryawan, date(tanggal), cast(nominal_bayar as signed), keterangan, idkas, iduser) "
                        "from angsuran_karyawan")
                     .toString(),
                 QStringLiteral("1|2026-12-12|200000|cicilan 1|2|1"));
    }

    // Texts go in as typed, quotes and backslashes included.
    void textsAreStoredAsTyped()
    {
        const QString odd = QStringLiteral("Toko O'Neil \\ 'x'");
        // Quotes and backslashes are spread over several fields, so each of those fields must come
        // back exactly as it went in.
        const QString key = KasMasuk::add({QString(), QDate(2026, 12, 12), "R'1", odd, "a\\b", 1, 1000, "c'", 1});
        KasMasukDoc stored;
        QVERIFY(KasMasuk::load(key, stored));
        QCOMPARE(stored.terimadari, odd);
        QCOMPARE(stored.untukpembayaran, QStringLiteral("a\\b"));
        QCOMPARE(stored.noreferensi, QStringLiteral("R'1"));
    }
};

KANDIRA_DOCUMENT_TEST_MAIN(TestCashDocuments)
#include "tst_cash_documents.moc"

// The cash documents: cash in, cash out with item lines, transfers and
// employee instalments, each on accounts of its own.
#include "CashDocuments.h"
#include "Fixtures.h"

#include <QDate>

namespace Kandira::Kill {
namespace {

// A balance large enough that no cash-out voucher is ever refused.
constexpr double LargeBalance = 1e12;

// ---- Cash in ----

void kasMasukSetUp()
{
    // Creates the operator and the account before the run, so the saves only look them up.
    operatorId();
    cashAccount(QStringLiteral("Kill cash in"));
}

void kasMasukSave(int i)
{
    // Looked up once per process on the first save. Initialising a function-local static is
    // thread-safe, so concurrent tills share one lookup.
    static const int idkas = cashAccount(QStringLiteral("Kill cash in"));
    KasMasukDoc d;
    d.tanggal = QDate::currentDate();
    d.noreferensi = QStringLiteral("R%1").arg(i);
    d.terimadari = QStringLiteral("Kill harness");
    d.untukpembayaran = QStringLiteral("Test");
    d.idkas = idkas;
    // 1000 + (i % 7) * 250 ranges from 1000 to 2500; i = 9 gives 1500.
    d.jumlahnominal = 1000 + i % 7 * 250;
    d.iduser = operatorId();
    KasMasuk::add(d);
}

QStringList kasMasukCheck()
{
    const int idkas = cashAccount(QStringLiteral("Kill cash in"));
    // The account's balance must equal its opening balance plus every cash-in stored on it.
    const QString b = checkBalance(idkas, QStringLiteral("select ifnull(sum(jumlahnominal), 0) from pemasukan where idkas = %1").arg(idkas),
                                   QStringLiteral("account"));
    return b.isEmpty() ? QStringList() : QStringList{b};
}

// ---- Cash out ----

void kasKeluarSetUp()
{
    operatorId();
    // Opened with LargeBalance so that cash-out vouchers are never refused.
    cashAccount(QStringLiteral("Kill cash out"), LargeBalance);
    run(QStringLiteral("insert into biaya (biaya) values ('Kill expense')"));
}

void kasKeluarSave(int i)
{
    static const int idkas = cashAccount(QStringLiteral("Kill cash out"), LargeBalance);
    static const int idbiaya = scalarOf(QStringLiteral("select idbiaya from biaya where biaya = 'Kill expense'")).toInt();
    KasKeluarDoc d;
    d.nonota = QStringLiteral("N%1").arg(i);
    d.tanggal = QDate::currentDate();
    d.namatransaksi = QStringLiteral("Kill harness");
    d.idbiaya = idbiaya;
    d.idkas = idkas;
    d.iduser = operatorId();
    QVector<KasKeluarLine> lines;
    for (int n = 1; n <= 1 + i % 3; ++n) {
        KasKeluarLine l;
        l.nomor_item = n;
        l.nama_item = QStringLiteral("Item %1").arg(n);
        l.jumlah = n;
        l.harga = 1500;
        l.discount_item = n == 2 ? 100 : 0;
        lines << l;
    }
    KasKeluar::add(d, lines);
}

QStringList kasKeluarCheck()
{
    QStringList failures;
    const int idkas = cashAccount(QStringLiteral("Kill cash out"), LargeBalance);
    // A voucher whose header was stored without its lines.
    const int withoutLines = scalarOf(QStringLiteral(
        "select count(*) from pengeluaran p where not exists "
        "(select 1 from pengeluaran_detail d where d.nobukti = p.nobukti)")).toInt();
    if (withoutLines > 0)
        failures << QStringLiteral("%1 vouchers without their lines").arg(withoutLines);
    // The header amount must equal the sum over its lines of (price - discount) * quantity, within
    // 0.005. A voucher without lines yields null here and is caught by the check above.
    const int wrong = scalarOf(QStringLiteral(
        "select count(*) from pengeluaran p where abs(p.jumlahbiaya - (select sum((d.harga - d.discount_item) * d.jumlah) "
        "from pengeluaran_detail d where d.nobukti = p.nobukti)) > 0.005")).toInt();
    if (wrong > 0)
        failures << QStringLiteral("%1 vouchers whose amount differs from their lines").arg(wrong);
    // The movement is negative, since each voucher takes its amount out of the account.
    const QString b = checkBalance(idkas, QStringLiteral("select -ifnull(sum(jumlahbiaya), 0) from pengeluaran where idkas = %1").arg(idkas),
                                   QStringLiteral("account"));
    if (!b.isEmpty())
        failures << b;
    return failures;
}

// ---- Transfer ----

void mutasiSetUp()
{
    operatorId();
    cashAccount(QStringLiteral("Kill transfer from"), LargeBalance);
    cashAccount(QStringLiteral("Kill transfer to"));
}

void mutasiSave(int i)
{
    static const int from = cashAccount(QStringLiteral("Kill transfer from"), LargeBalance);
    static const int to = cashAccount(QStringLiteral("Kill transfer to"));
    MutasiKasDoc d;
    d.tanggal = QDate::currentDate();
    d.namatransaksi = QStringLiteral("Kill harness %1").arg(i);
    d.idkas_sumber = from;
    d.idkas_tujuan = to;
    // 5000 + (i % 5) * 100 ranges from 5000 to 5400.
    d.jumlahnominal = 5000 + i % 5 * 100;
    d.iduser = operatorId();
    MutasiKas::add(d);
}

QStringList mutasiCheck()
{
    QStringList failures;
    const int from = cashAccount(QStringLiteral("Kill transfer from"), LargeBalance);
    const int to = cashAccount(QStringLiteral("Kill transfer to"));
    const QString sum = QStringLiteral("select ifnull(sum(jumlahnominal), 0) from mutasi_kas where idkas_sumber = %1 and idkas_tujuan = %2")
                            .arg(from).arg(to);
    // Only transfers between exactly these two accounts count. The source must have lost the same
    // sum the target gained.
    for (const QString &b : {checkBalance(from, QStringLiteral("select -(%1)").arg(sum), QStringLiteral("source account")),
                             checkBalance(to, sum, QStringLiteral("target account"))})
        if (!b.isEmpty())
            failures << b;
    return failures;
}

// ---- Instalment ----

void angsuranSetUp()
{
    operatorId();
    cashAccount(QStringLiteral("Kill instalments"));
    run(QStringLiteral("insert into karyawan (nik, nama) values ('KILL', 'Kill employee')"));
}

// Looked up by nik on every call, so the check sees the same row the saves used.
int employee() { return scalarOf(QStringLiteral("select idkaryawan from karyawan where nik = 'KILL'")).toInt(); }

void angsuranSave(int i)
{
    static const int idkas = cashAccount(QStringLiteral("Kill instalments"));
    static const int idkaryawan = employee();
    AngsuranDoc d;
    d.idkaryawan = idkaryawan;
    d.tanggal = QDate::currentDate();
    // 2000 + (i % 3) * 1000 gives 2000, 3000 or 4000.
    d.nominal_bayar = 2000 + i % 3 * 1000;
    d.keterangan = QStringLiteral("Kill harness");
    d.idkas = idkas;
    d.iduser = operatorId();
    Angsuran::add(d);
}

QStringList angsuranCheck()
{
    QStringList failures;
    const int idkas = cashAccount(QStringLiteral("Kill instalments"));
    const int idkaryawan = employee();
    const QString paid = QStringLiteral("select ifnull(sum(nominal_bayar), 0) from angsuran_karyawan where idkaryawan = %1").arg(idkaryawan);
    // Instalments add to the cash account.
    const QString b = checkBalance(idkas, paid, QStringLiteral("account"));
    if (!b.isEmpty())
        failures << b;
    const QVariant opening = scalarOf(QStringLiteral("select saldo_awal from rek_piutang_karyawan where idkaryawan = %1").arg(idkaryawan));
    const double receivable = scalarOf(QStringLiteral("select saldo_piutang from rek_piutang_karyawan where idkaryawan = %1").arg(idkaryawan)).toDouble();
    // Instalments reduce the employee's receivable: it must equal the opening amount minus
    // everything paid.
    const QString r = compareAmount(QStringLiteral("employee receivable"), receivable,
                                    opening.toDouble() - scalarOf(paid).toDouble());
    if (!r.isEmpty())
        failures << r;
    return failures;
}

// The first string is the name kinds() is searched by; "cash-in" is one of the cluster test's
// three kinds, and --kinds selects by this name too.
const Registration kasMasuk({QStringLiteral("cash-in"), QStringLiteral("pemasukan"), QStringLiteral("pemasukan"),
                             QStringLiteral("nokwitansi"), kasMasukSetUp, kasMasukSave, kasMasukCheck});
const Registration kasKeluar({QStringLiteral("cash-out"), QStringLiteral("pengeluaran"), QStringLiteral("pengeluaran"),
                              QStringLiteral("nobukti"), kasKeluarSetUp, kasKeluarSave, kasKeluarCheck});
const Registration mutasi({QStringLiteral("transfer"), QStringLiteral("mutasi_kas"), QStringLiteral("mutasi_kas"),
                           QStringLiteral("nonota"), mutasiSetUp, mutasiSave, mutasiCheck});
const Registration angsuran({QStringLiteral("instalment"), QStringLiteral("angsuran"), QStringLiteral("angsuran_karyawan"),
                             QStringLiteral("noangsuran"), angsuranSetUp, angsuranSave, angsuranCheck});

} // namespace
} // namespace Kandira::Kill

#pragma once
// What the benchmarks on a busy year's database share: the bare client's
// time for the same statements, the server's statement counter, rows made
// by a recursive sequence in one statement per table, and a year of a busy
// shop's cash in.

#include "DatabaseSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

namespace Kandira::Bench {

// The number of sales of the year: 200 000, or `--sales N`.
inline int salesArgument(const QStringList &arguments)
{
    const int at = arguments.indexOf(QStringLiteral("--sales"));
    return at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : 200000;
}

inline double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// The bare client's time for the statement(s), its rows thrown away.
inline double clientMs(const QString &database, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--defaults-extra-file=")
                 + QDir(qEnvironmentVariable("KANDIRA_TEST_SERVER_DIR")).filePath(QStringLiteral("client.cnf")),
             QStringLiteral("--batch"), database, QStringLiteral("-e"), sql});
    p.waitForFinished(-1);
    return ms(t);
}

// Statements the server has run on the shared connection.
inline int questions()
{
    return Test::scalar(QStringLiteral("select variable_value from information_schema.session_status "
                                       "where variable_name = 'Questions'")).toInt();
}

// Rows numbered 1..n by a recursive sequence, in one statement per table.
inline void fill(const QString &table, int n, const QString &select)
{
    Test::exec(QStringLiteral("set session max_recursive_iterations = %1").arg(qMax(n + 1, 1000)));
    Test::exec(QStringLiteral("insert into %1 with recursive seq(n) as (select 1 union all select n + 1 from seq "
                              "where n < %2) %3")
                   .arg(table, QString::number(n), select));
}

// `sales` sales into account 1 ("Kas Toko") over 2026, with receipts,
// reseller deposits, instalments and transfers in.
inline void fillCashInYear(int sales)
{
    using namespace Kandira::Test;
    exec(QStringLiteral("insert into perusahaan (nama, alamat, kota) values ('Toko Roti Kandira', 'Jl. Mawar 12', 'Bandung')"));
    exec(QStringLiteral("insert into `user` (iduser, uname, pwd, nama) values (1, 'kasir1', '', 'Kasir Satu')"));
    exec(QStringLiteral("insert into kas (idkas, kas, saldoawal) values (1, 'Kas Toko', 0), (2, 'Kas Besar', 0)"));
    exec(QStringLiteral("insert into pelanggan (idpelanggan, noktp, nama) values (1, '1', 'Umum')"));
    exec(QStringLiteral("insert into termin (idtermin, termin, hari, bulan, tahun) values (1, 'Tunai', 0, 0, 0)"));
    exec(QStringLiteral("insert into departement (iddepartement, namadepartement) values (1, 'Penjualan')"));
    exec(QStringLiteral("insert into jabatan (idjabatan, jabatan, iddepartement) values (1, 'Sales', 1)"));
    exec(QStringLiteral("insert into karyawan (idkaryawan, nik, nama, idjabatan) values (1, 'K01', 'Budi', 1)"));

    // A year of the till: sales spread over the day's opening hours.
    fill(QStringLiteral("penjualan"), sales,
         QStringLiteral("select concat('JL', lpad(n, 7, '0')), timestamp('2026-01-01') + interval (n mod 365) day "
                        "+ interval (7 * 3600 + (n * 37) mod 50400) second, 1, 1, 1, 1, 20000 + (n mod 40) * 500, "
                        "25000 + (n mod 40) * 500, 5000, 0, 0, '2026-01-01', 1, 20000 + (n mod 40) * 500 from seq"));
    fill(QStringLiteral("pemasukan"), 5000,
         QStringLiteral("select concat('KM', lpad(n, 7, '0')), date('2026-01-01') + interval (n mod 365) day, "
                        "concat('R-', n), 'Pelanggan', concat('Pembayaran nomor ', n), 1, 100000 + n, '', 1 from seq"));
    fill(QStringLiteral("reseller_setoran"), 2000,
         QStringLiteral("select concat('RS', lpad(n, 7, '0')), 1, date('2026-01-01') + interval (n mod 365) day, "
                        "60000, 10, 6000, 54000, 0, 54000, 0, 1, 1 from seq"));
    fill(QStringLiteral("angsuran_karyawan"), 500,
         QStringLiteral("select concat('AK', lpad(n, 7, '0')), 1, date('2026-01-01') + interval (n mod 365) day, "
                        "25000, 'Cicilan', 1, 1 from seq"));
    fill(QStringLiteral("mutasi_kas"), 1000,
         QStringLiteral("select concat('MK', lpad(n, 7, '0')), date('2026-01-01') + interval (n mod 365) day, "
                        "'Modal', if(n mod 2 = 0, 2, 1), if(n mod 2 = 0, 1, 2), 500000, 1 from seq"));
    exec(QStringLiteral("analyze table penjualan, pemasukan, reseller_setoran, angsuran_karyawan, mutasi_kas"));
}

} // namespace Kandira::Bench

#pragma once
// The cash tests' shared fixture: four accounts, an expense kind, two
// employees with receivables, the operator, and a way to read balances back.

#include "DatabaseSupport.h"

#include "CurrentUser.h"

namespace Kandira::Test {

// Accounts: 1 "Kas" 1.000.000, 2 "Kas Besar" 500.000, 3 "Bank" 0, and 4
// "Kas Rusak" 1.000.000 whose balance cannot change (a trigger refuses it),
// which forces a failure half-way through a save. Employee 1 "Ani" owes
// 500.000; employee 2 "Budi" owes 100.000 and his receivable cannot change.
inline void cashFixture()
{
    exec("insert into user (iduser, uname, nama) values (1, 'kasir', 'Kasir Satu'), (2, 'admin', 'Admin')");
    exec("insert into kas (idkas, kas, saldoawal) values (1, 'Kas', 1000000), (2, 'Kas Besar', 500000), "
         "(3, 'Bank', 0), (4, 'Kas Rusak', 1000000)");
    exec("insert into biaya (idbiaya, biaya) values (1, 'Listrik'), (2, 'Bensin')");
    exec("insert into karyawan (idkaryawan, nik, nama) values (1, 'K1', 'Ani'), (2, 'K2', 'Budi'), (3, 'K3', 'Citra')");
    exec("insert into rek_piutang_karyawan (idkaryawan, saldo_awal, saldo_piutang) values (1, 500000, 500000), "
         "(2, 100000, 100000)");
    exec("create trigger test_kas_rusak before update on kas for each row "
         "if new.idkas = 4 and new.saldo <> old.saldo then "
         "signal sqlstate '45000' set message_text = 'forced failure'; end if");
    exec("create trigger test_piutang_rusak before update on rek_piutang_karyawan for each row "
         "if new.idkaryawan = 2 then signal sqlstate '45000' set message_text = 'forced failure'; end if");
    CurrentUser = TUser{1, QStringLiteral("kasir"), QString(), QStringLiteral("Kasir Satu")};
}

inline double saldo(int idkas) { return scalar(QStringLiteral("select saldo from kas where idkas=%1").arg(idkas)).toDouble(); }
inline double piutang(int idkaryawan)
{
    return scalar(QStringLiteral("select saldo_piutang from rek_piutang_karyawan where idkaryawan=%1").arg(idkaryawan))
        .toDouble();
}

} // namespace Kandira::Test

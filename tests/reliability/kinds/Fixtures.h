#pragma once
// Rows every kind's fixtures share: an operator and a cash account of the
// kind's own, so no two kinds move the same balance.
#include "KillHarness.h"

#include "GlobalUnit.h"

namespace Kandira::Kill {

inline int operatorId()
{
    static int id = 0;
    if (id == 0) {
        if (scalarOf(QStringLiteral("select count(*) from `user` where uname = 'killharness'")).toInt() == 0)
            run(QStringLiteral("insert into `user` (uname, pwd, nama, superadmin, aktif) "
                               "values ('killharness', '', 'Kill harness', 0, 1)"));
        id = scalarOf(QStringLiteral("select iduser from `user` where uname = 'killharness'")).toInt();
    }
    return id;
}

// The cash account named `name`, created with `openingBalance` when missing.
inline int cashAccount(const QString &name, double openingBalance = 0)
{
    const QString find = QStringLiteral("select idkas from kas where kas = %1").arg(QuotedStr(name));
    if (scalarOf(find).isNull())
        run(QStringLiteral("insert into kas (kas, saldoawal, saldo) values (%1, %2, %2)")
                .arg(QuotedStr(name), SqlNumber(openingBalance)));
    return scalarOf(find).toInt();
}

// The balance of an account against its opening balance plus `movement`.
inline QString checkBalance(int idkas, const QString &movementSql, const QString &what)
{
    const double opening = scalarOf(QStringLiteral("select saldoawal from kas where idkas = %1").arg(idkas)).toDouble();
    const double saldo = scalarOf(QStringLiteral("select saldo from kas where idkas = %1").arg(idkas)).toDouble();
    const double moved = scalarOf(movementSql).toDouble();
    return compareAmount(what, saldo, opening + moved);
}

} // namespace Kandira::Kill

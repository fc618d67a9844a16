/*
 * Looks up the cashier of an operator: the kasir rows joined to their kas row, taking the lowest
 * idkasir. When there is no such row, found stays false and every other field keeps its default.
 * The iduser is an int placed into the SQL text with arg().
 */
#include "Cashier.h"

#include "Query.h"

namespace Kandira {

CashierInfo CashierInfo::ofUser(int iduser)
{
    CashierInfo c;
    const auto q = OpenQuery(QStringLiteral("select a.namakasir,a.idkasir,a.idkas,b.kas from kasir a, kas b "
                                            "where (a.idkas=b.idkas) and a.iduser=%1 order by a.idkasir limit 1")
                                 .arg(iduser));
    if (q->isEmpty())
        return c;
    c.found = true;
    c.namakasir = q->text(QStringLiteral("namakasir"));
    c.idkasir = q->value(QStringLiteral("idkasir")).toInt();
    c.idkas = q->value(QStringLiteral("idkas")).toInt();
    c.kas = q->text(QStringLiteral("kas"));
    return c;
}

} // namespace Kandira

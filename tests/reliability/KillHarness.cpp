#include "KillHarness.h"

#include "Errors.h"
#include "GlobalUnit.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace Kandira::Kill {

namespace {
QList<DocumentKind> &registry()
{
    static QList<DocumentKind> all;
    return all;
}
} // namespace

Registration::Registration(DocumentKind kind) { registry().append(std::move(kind)); }

const QList<DocumentKind> &kinds() { return registry(); }

QVariant scalarOf(const QString &sql)
{
    // The program's own path: a read that meets a lost server (the cluster
    // test kills them) is sent again on the next one.
    QSqlQuery q = runStatement(sharedConnection(), sql);
    return q.next() ? q.value(0) : QVariant();
}

void run(const QString &sql)
{
    QSqlQuery q(sharedConnection());
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().nativeErrorCode().toInt(), q.lastError().text() + QStringLiteral(": ") + sql);
}

QString compareAmount(const QString &what, double stored, double expected)
{
    if (std::fabs(stored - expected) < 0.005)
        return QString();
    return QStringLiteral("%1: stored %2, the documents give %3").arg(what).arg(stored, 0, 'f', 2).arg(expected, 0, 'f', 2);
}

} // namespace Kandira::Kill

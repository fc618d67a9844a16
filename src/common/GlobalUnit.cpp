/*
 * Lets a window build an insert, update or delete, get its text back and run it in one call; each
 * public function only picks the builder whose result runBuilt runs.
 */
#include "GlobalUnit.h"

namespace Kandira {

namespace {
void runBuilt(const QString &sql, QString &sqlOut)
{
    // An empty statement means the builder refused its input; nothing runs and sqlOut keeps its
    // old value.
    if (sql.isEmpty())
        return;
    // Set before running, so the caller holds the text even if ExecSQL throws.
    sqlOut = sql;
    ExecSQL(sqlOut);
}
} // namespace

void InsertRecord(const QString &table, const QStringList &fields, const QStringList &values,
                  bool quote, QString &sqlOut)
{
    runBuilt(insertStatement(table, fields, values, quote), sqlOut);
}

void UpdateRecord(const QString &table, const QStringList &fields, const QStringList &values,
                  const QStringList &keyFields, const QStringList &keyValues, bool quote,
                  QString &sqlOut)
{
    runBuilt(updateStatement(table, fields, values, keyFields, keyValues, quote), sqlOut);
}

void DeleteRecord(const QString &table, const QStringList &keyFields, const QStringList &keyValues,
                  bool quote, QString &sqlOut)
{
    runBuilt(deleteStatement(table, keyFields, keyValues, quote), sqlOut);
}

} // namespace Kandira

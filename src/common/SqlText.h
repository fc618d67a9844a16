#pragma once
// SQL text, built on the client and never sent from here: literals, numbers,
// dates, LIKE patterns and the statement builders. Every value a user or the
// database gave goes in through QuotedStr (the session runs with
// NO_BACKSLASH_ESCAPES, so doubling single quotes is all a literal needs).

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

namespace Kandira {

// The builders' line break.
inline const QString CRLF = QStringLiteral("\r\n");

// A string literal that stores `value` byte for byte.
QString QuotedStr(const QString &value);
// A number as SQL text: point as decimal separator, no grouping.
QString SqlNumber(double value);
// A whole number (a key, a count, a quantity) as SQL text.
QString SqlWhole(qint64 value);
// `column LIKE '%text%' ESCAPE '!'`: finds `text` anywhere in the column,
// with '%', '_' and '!' in it taken literally. Under NO_BACKSLASH_ESCAPES a
// LIKE has no escape character unless the statement names one.
QString SqlContains(const QString &column, const QString &text);
QString SqlDate(const QDate &date);
QString SqlDateTime(const QDate &date, const QTime &time);
int BoolToInt(bool value);
bool IntToBool(int value);

// ---- Statement builders ------------------------------------------------------
// With `quote` every value becomes a literal; without it the values are SQL
// expressions already. An empty text when the table is empty or the field and
// value lists do not pair up.
QString insertStatement(const QString &table, const QStringList &fields, const QStringList &values, bool quote);
QString updateStatement(const QString &table, const QStringList &fields, const QStringList &values,
                        const QStringList &keyFields, const QStringList &keyValues, bool quote);
QString deleteStatement(const QString &table, const QStringList &keyFields, const QStringList &keyValues,
                        bool quote);

// One row of SQL expressions for insertRowsStatement (QuotedStr / SqlNumber / an expression).
using SqlRow = QStringList;
// "INSERT INTO `table` (fields) VALUES (...),(...)": many rows in one
// statement; without fields the table's own column order is used (the detail
// tables are positional).
QString insertRowsStatement(const QString &table, const QStringList &fields, const QVector<SqlRow> &rows);

} // namespace Kandira

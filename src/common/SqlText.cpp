/*
 * Builds SQL text from values: quoted strings, fixed-format numbers and dates, LIKE patterns, and
 * whole INSERT, UPDATE and DELETE statements with backquoted names. The statement builders return
 * an empty string when their inputs do not line up.
 */
#include "SqlText.h"

namespace Kandira {

QString QuotedStr(const QString &value)
{
    QString v = value;
    // Doubling each single quote keeps it inside the literal, so O'Neil becomes 'O''Neil'.
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString SqlNumber(double value)
{
    // Four decimals, then trailing zeros and a bare dot are trimmed: 3.5 gives "3.5000" then
    // "3.5", and 2.0 gives "2". A value like -0.00001 gives "-0.0000" and then "-0", which becomes
    // "0".
    QString s = QString::number(value, 'f', 4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString SqlWhole(qint64 value) { return QString::number(value); }

QString SqlContains(const QString &column, const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        // The escape character itself is escaped, so the text "50%_off" becomes the pattern
        // '%50!%!_off%' ESCAPE '!' and matches the text literally.
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return column + QStringLiteral(" LIKE ") + QuotedStr(QLatin1Char('%') + escaped + QLatin1Char('%'))
           + QStringLiteral(" ESCAPE '!'");
}

QString SqlDate(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString SqlDateTime(const QDate &date, const QTime &time)
{
    return SqlDate(date) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

int BoolToInt(bool value) { return value ? 1 : 0; }
// Only 1 counts as true, so 2 gives false.
bool IntToBool(int value) { return value == 1; }

namespace {
QString bq(const QString &name) { return QLatin1Char('`') + name + QLatin1Char('`'); }
QString maybeQuote(const QString &v, bool quote) { return quote ? QuotedStr(v) : v; }
} // namespace

QString insertStatement(const QString &table, const QStringList &fields, const QStringList &values, bool quote)
{
    // Unequal field and value counts, no fields, or a blank table name yield an empty string
    // instead of a statement.
    if (table.trimmed().isEmpty() || fields.isEmpty() || fields.size() != values.size())
        return QString();
    QString columns, literals;
    int length = 0;
    for (int i = 0; i < fields.size(); ++i) {
        // With `quote` false, the values are put in as they stand.
        const QString value = maybeQuote(values[i], quote);
        if (!columns.isEmpty()) {
            columns += QLatin1Char(',');
            literals += QLatin1Char(',');
        }
        // Only value lengths are counted: once they pass 50 characters, both lists break to a new
        // line at the same point.
        if (length > 50) {
            columns += CRLF;
            literals += CRLF;
            length = 0;
        }
        columns += bq(fields[i]);
        literals += value;
        length += value.size();
    }
    QString sql = QStringLiteral(" insert into ") + bq(table) + QLatin1Char(' ') + CRLF + QStringLiteral(" (")
        + columns + QStringLiteral(") ") + CRLF + QStringLiteral(" VALUES ") + CRLF + QStringLiteral(" (")
        + literals + QStringLiteral(") ");
    return sql;
}

QString updateStatement(const QString &table, const QStringList &fields, const QStringList &values,
                        const QStringList &keyFields, const QStringList &keyValues, bool quote)
{
    // Key values may outnumber the key fields; the extra ones are ignored.
    if (table.trimmed().isEmpty() || fields.isEmpty() || fields.size() != values.size()
        || keyValues.size() < keyFields.size())
        return QString();
    QString sets;
    int length = 0;
    for (int i = 0; i < fields.size(); ++i) {
        const QString item = bq(fields[i]) + QLatin1Char('=') + maybeQuote(values[i], quote);
        if (!sets.isEmpty())
            sets += QLatin1Char(',');
        if (length > 50) {
            sets += CRLF;
            length = 0;
        }
        sets += item;
        length += item.size();
    }
    QString keys;
    length = 0;
    for (int j = 0; j < keyFields.size(); ++j) {
        const QString item = bq(keyFields[j]) + QLatin1Char('=') + maybeQuote(keyValues[j], quote);
        if (length > 50) {
            keys += CRLF;
            length = 0;
        }
        if (!keys.isEmpty())
            keys += QStringLiteral(" and ");
        keys += item;
        length += item.size();
    }
    QString sql = QStringLiteral(" update ") + bq(table) + QStringLiteral(" set ") + CRLF + QLatin1Char(' ') + sets;
    // With no key fields, the statement has no WHERE clause.
    if (!keys.isEmpty())
        sql += CRLF + QStringLiteral(" where ") + keys;
    return sql;
}

QString deleteStatement(const QString &table, const QStringList &keyFields, const QStringList &keyValues,
                        bool quote)
{
    if (table.trimmed().isEmpty() || keyFields.size() != keyValues.size())
        return QString();
    QString keys;
    for (int j = 0; j < keyFields.size(); ++j) {
        if (!keys.isEmpty())
            keys += QStringLiteral(" and ");
        keys += bq(keyFields[j]) + QLatin1Char('=') + maybeQuote(keyValues[j], quote);
    }
    QString sql = QStringLiteral(" delete from ") + bq(table) + QLatin1Char(' ');
    // As in `updateStatement`, empty key lists give a statement with no WHERE clause.
    if (!keys.isEmpty())
        sql += CRLF + QStringLiteral(" where ") + keys;
    return sql;
}
QString insertRowsStatement(const QString &table, const QStringList &fields, const QVector<SqlRow> &rows)
{
    QStringList values;
    for (const SqlRow &row : rows)
        values << QLatin1Char('(') + row.join(QLatin1Char(',')) + QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO ") + bq(table);
    if (!fields.isEmpty()) {
        QStringList quoted;
        for (const QString &f : fields)
            quoted << bq(f);
        sql += QStringLiteral(" (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return sql + QStringLiteral(" VALUES ") + values.join(QLatin1Char(','));
}

} // namespace Kandira

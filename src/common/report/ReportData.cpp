/*
 * Holds a report's dataset: column names, their kinds, rows of values and named parameters. The
 * dataset is filled from an SQL statement, from a Query or row by row, and its values are
 * formatted here for templates. The data sits behind a shared pointer, so copies of a ReportData
 * share it until appendRow() or setParam() calls detach(), which copies it first. Column names are
 * matched case-insensitively, and a repeated name keeps only its first column. Every row is
 * therefore built through sourceColumns, which maps each kept column back to its position in the
 * source.
 */
#include "ReportData.h"

#include "Errors.h"
#include "FormatSettings.h"
#include "GlobalUnit.h"
#include "Query.h"
#include "RowReader.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Kandira {

struct ReportData::Data {
    QStringList columns;
    QVector<Kind> kinds;
    QHash<QString, int> index; // lower-case name -> column
    QVector<QVector<QVariant>> rows;
    QVariantMap params;
    // Source column of each kept column (repeated names are dropped).
    QVector<int> sourceColumns;

    void setColumns(const QStringList &names, const QVector<int> &types)
    {
        for (int i = 0; i < names.size(); ++i) {
            const QString key = names.at(i).toLower();
            // Example: "Kas", "kas", "Total" keep "Kas" and "Total", with sourceColumns 0 and 2.
            if (index.contains(key))
                continue;
            index.insert(key, columns.size());
            columns << names.at(i);
            // A column with no type given is treated as text.
            kinds << kindOf(types.value(i, QMetaType::QString));
            sourceColumns << i;
        }
    }
    void appendSourceRow(const QVector<QVariant> &source)
    {
        QVector<QVariant> row(sourceColumns.size());
        for (int c = 0; c < sourceColumns.size(); ++c)
            row[c] = source.value(sourceColumns.at(c));
        rows.append(std::move(row));
    }
};

ReportData::ReportData() : d(std::make_shared<Data>()) {}

ReportData::ReportData(const QStringList &columns, const QVector<int> &types) : ReportData()
{
    d->setColumns(columns, types);
}

ReportData ReportData::fromSql(const QString &sql)
{
    ReportData out;
    QSqlQuery q(sharedConnection());
    q.setForwardOnly(true);
    // A failing statement throws with the database's own error code and text.
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().nativeErrorCode().toInt(), q.lastError().databaseText());
    const QSqlRecord rec = q.record();
    QStringList names;
    QVector<int> types;
    for (int i = 0; i < rec.count(); ++i) {
        names << rec.fieldName(i);
        types << rec.field(i).metaType().id();
    }
    out.d->setColumns(names, types);
    // Each kept column read once, straight into its row (a year's report
    // holds hundreds of thousands of rows).
    const QVector<int> &kept = out.d->sourceColumns;
    // size() is not positive when the driver cannot report the row count, and then nothing is
    // reserved.
    if (q.size() > 0)
        out.d->rows.reserve(q.size());
    RowReader reader(q);
    while (reader.next()) {
        QVector<QVariant> row(kept.size());
        for (int c = 0; c < kept.size(); ++c)
            row[c] = reader.value(kept.at(c));
        out.d->rows.append(std::move(row));
    }
    // Errors that arise while fetching are checked after the loop and thrown the same way.
    if (q.lastError().isValid())
        throw EDatabaseError(q.lastError().nativeErrorCode().toInt(), q.lastError().databaseText());
    return out;
}

ReportData ReportData::fromQuery(const Query &query)
{
    ReportData out;
    const QStringList names = query.fieldNames();
    QVector<int> types;
    for (const QString &n : names)
        types << query.fieldType(n);
    out.d->setColumns(names, types);
    QVector<QVariant> source(names.size());
    for (int r = 0; r < query.rowCount(); ++r) {
        for (int c = 0; c < names.size(); ++c)
            source[c] = query.valueAt(r, c);
        out.d->appendSourceRow(source);
    }
    return out;
}

void ReportData::detach()
{
    // Only a shared Data is copied; a sole owner is changed in place.
    if (d.use_count() > 1)
        d = std::make_shared<Data>(*d);
}

void ReportData::appendRow(const QVector<QVariant> &values)
{
    detach();
    QVector<QVariant> row = values;
    // Missing values are padded with nulls and extra ones dropped, so every row has one value per
    // column.
    row.resize(d->columns.size());
    d->rows.append(std::move(row));
}

int ReportData::rowCount() const { return d->rows.size(); }
int ReportData::columnCount() const { return d->columns.size(); }
QStringList ReportData::columns() const { return d->columns; }
// A column out of range reads as Text.
ReportData::Kind ReportData::columnKind(int column) const { return d->kinds.value(column, Kind::Text); }
int ReportData::columnIndex(const QString &name) const { return d->index.value(name.toLower(), -1); }

QVariant ReportData::value(int row, int column) const
{
    // A row out of range gives a null value, and a column out of range does too, through
    // QVector::value().
    if (row < 0 || row >= d->rows.size())
        return {};
    return d->rows.at(row).value(column);
}

QVariant ReportData::value(int row, const QString &column) const { return value(row, columnIndex(column)); }

void ReportData::setParam(const QString &name, const QVariant &value)
{
    detach();
    d->params.insert(name, value);
}

QVariantMap ReportData::params() const { return d->params; }

ReportData::Kind ReportData::kindOf(int metaTypeId)
{
    switch (metaTypeId) {
    // All integer types map to Integer, Double and Float to Decimal, and everything else,
    // including strings and booleans, to Text.
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return Kind::Integer;
    case QMetaType::Double: case QMetaType::Float:
        return Kind::Decimal;
    case QMetaType::QDate: return Kind::Date;
    case QMetaType::QDateTime: return Kind::DateTime;
    case QMetaType::QTime: return Kind::Time;
    default: return Kind::Text;
    }
}

namespace {
// "dd-MM-yyyy" and "HH:mm" without going through the time zone (a report
// formats hundreds of thousands of them).
QString dayText(const QDate &d)
{
    // Example: day 5 of month 3 gives "05-03-" followed by the four-digit year.
    return QString::asprintf("%02d-%02d-%04d", d.day(), d.month(), d.year());
}
QString clockText(const QTime &t) { return QString::asprintf("%02d:%02d", t.hour(), t.minute()); }
} // namespace

QString ReportData::display(const QVariant &value, Kind kind)
{
    if (value.isNull())
        return QString();
    switch (kind) {
    // Integers are formatted with no decimals, and decimals with two.
    case Kind::Integer: return formatNumber(value.toDouble(), 0);
    case Kind::Decimal: return formatNumber(value.toDouble(), 2);
    case Kind::Date: return dayText(value.toDate());
    case Kind::DateTime: {
        const QDateTime dt = value.toDateTime();
        // A DateTime at exactly midnight is shown as the date alone.
        return dt.time() == QTime(0, 0) ? dayText(dt.date()) : dayText(dt.date()) + QLatin1Char(' ') + clockText(dt.time());
    }
    case Kind::Time: return clockText(value.toTime());
    case Kind::Text: break;
    }
    return value.toString();
}

QString ReportData::raw(const QVariant &value, Kind kind)
{
    if (value.isNull())
        return QString();
    switch (kind) {
    case Kind::Decimal: {
        // Example: 12.5 becomes "12.5000" and then "12.5"; 3.0 becomes "3.0000", then "3." and
        // then "3".
        QString text = QString::number(value.toDouble(), 'f', 4);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    }
    case Kind::Date: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case Kind::DateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Kind::Time: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    // Integer and Text fall through to the value's own text.
    default: return value.toString();
    }
}

} // namespace Kandira

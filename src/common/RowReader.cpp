/*
 * Reads the rows of an executed query, either through QSqlQuery or straight from the MariaDB
 * client library's buffered result. The constructor records each column's name and QMetaType id
 * and takes the fast path only when both client calls resolved, every column type is one
 * `readable` accepts, the query is an active SELECT before its first row, and the driver's handle
 * is a buffered result. On that path, `next` fetches the raw row and its lengths into `m_row` and
 * `m_lengths`, which `value` and `row` then read, so values are only meaningful after `next` has
 * returned true. Otherwise every call goes to the QSqlQuery.
 */
#include "RowReader.h"

#include <QDateTime>
#include <QLibrary>
#include <QSqlRecord>
#include <QSqlField>
#include <QSqlResult>

#include <charconv>

namespace Kandira {

namespace {

// The two calls of the client library a buffered result needs; the driver
// has loaded the library already.
struct ClientCalls {
    using FetchRow = char **(*)(void *result);
    using FetchLengths = unsigned long *(*)(void *result);
    FetchRow fetchRow = nullptr;
    FetchLengths fetchLengths = nullptr;

    ClientCalls()
    {
        // If either symbol fails to resolve, `available` is false and every RowReader falls back
        // to the driver.
        QLibrary library(QStringLiteral("mariadb"), 3); // stays loaded: QLibrary does not unload on destruction
        fetchRow = reinterpret_cast<FetchRow>(library.resolve("mysql_fetch_row"));
        fetchLengths = reinterpret_cast<FetchLengths>(library.resolve("mysql_fetch_lengths"));
    }
    bool available() const { return fetchRow && fetchLengths; }
};

// A function-local static, so the library is resolved once per process, even when two threads call
// this first at the same time.
const ClientCalls &clientCalls()
{
    static const ClientCalls calls;
    return calls;
}

// Types whose text the fast path reads; anything else (bit fields come as
// unsigned 64-bit numbers in binary) leaves the whole result to the driver.
bool readable(int type)
{
    switch (type) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::Double: case QMetaType::QString: case QMetaType::QByteArray:
    case QMetaType::QDate: case QMetaType::QTime: case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// The driver's buffered result, when the driver is MariaDB's and gives it.
void *bufferedResult(const QSqlQuery &query)
{
    // `handle()` wraps the driver's result pointer in a QVariant; its type name is the only way to
    // tell which driver made it.
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    const char *type = handle.isValid() ? handle.typeName() : "";
    if (qstrcmp(type, "MYSQL_RES*") != 0 && qstrcmp(type, "st_mysql_res*") != 0)
        return nullptr;
    // `constData` points at the stored pointer, so one dereference yields the result pointer
    // itself.
    return *static_cast<void *const *>(handle.constData());
}

// Text that does not start with a number leaves `n` at its zero start; trailing characters are
// ignored, so "42abc" gives 42.
template <class Number>
Number parsed(const char *text, unsigned long length)
{
    Number n{};
    std::from_chars(text, text + length, n);
    return n;
}

QVariant converted(int type, const char *text, unsigned long length)
{
    switch (type) {
    case QMetaType::LongLong:
        return QVariant(parsed<qlonglong>(text, length));
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int:
        return QVariant(parsed<int>(text, length));
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return QVariant(parsed<uint>(text, length));
    case QMetaType::Double: {
        double d = 0;
        const auto [end, error] = std::from_chars(text, text + length, d);
        if (error == std::errc() && end == text + length && length > 0)
            return QVariant(d);
        bool ok = false; // what from_chars does not take, the driver's way
        d = QString::fromUtf8(text, qsizetype(length)).toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case QMetaType::QByteArray:
        return QVariant(QByteArray(text, qsizetype(length)));
    case QMetaType::QDate: {
        const QString s = QString::fromLatin1(text, qsizetype(length));
        return QVariant(s.isEmpty() ? QDate() : QDate::fromString(s, Qt::ISODate));
    }
    case QMetaType::QTime: {
        const QString s = QString::fromLatin1(text, qsizetype(length));
        return QVariant(s.isEmpty() ? QTime() : QTime::fromString(s, Qt::ISODate));
    }
    case QMetaType::QDateTime: {
        QString s = QString::fromLatin1(text, qsizetype(length));
        // Each insert position counts the characters already added, turning yyyyMMddhhmmss into
        // yyyy-MM-ddThh:mm:ss for the ISO parser.
        if (s.size() == 14) // a TIMESTAMP as yyyyMMddhhmmss
            s.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
        return QVariant(s.isEmpty() ? QDateTime() : QDateTime::fromString(s, Qt::ISODate));
    }
    default:
        // QString and any other type not listed are decoded as UTF-8.
        return QVariant(QString::fromUtf8(text, qsizetype(length)));
    }
}

} // namespace

RowReader::RowReader(QSqlQuery &query) : m_query(query)
{
    const QSqlRecord record = query.record();
    bool direct = clientCalls().available();
    for (int i = 0; i < record.count(); ++i) {
        m_names << record.fieldName(i);
        m_types << record.field(i).metaType().id();
        direct = direct && readable(m_types.last());
    }
    // Requiring the row before the first one means the driver has taken nothing from the buffer
    // yet, so both readers would start at the same first row.
    if (direct && query.isActive() && query.isSelect() && query.at() == QSql::BeforeFirstRow)
        m_result = bufferedResult(query);
}

bool RowReader::next()
{
    if (!m_result)
        return m_query.next();
    // A null row marks the end of the result. Lengths are only asked for when a row exists.
    m_row = clientCalls().fetchRow(m_result);
    m_lengths = m_row ? clientCalls().fetchLengths(m_result) : nullptr;
    return m_row != nullptr;
}

QVariant RowReader::value(int column) const
{
    if (!m_result)
        return m_query.value(column);
    // A column out of range, or no current row, gives an invalid QVariant, not a typed null.
    if (!m_row || column < 0 || column >= m_types.size())
        return QVariant();
    const int type = m_types.at(column);
    // SQL NULL arrives as a null pointer and becomes a null QVariant of the column's type.
    if (!m_row[column])
        return QVariant(QMetaType(type));
    return converted(type, m_row[column], m_lengths[column]);
}

QVector<QVariant> RowReader::row() const
{
    QVector<QVariant> values(m_types.size());
    for (int i = 0; i < values.size(); ++i)
        values[i] = value(i);
    return values;
}

} // namespace Kandira

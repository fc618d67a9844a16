/*
 * Supplies the rows of an export. SnapshotSource asks a callback for each cell of an in-memory
 * table. StatementSource runs one SQL statement on a connection of its own, opened from settings
 * copied out of another connection, and reads the result forward-only. Both describe their columns
 * through exportColumnFor, which picks kind, grouping and decimals from a value's type.
 */
#include "ExportTable.h"

#include "DbSession.h"
#include "Errors.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Kandira {

ExportColumn exportColumnFor(const QString &title, int metaTypeId)
{
    ExportColumn c;
    c.title = title;
    switch (metaTypeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        c.kind = ExportKind::Number;
        c.grouped = true;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        c.kind = ExportKind::Number;
        c.grouped = true;
        c.decimals = 2;
        break;
    case QMetaType::QDate:
        c.kind = ExportKind::Date;
        break;
    case QMetaType::QDateTime:
        c.kind = ExportKind::DateTime;
        break;
    case QMetaType::QTime:
        c.kind = ExportKind::Time;
        break;
    default:
        // Any other type keeps ExportColumn's defaults.
        break;
    }
    return c;
}

SnapshotSource::SnapshotSource(QVector<ExportColumn> columns, int rows, ValueAt value)
    : m_columns(std::move(columns)), m_rows(rows), m_value(std::move(value))
{
}

bool SnapshotSource::next(QVector<QVariant> &row)
{
    // m_next counts the rows already given out, so once all rows are read every further call
    // returns false.
    if (m_next >= m_rows)
        return false;
    row.resize(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        row[c] = m_value(m_next, c);
    ++m_next;
    return true;
}

ConnectionSettings ConnectionSettings::of(const QSqlDatabase &db)
{
    ConnectionSettings s;
    s.driver = db.driverName();
    s.host = db.hostName();
    s.user = db.userName();
    // The password is copied too, so the same login can be repeated on a new connection.
    s.password = db.password();
    s.database = db.databaseName();
    s.options = db.connectOptions();
    s.port = db.port();
    return s;
}

// The connection lives only as long as the source, and under a name no
// other thread uses.
struct StatementSource::Connection {
    QString name;
    QSqlDatabase db;
    std::unique_ptr<QSqlQuery> query;

    explicit Connection(const ConnectionSettings &s)
    {
        // Each source gets a fresh name (export-0, export-1 and so on), so Qt's registry of named
        // connections never gives two sources the same connection.
        static QAtomicInteger<int> serial;
        name = QStringLiteral("export-%1").arg(serial.fetchAndAddOrdered(1));
        db = QSqlDatabase::addDatabase(s.driver, name);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setDatabaseName(s.database);
        db.setConnectOptions(s.options);
    }
    ~Connection()
    {
        // Qt removes a named connection cleanly only when no query or QSqlDatabase still refers to
        // it, which is why the query goes first and the handle is emptied before removeDatabase.
        query.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

StatementSource::StatementSource(ConnectionSettings settings, QString sql, QStringList titles)
    : m_settings(std::move(settings)), m_sql(std::move(sql)), m_titles(std::move(titles))
{
}

StatementSource::~StatementSource() = default;

namespace {
[[noreturn]] void raiseSqlError(const QSqlError &e)
{
    throw EDatabaseError(e.nativeErrorCode().toInt(), e.databaseText().isEmpty() ? e.text() : e.databaseText());
}
} // namespace

void StatementSource::open()
{
    // Opening again replaces any earlier connection, and that connection's destructor removes it.
    m_connection = std::make_unique<Connection>(m_settings);
    if (!m_connection->db.open())
        raiseSqlError(m_connection->db.lastError());
    prepareSession(m_connection->db);
    m_connection->query = std::make_unique<QSqlQuery>(m_connection->db);
    QSqlQuery &q = *m_connection->query;
    // Forward-only lets the query drop rows already passed instead of keeping them for scrolling
    // back.
    q.setForwardOnly(true);
    if (!q.exec(m_sql))
        raiseSqlError(q.lastError());
    const QSqlRecord record = q.record();
    m_columns.clear();
    for (int i = 0; i < record.count(); ++i) {
        // Titles are matched to columns by position, and columns beyond the given titles use the
        // field name from the result.
        const QString title = i < m_titles.size() ? m_titles.at(i) : record.fieldName(i);
        m_columns << exportColumnFor(title, record.field(i).metaType().id());
    }
    // This is -1 when the driver cannot tell the row count.
    m_size = q.size();
}

bool StatementSource::next(QVector<QVariant> &row)
{
    QSqlQuery &q = *m_connection->query;
    if (!q.next()) {
        // q.next() returns false both at the end and on failure; an error set on the query tells
        // the two apart.
        if (q.lastError().isValid())
            raiseSqlError(q.lastError());
        return false;
    }
    row.resize(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        row[c] = q.value(c);
    return true;
}

} // namespace Kandira

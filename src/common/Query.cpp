/*
 * Keeps the result of one statement in memory as rows of QVariant, with a current row index, an
 * edit buffer and a state (Inactive, Browse, Edit, Insert). open and refresh either fetch at once
 * or hand a RowLoad to the reader thread, whose chunks come back through takeLoadedRows; each call
 * that changes rows waits for such a load first. Edits collect in m_buffer with a modified flag
 * per column, and post turns them into one insert or update on the update table, then reads the
 * row back by its key. Parameters are written into the text as quoted literals before it is sent.
 */
#include "Query.h"

#include "DbSession.h"
#include "Errors.h"
#include "RowLoader.h"
#include "RowReader.h"
#include "SqlText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

namespace Kandira {

namespace {

// Orders two values for sort, filter and key search: nulls first, then dates and times as
// QDateTime, then numbers numerically, else text without regard to case. Only a's type is checked,
// so an int 10 against 9 gives 1, but a string "10" against "9" is compared as text and gives -1.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const int ta = a.typeId();
    if (ta == QMetaType::QDateTime || ta == QMetaType::QDate || ta == QMetaType::QTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (okA && okB && ta != QMetaType::QString)
        return x < y ? -1 : (y < x ? 1 : 0);
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

} // namespace

// OpenQuery passes ':' as the marker and ExecSQL '^'.
Query::Query(QObject *parent, QChar paramMarker) : QObject(parent), m_marker(paramMarker) {}

// Gives up any load still under way, so the reader stops handing rows to this dataset.
Query::~Query() { abandonLoad(); }

QSqlDatabase Query::connection() const
{
    // The named connection is looked up without being opened.
    return m_connection.isEmpty() ? sharedConnection() : QSqlDatabase::database(m_connection, false);
}

void Query::setSql(const QString &sql)
{
    // A new statement drops the old parameters, so setParam must follow setSql.
    m_sql = sql;
    m_params.clear();
}

// Names are kept in lower case, as expandedSql lowers the names it finds, so ":ID" and "id" match.
void Query::setParam(const QString &name, const QVariant &value) { m_params.insert(name.toLower(), value); }

QString Query::literal(const QVariant &v) const
{
    // Only a missing or null value becomes the bare word NULL; numbers, dates and booleans are all
    // quoted, e.g. true is written as the quoted "1".
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDate: return QuotedStr(SqlDate(v.toDate()));
    case QMetaType::QDateTime: return QuotedStr(SqlDateTime(v.toDateTime().date(), v.toDateTime().time()));
    case QMetaType::Double:
    case QMetaType::Float: return QuotedStr(SqlNumber(v.toDouble()));
    case QMetaType::Bool: return QuotedStr(QString::number(v.toBool() ? 1 : 0));
    default: return QuotedStr(v.toString());
    }
}

// Replaces the parameter markers outside literals by quoted values.
QString Query::expandedSql() const
{
    // Without parameters the text goes out unchanged, markers and all.
    if (m_params.isEmpty())
        return m_sql;
    QString out;
    QChar quote;
    for (int i = 0; i < m_sql.size(); ++i) {
        const QChar c = m_sql[i];
        // Inside a quoted literal everything is copied until the same quote character comes again;
        // a doubled quote as in 'it''s' closes and reopens at once, so the literal stays whole.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            out += c;
            continue;
        }
        // A marker starts a name only when a letter or underscore follows; with param "id" set to
        // 5, ":Id" becomes the quoted literal of 5.
        if (c == m_marker && i + 1 < m_sql.size() && (m_sql[i + 1].isLetter() || m_sql[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < m_sql.size() && (m_sql[j].isLetterOrNumber() || m_sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = m_sql.mid(i + 1, j - i - 1).toLower();
            // An unknown name is copied as it stands, marker included.
            if (m_params.contains(name)) {
                out += literal(m_params.value(name));
                // Skips the name; the loop's ++i then lands on the character after it.
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void Query::fetch()
{
    QSqlQuery q = runStatement(connection(), expandedSql());
    RowReader rows(q);
    // Column names and types are replaced on every fetch, so a changed statement brings its own
    // columns.
    m_fields = rows.columnNames();
    m_types = rows.columnTypes();
    m_rows.clear();
    // size() is -1 when the driver cannot tell the count; only a known count is reserved.
    if (q.size() > 0)
        m_rows.reserve(q.size());
    while (rows.next())
        m_rows.append(rows.row());
    // A statement that returns rows may leave further results (CALL); drain them.
    while (q.nextResult()) {}
}

void Query::open()
{
    // Opening again first closes, dropping the rows and any load under way.
    if (isOpen())
        close();
    // The rows arrive later: on return the dataset is open with no rows and no current row, and
    // loaded comes from takeLoadedRows. The row -1 makes chooseLoadedRow pick the first row once
    // it is in.
    if (startsInBackground()) {
        startLoad(QVariant(), -1);
        m_state = Browse;
        emit rowsReset();
        emit opened();
        emit stateChanged();
        emit currentChanged(m_current);
        return;
    }
    fetch();
    m_state = Browse;
    // The first row is current, or -1 with eof set when the statement returned none.
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_eof = m_rows.isEmpty();
    emit rowsReset();
    emit opened();
    emit stateChanged();
    emit currentChanged(m_current);
    emit loaded();
}

void Query::close()
{
    // A closed dataset emits nothing.
    if (!isOpen())
        return;
    abandonLoad();
    dropRows();
    m_buffer.clear();
    m_current = -1;
    m_eof = true;
    m_state = Inactive;
    emit rowsReset();
    emit closed();
    emit stateChanged();
    emit currentChanged(m_current);
}

void Query::refresh()
{
    // The key is read before cancel, so while editing it is the buffer's value.
    QVariant key = (!m_keyField.isEmpty() && m_current >= 0) ? value(m_keyField) : QVariant();
    int oldRow = m_current;
    // An insert under way loses its row; an edit loses its changes.
    if (m_state == Edit || m_state == Insert)
        cancel();
    if (m_load && m_current < 0) {
        // A load under way had not reached its row yet: the new one looks for it.
        key = m_loadKey;
        oldRow = m_loadRow;
    }
    abandonLoad();
    if (startsInBackground()) {
        startLoad(key, oldRow);
        m_state = Browse;
        emit rowsReset();
        emit stateChanged();
        emit currentChanged(m_current);
        return;
    }
    fetch();
    m_state = Browse;
    // rowWithKey gives -1 when there is no key field or the row had none; the old row number is
    // then clamped, e.g. row 7 with 5 rows now gives row 4. With no rows the current row stays -1.
    int row = rowWithKey(key, 0);
    if (row < 0 && !m_rows.isEmpty())
        row = std::clamp(oldRow, 0, int(m_rows.size()) - 1);
    m_current = row;
    m_eof = m_rows.isEmpty();
    emit rowsReset();
    emit stateChanged();
    emit currentChanged(m_current);
    emit loaded();
}

int Query::rowWithKey(const QVariant &key, int from) const
{
    const int k = fieldIndex(m_keyField);
    if (k < 0 || key.isNull())
        return -1;
    for (int i = from; i < m_rows.size(); ++i)
        if (compareValues(m_rows[i][k], key) == 0)
            return i;
    return -1;
}

bool Query::startsInBackground() const
{
    QCoreApplication *app = QCoreApplication::instance();
    // The reader uses a connection of its own, outside a transaction of the shared connection, so
    // inside one, off the main thread or for a statement that is not a repeatable read, rows are
    // fetched at once.
    return m_inBackground && app && QThread::currentThread() == app->thread() && !sharedTransactionOpen()
        && isRepeatableStatement(m_sql) && connection().isOpen();
}

void Query::dropRows()
{
    // Whether rows go to the reader to be freed depends on startsInBackground at this moment, not
    // on how they were read.
    if (startsInBackground())
        discardRows(std::move(m_rows));
    m_rows.clear();
}

void Query::startLoad(const QVariant &key, int row)
{
    // Columns are cleared so the first news from the reader sets them and emits rowsReset.
    m_fields.clear();
    m_types.clear();
    dropRows();
    m_buffer.clear();
    m_current = -1;
    m_eof = true;
    m_loadKey = key;
    m_loadRow = row;
    // The load takes the expanded text now; a later setParam does not change it.
    m_load = std::make_shared<RowLoad>(this, expandedSql());
    startRowLoad(m_load);
}

void Query::abandonLoad()
{
    if (!m_load)
        return;
    // With m_load reset, later news of this load fails the load != m_load test in takeLoadedRows.
    m_load->abandon();
    m_load.reset();
}

void Query::waitForRows()
{
    if (!m_load)
        return;
    // The copy keeps the load alive across the wait. waitUntilRead lifts the chunk limit so the
    // reader never stops for credits, and the rest of the rows are taken here; the queued news
    // that arrives later finds m_load reset and is dropped.
    const std::shared_ptr<RowLoad> load = m_load;
    load->waitUntilRead();
    takeLoadedRows(load);
}

void Query::takeLoadedRows(const std::shared_ptr<RowLoad> &load)
{
    if (load != m_load)
        return; // news of a load given up
    QStringList names;
    QVector<int> types;
    int chunks = 0;
    bool read = false;
    Rows rows = load->take(&names, &types, &chunks, &read);
    // The load hands its columns over once, so rowsReset comes only with the first news.
    if (!names.isEmpty()) {
        m_fields = names;
        m_types = types;
        emit rowsReset();
    }
    // With 200 rows in and a chunk of 100, the signal says rows 200 to 299.
    const int first = m_rows.size();
    if (!rows.isEmpty()) {
        emit rowsAboutToBeAppended(first, first + int(rows.size()) - 1);
        m_rows.append(std::move(rows));
        emit rowsAppended();
    }
    if (!read) {
        chooseLoadedRow(first, false);
        // The reader goes on once this chunk is shown and what the user
        // did meanwhile has been served.
        if (chunks > 0)
            QMetaObject::invokeMethod(this, [load, chunks] { load->allow(chunks); }, Qt::QueuedConnection);
        return;
    }
    // The load is cleared first, so isLoading is false in the slots of loaded and loadFailed.
    m_load.reset();
    if (load->failed()) {
        // A failed read keeps none of the rows that did come.
        m_rows.clear();
        m_current = -1;
        m_eof = true;
        emit rowsReset();
        emit currentChanged(m_current);
        emit loadFailed();
        return;
    }
    chooseLoadedRow(first, true);
    emit loaded();
}

// The row a load makes current: the one holding the key kept from before a
// refresh, else the row number of before (the first row after an open),
// as soon as it is in; at the end the nearest row there is. A row the user
// picked meanwhile stays.
void Query::chooseLoadedRow(int firstNew, bool complete)
{
    // Nothing to do when a row is already current (chosen earlier or by the user) or no row is in
    // yet.
    if (m_current >= 0 || m_rows.isEmpty())
        return;
    int row = -1;
    // A key search looks only at the rows new in this chunk, since the earlier ones were searched
    // before.
    const bool byKey = fieldIndex(m_keyField) >= 0 && !m_loadKey.isNull();
    if (byKey) {
        row = rowWithKey(m_loadKey, firstNew);
    } else if (m_rows.size() > std::max(m_loadRow, 0)) {
        row = std::max(m_loadRow, 0);
    }
    // At the end a key never found falls back to the old row number, clamped; -1 (an open) becomes
    // 0.
    if (row < 0 && complete)
        row = std::clamp(m_loadRow, 0, int(m_rows.size()) - 1);
    if (row < 0)
        return;
    m_current = row;
    m_eof = false;
    emit currentChanged(m_current);
}

void Query::execSql()
{
    QSqlQuery q = runStatement(connection(), expandedSql());
    // A later statement of a multi-statement text that failed ends the chain
    // with its error set; it must not pass for success.
    while (q.nextResult()) {}
    if (q.lastError().isValid())
        raiseStatementError(connection(), q.lastError());
}

void Query::requireOpen() const
{
    if (!isOpen())
        throw EMessage(QStringLiteral("Dataset not open"));
}

void Query::setRecNo(int row)
{
    // With no rows only eof is set; the current row is left as it is.
    if (m_rows.isEmpty()) {
        m_eof = true;
        return;
    }
    // Moving away posts a pending edit, which may send a statement and throw.
    if (isEditing())
        post();
    // A row past either end is clamped, e.g. 10 with 3 rows goes to row 2.
    row = std::clamp(row, 0, int(m_rows.size()) - 1);
    // eof is cleared even when the row does not change, so first() after next() ran off the end
    // starts a new pass.
    m_eof = false;
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(m_current);
}

void Query::next()
{
    // At the last row next only sets eof, so a loop "while not eof, use the row, next" ends after
    // handling the last row.
    if (m_current + 1 >= m_rows.size()) {
        m_eof = true;
        return;
    }
    setRecNo(m_current + 1);
}

int Query::fieldIndex(const QString &name) const
{
    // Matched without regard to case; with duplicate column names the first wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (QString::compare(m_fields[i], name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Query::fieldType(const QString &name) const
{
    const int f = fieldIndex(name);
    return f < 0 ? QMetaType::UnknownType : m_types.value(f);
}

QVariant Query::value(const QString &field) const
{
    const int f = fieldIndex(field);
    if (f < 0 || m_current < 0)
        return QVariant();
    // While editing the current row reads from the buffer, not the stored row.
    if (isEditing())
        return m_buffer.value(f);
    return m_rows[m_current][f];
}

QString Query::text(const QString &field) const { return value(field).toString(); }

bool Query::keepFirstRows(int count)
{
    requireOpen();
    waitForRows();
    // Nothing is cut while editing, for a negative count, or when count rows or fewer are held;
    // with count 50 and 51 rows one row goes and the result is true.
    if (isEditing() || count < 0 || m_rows.size() <= count)
        return false;
    m_rows.resize(count);
    // A count of 0 leaves no current row (-1) and eof set.
    if (m_current >= count)
        m_current = count - 1;
    m_eof = m_rows.isEmpty();
    emit rowsReset();
    emit currentChanged(m_current);
    return true;
}

QVariant Query::valueAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return QVariant();
    if (row == m_current && isEditing())
        return m_buffer.value(column);
    return m_rows[row][column];
}

void Query::setUpdateTable(const QString &table, const QString &keyField, bool keyAssignedByDatabase)
{
    m_table = table;
    m_keyField = keyField;
    m_keyAuto = keyAssignedByDatabase;
}

void Query::append()
{
    requireOpen();
    waitForRows();
    // A pending edit or insert is posted before the new row is added.
    if (isEditing())
        post();
    // The new row is all nulls at the end, and nothing is sent until post.
    m_rows.append(QVector<QVariant>(m_fields.size()));
    m_current = m_rows.size() - 1;
    m_buffer = m_rows[m_current];
    // No column counts as changed yet, so post sends only the columns set afterwards.
    m_modified = QVector<bool>(m_fields.size(), false);
    m_state = Insert;
    m_eof = false;
    emit rowsReset();
    emit stateChanged();
    emit currentChanged(m_current);
}

void Query::edit()
{
    requireOpen();
    waitForRows();
    if (isEditing())
        return;
    // With no current row editing becomes an insert.
    if (m_current < 0) {
        append();
        return;
    }
    m_buffer = m_rows[m_current];
    m_modified = QVector<bool>(m_fields.size(), false);
    m_state = Edit;
    emit stateChanged();
}

void Query::setValue(const QString &field, const QVariant &value)
{
    const int f = fieldIndex(field);
    // An unknown field throws before the state changes.
    if (f < 0)
        throw EMessage(QStringLiteral("Field '%1' not found").arg(field));
    if (!isEditing())
        edit();
    // The null check makes setting 0 over a NULL count as a change, though the two may compare
    // equal.
    if (m_buffer[f] == value && m_buffer[f].isNull() == value.isNull())
        return;
    m_buffer[f] = value;
    m_modified[f] = true;
    emit valueChanged(m_current, m_fields[f]);
}

void Query::post()
{
    if (!isEditing())
        return;
    if (m_table.isEmpty())
        throw EMessage(QStringLiteral("Dataset has no table to post to"));
    QStringList assignments, columns, values;
    const int k = fieldIndex(m_keyField);
    for (int i = 0; i < m_fields.size(); ++i) {
        // Only changed columns are written, and never a key the database assigns.
        if (!m_modified[i] || (i == k && m_keyAuto))
            continue;
        const QString name = QLatin1Char('`') + m_fields[i] + QLatin1Char('`');
        assignments << name + QLatin1Char('=') + literal(m_buffer[i]);
        columns << name;
        values << literal(m_buffer[i]);
    }
    QString sql;
    QVariant key;
    if (m_state == Insert) {
        // With no column set the insert names none and the table's defaults fill the row.
        sql = columns.isEmpty()
            ? QStringLiteral("insert into `%1` () values ()").arg(m_table)
            : QStringLiteral("insert into `%1` (%2) values (%3)").arg(m_table, columns.join(','), values.join(','));
        const QSqlQuery q = runStatement(connection(), sql);
        // An inserted key comes from the server when it assigns keys or there is no key field;
        // otherwise it is the value the user set.
        key = (m_keyAuto || k < 0) ? q.lastInsertId() : m_buffer.value(k);
    } else {
        // The update finds its row by the stored key, so a changed key still matches the old row;
        // the new key is used afterwards for the read back.
        key = m_rows[m_current].value(k);
        // An edit that changed nothing sends no statement.
        if (!assignments.isEmpty()) {
            sql = QStringLiteral("update `%1` set %2 where `%3`=%4")
                      .arg(m_table, assignments.join(','), m_keyField, literal(key));
            runStatement(connection(), sql);
        }
        if (k >= 0 && m_modified[k])
            key = m_buffer[k];
    }
    // The buffer becomes the row first, so the read back then overwrites it with what the database
    // holds.
    m_rows[m_current] = m_buffer;
    m_state = Browse;
    reloadRow(m_current, key);
    emit stateChanged();
    emit rowsReset();
    emit currentChanged(m_current);
}

// Reads the posted row back, so keys and values the database filled in show.
void Query::reloadRow(int row, const QVariant &key)
{
    // Without a key field or key the posted values stay as they were written.
    if (m_keyField.isEmpty() || key.isNull())
        return;
    QSqlQuery q = runStatement(connection(),
                               QStringLiteral("select * from `%1` where `%2`=%3").arg(m_table, m_keyField, literal(key)));
    // When no row matches the key, the stored row keeps the buffer's values.
    if (!q.next())
        return;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        // Columns are matched by name; any the dataset lacks are skipped.
        const int f = fieldIndex(rec.fieldName(i));
        if (f >= 0)
            m_rows[row][f] = q.value(i);
    }
}

void Query::cancel()
{
    if (!isEditing())
        return;
    // A cancelled insert removes its row; inserted as row 5 of 6, the current row becomes min(5,
    // 4) = 4.
    if (m_state == Insert) {
        m_rows.removeAt(m_current);
        m_current = m_rows.isEmpty() ? -1 : std::min(m_current, int(m_rows.size()) - 1);
        m_eof = m_rows.isEmpty();
    }
    m_buffer.clear();
    m_state = Browse;
    emit stateChanged();
    emit rowsReset();
    emit currentChanged(m_current);
}

void Query::deleteRow()
{
    requireOpen();
    waitForRows();
    if (m_current < 0)
        return;
    // An unposted row exists only here, so cancelling it is the whole delete.
    if (m_state == Insert) {
        cancel();
        return;
    }
    if (m_state == Edit)
        cancel();
    const int k = fieldIndex(m_keyField);
    if (m_table.isEmpty() || k < 0)
        throw EMessage(QStringLiteral("Dataset has no table to delete from"));
    // The row is found by its stored key, not by an edit's buffer.
    runStatement(connection(),
                 QStringLiteral("delete from `%1` where `%2`=%3").arg(m_table, m_keyField, literal(m_rows[m_current][k])));
    m_rows.removeAt(m_current);
    // The row that moves up into the place becomes current, or the new last row when the last was
    // deleted.
    m_current = m_rows.isEmpty() ? -1 : std::min(m_current, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    emit rowsReset();
    emit currentChanged(m_current);
}

void Query::filterRows(const QString &field, const QVariant &value)
{
    waitForRows();
    const int f = fieldIndex(field);
    // An unknown field or a pending edit leaves the rows as they are.
    if (f < 0 || isEditing())
        return;
    QVector<QVector<QVariant>> kept;
    for (const auto &row : std::as_const(m_rows))
        if (compareValues(row[f], value) == 0)
            kept << row;
    // The dropped rows are gone from this dataset until it is read again.
    m_rows = kept;
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_eof = m_rows.isEmpty();
    emit rowsReset();
    emit currentChanged(m_current);
}

void Query::sort(const QString &field, bool ascending)
{
    const int f = fieldIndex(field);
    // A sort while a load is still under way does nothing.
    if (f < 0 || m_rows.isEmpty() || isLoading())
        return;
    if (isEditing())
        post();
    // A copy of the current row finds it again after the sort; of identical rows the first is
    // taken.
    const QVector<QVariant> currentRow = m_current >= 0 ? m_rows[m_current] : QVector<QVariant>();
    // stable_sort keeps equal rows in their previous order; descending takes c > 0.
    std::stable_sort(m_rows.begin(), m_rows.end(), [f, ascending](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        const int c = compareValues(a[f], b[f]);
        return ascending ? c < 0 : c > 0;
    });
    if (m_current >= 0)
        m_current = int(std::find(m_rows.begin(), m_rows.end(), currentRow) - m_rows.begin());
    emit rowsReset();
    emit currentChanged(m_current);
}

std::unique_ptr<Query> OpenQuery(const QString &sql)
{
    auto q = std::make_unique<Query>(nullptr, QLatin1Char(':'));
    q->setSql(sql);
    // An empty statement gives a dataset left closed.
    if (!sql.isEmpty())
        q->open();
    return q;
}

QString ExecSQL(const QString &sql)
{
    if (sql.isEmpty())
        return QString();
    // No parameter is set, so the text goes out unchanged and the marker plays no part.
    Query q(nullptr, QLatin1Char('^'));
    q.setSql(sql);
    q.execSql();
    return sql;
}

} // namespace Kandira

#pragma once
// An in-memory dataset over one SELECT on the shared connection: the rows are
// fetched on open, one row is current, and the current row can be edited or
// a new one appended and then posted to its table. Grids, bound inputs and
// lookups follow it through its signals.

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace Kandira {

class RowLoad;

class Query : public QObject {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };

    explicit Query(QObject *parent = nullptr, QChar paramMarker = QLatin1Char(':'));
    ~Query() override;

    // Empty name: the shared connection at the time of opening.
    void setConnectionName(const QString &name) { m_connection = name; }
    QString connectionName() const { return m_connection; }
    QSqlDatabase connection() const;

    QString sql() const { return m_sql; }
    void setSql(const QString &sql);
    // Parameters are written into the statement as quoted literals (NULL for a null value).
    void setParam(const QString &name, const QVariant &value);
    QString expandedSql() const;

    void open();
    void close();
    // Reads the rows again and keeps the current row on the same key when it can.
    void refresh();

    // A list of many rows: open and refresh return at once and the rows
    // come in chunks, read on a thread and a connection of their own
    // (rowsAboutToBeAppended / rowsAppended, then loaded). Meanwhile the rows
    // so far can be browsed; sorting waits for the last row, and editing
    // first waits for it. Inside a transaction of the shared connection, or
    // for a statement that is not a plain read, the rows are read at once.
    void setLoadsInBackground(bool on) { m_inBackground = on; }
    bool isLoading() const { return m_load != nullptr; }
    // Returns when every row is in (at once when none is on its way).
    void waitForRows();
    // The reader's news of `load`; for the reader only.
    void takeLoadedRows(const std::shared_ptr<RowLoad> &load);
    // Runs the statement without a result set.
    void execSql();

    bool isOpen() const { return m_state != Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }

    int rowCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_current; }
    void setRecNo(int row);
    void first() { setRecNo(0); }
    void next();
    bool eof() const { return m_eof; }

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // The kind of a column as the server reports it (QMetaType id).
    int fieldType(const QString &name) const;
    // Values of the current row (the edit buffer while editing).
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    QVariant valueAt(int row, int column) const;
    // The fetched rows in their current order; a copy shares them, so another
    // thread may read it while this dataset changes.
    QVector<QVector<QVariant>> rows() const { return m_rows; }

    // The table that post and delete write to, and its key.
    void setUpdateTable(const QString &table, const QString &keyField, bool keyAssignedByDatabase = true);
    QString updateTable() const { return m_table; }
    QString keyField() const { return m_keyField; }

    void append();
    void edit();
    void setValue(const QString &field, const QVariant &value);
    void post();
    void cancel();
    void deleteRow();

    // Keeps only the fetched rows whose `field` equals `value` (a detail
    // dataset following its master row).
    void filterRows(const QString &field, const QVariant &value);

    // Drops the fetched rows after the first `count` (a search asks for one
    // row more than it shows, to know it was cut off). True when rows went.
    bool keepFirstRows(int count);

    // Reorders the fetched rows; no statement is sent.
    void sort(const QString &field, bool ascending);

signals:
    void opened();
    void closed();
    void rowsReset();           // rows replaced, added or removed, or reordered
    void currentChanged(int row);
    void stateChanged();
    void valueChanged(int row, const QString &field);
    // Rows first..last come at the end (a background load).
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();
    // Every row of an open or refresh is in.
    void loaded();
    // A background load could not read its rows (the reader's connection
    // failed); the owner reads them itself, where the user hears why.
    void loadFailed();

private:
    void fetch();
    bool startsInBackground() const;
    void startLoad(const QVariant &key, int row);
    void abandonLoad();
    // Empties the rows; a long list's go to the reader thread to be freed.
    void dropRows();
    void chooseLoadedRow(int firstNew, bool complete);
    // The first row from `from` on whose key field holds `key`; -1 when none
    // does (or there is no key).
    int rowWithKey(const QVariant &key, int from) const;
    void requireOpen() const;
    void reloadRow(int row, const QVariant &key);
    QString literal(const QVariant &v) const;

    QString m_connection;
    QChar m_marker;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    QStringList m_fields;
    QVector<int> m_types;
    QVector<QVector<QVariant>> m_rows;
    QVector<QVariant> m_buffer;
    QVector<bool> m_modified;
    int m_current = -1;
    bool m_eof = true;
    State m_state = Inactive;
    QString m_table;
    QString m_keyField;
    bool m_keyAuto = true;
    bool m_inBackground = false;
    std::shared_ptr<RowLoad> m_load;
    // What a background refresh keeps the current row on.
    QVariant m_loadKey;
    int m_loadRow = -1;
};

// A dataset over `sql`, opened (one request); it belongs to the caller.
std::unique_ptr<Query> OpenQuery(const QString &sql);
// Runs a statement that returns no rows; returns its text.
QString ExecSQL(const QString &sql);

} // namespace Kandira

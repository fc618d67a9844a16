#pragma once
// What an export writes: a heading (a report's title and period), the
// column titles with the kind of each column, and the rows, read one after
// the other from a source. A source is either rows a window already holds
// (in the order it shows them) or a statement run on a connection of the
// export's own, so a long export never touches the program's connection.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace Kandira {

enum class ExportKind { Text, Number, Date, DateTime, Time };

struct ExportColumn {
    QString title;
    ExportKind kind = ExportKind::Text;
    // Numbers: shown with thousands grouping, with this many decimals.
    bool grouped = false;
    int decimals = 0;
};

// The column of a value of this QMetaType id as the program shows it:
// integers grouped, other numbers grouped with two decimals.
ExportColumn exportColumnFor(const QString &title, int metaTypeId);

// Title lines above the table (a report's name and period); empty for a list.
struct ExportHeading {
    QStringList lines;
};

class ExportSource {
public:
    virtual ~ExportSource() = default;
    // Called in the thread that exports; throws std::exception on failure.
    virtual void open() = 0;
    virtual QVector<ExportColumn> columns() const = 0;
    // Rows still to come, -1 when unknown.
    virtual qint64 rowCount() const = 0;
    // The next row's values, one per column; false after the last.
    virtual bool next(QVector<QVariant> &row) = 0;
};

// Rows held in memory: `value(row, column)` must be safe to call from the
// exporting thread (read from copies that share the window's rows).
class SnapshotSource : public ExportSource {
public:
    using ValueAt = std::function<QVariant(int row, int column)>;
    SnapshotSource(QVector<ExportColumn> columns, int rows, ValueAt value);
    void open() override {}
    QVector<ExportColumn> columns() const override { return m_columns; }
    qint64 rowCount() const override { return m_rows; }
    bool next(QVector<QVariant> &row) override;

private:
    QVector<ExportColumn> m_columns;
    int m_rows;
    ValueAt m_value;
    int m_next = 0;
};

// How to open another connection like an existing one (read in its own thread).
struct ConnectionSettings {
    QString driver, host, user, password, database, options;
    int port = 0;
    static ConnectionSettings of(const QSqlDatabase &db);
};

// A statement run on a connection of its own, opened in the exporting
// thread with the program's session modes and read forward only, so the
// rows are never all in memory. `titles` renames the columns in order
// (missing ones keep the server's name).
class StatementSource : public ExportSource {
public:
    StatementSource(ConnectionSettings settings, QString sql, QStringList titles = {});
    ~StatementSource() override;
    void open() override;
    QVector<ExportColumn> columns() const override { return m_columns; }
    qint64 rowCount() const override { return m_size; }
    bool next(QVector<QVariant> &row) override;

private:
    struct Connection;
    ConnectionSettings m_settings;
    QString m_sql;
    QStringList m_titles;
    QVector<ExportColumn> m_columns;
    qint64 m_size = -1;
    std::unique_ptr<Connection> m_connection;
};

} // namespace Kandira

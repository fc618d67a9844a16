#pragma once
// The rows a report template is filled with: the column names and values as
// the server returned them. A column name the statement repeats (`r.*` with
// `rd.*`) is kept once, its first occurrence winning. Copies share the rows.

#include <QMetaType>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <memory>

namespace Kandira {

class Query;

class ReportData {
public:
    // How a column's values are shown (from the server's column type).
    enum class Kind { Text, Integer, Decimal, Date, DateTime, Time };

    ReportData();
    // Columns of the given QMetaType ids, for rows gathered by the program.
    ReportData(const QStringList &columns, const QVector<int> &types);

    // Runs one statement on the shared connection (a SELECT or a CALL that
    // returns rows); a failure throws EDatabaseError.
    static ReportData fromSql(const QString &sql);
    // The rows an open dataset holds.
    static ReportData fromQuery(const Query &query);

    void appendRow(const QVector<QVariant> &values);

    int rowCount() const;
    int columnCount() const;
    bool isEmpty() const { return rowCount() == 0; }
    QStringList columns() const;
    Kind columnKind(int column) const;
    // Case-insensitive, as the server treats column names; -1 when absent.
    int columnIndex(const QString &name) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &column) const;

    // Values offered to the template beside the rows (a report's period).
    void setParam(const QString &name, const QVariant &value);
    QVariantMap params() const;

    static Kind kindOf(int metaTypeId);
    // The value as the program shows it: grouped numbers ("1.250" and
    // "1.250,00"), dates "dd-MM-yyyy", date-times with their time when they have one.
    static QString display(const QVariant &value, Kind kind);
    // The value as plain text without grouping: "1250.5", "2026-01-31".
    static QString raw(const QVariant &value, Kind kind);

private:
    struct Data;
    void detach();
    std::shared_ptr<Data> d;
};

} // namespace Kandira

#pragma once
// Reads the rows of an executed SELECT, like QSqlQuery::next() and value(),
// but turns the server's text into values itself. The MariaDB driver makes
// every cell a QString first and reads numbers back from it through the
// locale machinery; for lists and reports of a hundred thousand rows that
// was most of the program's own time. Values come out exactly as the
// driver gives them (same types, same nulls); a result the fast path does
// not know how to read goes through the driver.

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace Kandira {

class RowReader {
public:
    // `query` has just been executed and is before its first row.
    explicit RowReader(QSqlQuery &query);

    bool next();
    QVariant value(int column) const;
    // Every column's value of the current row.
    QVector<QVariant> row() const;
    int columnCount() const { return m_types.size(); }
    QStringList columnNames() const { return m_names; }
    // The kind of each column as the server reports it (QMetaType ids).
    QVector<int> columnTypes() const { return m_types; }
    // True when rows are read straight from the client library's buffers.
    bool readsDirectly() const { return m_result != nullptr; }

private:
    QSqlQuery &m_query;
    QStringList m_names;
    QVector<int> m_types;
    void *m_result = nullptr;
    char **m_row = nullptr;
    unsigned long *m_lengths = nullptr;
};

} // namespace Kandira

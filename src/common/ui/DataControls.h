#pragma once
// Data-aware controls: a data source that points at a Query, a grid that
// shows the query's rows and follows its current row, and inputs bound to
// one field of the current row (typing starts an edit, like the shop's old
// program). Also the unbound inputs every form uses: a lookup combo over a
// query, a money input and a date input in the program's locale.

#include "ColumnBounds.h"
#include "Query.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>

namespace Kandira {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr) : QObject(parent) {}
    Query *dataSet() const { return m_query; }
    void setDataSet(Query *q);

signals:
    void dataSetChanged();

private:
    QPointer<Query> m_query;
};

// One column of a grid: the field, its title ("" shows the field name),
// width in pixels, and an optional display format (",0" for amounts).
struct GridColumn {
    QString field;
    QString title;
    int width = 0;
    QString format{}; // an initializer, so columns may leave it out without a warning
    bool visible = true;
    // Shown as a tick (value 1 ticked, anything else clear). Ticking does not
    // change the dataset: the grid reports it and the window decides.
    bool checkBox = false;
};

// Text of a value as grids and inputs show it.
QString displayText(const QVariant &value, const QString &format = QString());

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void setQuery(Query *q);
    Query *query() const { return m_query; }
    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void checkToggled(int row, const QString &field, bool checked);

private:
    bool isCheckColumn(int column) const { return column >= 0 && column < m_columns.size() && m_columns[column].checkBox; }

    QPointer<Query> m_query;
    QList<GridColumn> m_columns;
};

// Read-only grid, whole-row selection, bold titles. A click on a title emits
// titleClicked with the column's field; sorting is the form's business.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget *parent = nullptr);
    void setDataSource(DataSource *ds);
    void setColumns(const QList<GridColumn> &columns);
    QueryModel *queryModel() const { return m_model; }
    Query *query() const;

signals:
    void titleClicked(const QString &field);
    // The user ticked or cleared a check-box column of `row`.
    void checkToggled(int row, const QString &field, bool checked);

private:
    void attach();
    void selectCurrent();

    QueryModel *m_model;
    QPointer<DataSource> m_source;
    QMetaObject::Connection m_currentConnection;
    QMetaObject::Connection m_resetConnection;
};

// Keeps one widget and one field of a data source's current row in step.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QWidget *owner, std::function<void()> refresh);
    void bind(DataSource *ds, const QString &field);
    Query *query() const { return m_source ? m_source->dataSet() : nullptr; }
    QString field() const { return m_field; }
    QVariant value() const;
    // Writes a value typed by the user; starts an edit when the dataset browses.
    void write(const QVariant &value);
    bool isUpdating() const { return m_updating; }
    void refresh();

private:
    void attach();

    std::function<void()> m_refresh;
    QPointer<DataSource> m_source;
    QString m_field;
    QList<QMetaObject::Connection> m_connections;
    bool m_updating = false;
};

// An input whose number goes into a known column. A window checks every
// one of them against its column before it stores anything
// (RequireNumbersWithinColumns).
class ColumnNumberInput {
public:
    virtual ~ColumnNumberInput() = default;
    // The number the input holds and the bounds it must keep; false when it
    // holds none or stores nothing now.
    virtual bool storedNumber(double &value, NumberBounds &bounds) const = 0;
};

// Bound to a number field, it takes digits and separators only and is
// bounded by that field's column of the dataset's table.
class DbEdit : public QLineEdit, public ColumnNumberInput {
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);
    // `maxLength` 0 leaves the length free.
    void bind(DataSource *ds, const QString &field, int maxLength = 0);
    FieldLink *link() const { return m_link; }
    // While its row is being edited or inserted.
    bool storedNumber(double &value, NumberBounds &bounds) const override;

private:
    FieldLink *m_link;
};

class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);
    void bind(DataSource *ds, const QString &field, int maxLength = 0);

private:
    FieldLink *m_link;
    int m_maxLength = 0;
};

// A bound combo box; as a drop-down list it offers only its items.
class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);
    void bind(DataSource *ds, const QString &field);

private:
    FieldLink *m_link;
};

// A bound date-and-time input with a check box: unchecked means no date.
class DbDateTimePicker : public QWidget {
    Q_OBJECT
public:
    explicit DbDateTimePicker(QWidget *parent = nullptr);
    void bind(DataSource *ds, const QString &field);
    QCheckBox *checkBox() const { return m_check; }
    QDateTimeEdit *editor() const { return m_edit; }

private:
    void userChanged();

    QCheckBox *m_check;
    QDateTimeEdit *m_edit;
    FieldLink *m_link;
};

// A number typed and shown with the program's separators ("1.250.000").
// It takes no sign: no amount the program asks for means anything below zero.
class MoneyEdit : public QLineEdit, public ColumnNumberInput {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr);
    double value() const;
    void setValue(double v);
    // The column the value is stored in: a value that column cannot hold is
    // refused when the window stores it.
    void setColumn(const QString &table, const QString &column);
    bool storedNumber(double &value, NumberBounds &bounds) const override;

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    QString m_table;
    QString m_column;
};

// A date shown as dd-MM-yyyy.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
};

// A drop-down over a lookup query: shows `listField`, keeps `keyField`.
// Entering it re-reads the query (opening it the first time), so rows added
// elsewhere can be picked. Typing a row's name picks that row.
class DbLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget *parent = nullptr);
    void setLookup(Query *query, const QString &keyField, const QString &listField);
    Query *lookupQuery() const { return m_query; }
    void reload();
    // The key of the selected row (or of the row named by the typed text), or a null value.
    QVariant keyValue() const;
    void setKeyValue(const QVariant &key);
    // Selects the first row whose shown text equals `text` (or only sets the text).
    void setText(const QString &text);
    QString text() const { return currentText(); }

protected:
    void focusInEvent(QFocusEvent *e) override;

private:
    QPointer<Query> m_query;
    QString m_keyField;
    QString m_listField;
    QVector<QVariant> m_keys;
};

} // namespace Kandira

/*
 * Binds widgets to a Query in three layers. A DataSource holds a guarded pointer to the current
 * query and signals when it is switched; DbGrid and FieldLink listen for that and re-attach each
 * time. QueryModel turns the query's reset, append and value signals into the model calls a view
 * needs, and DbGrid keeps the view's current row and the query's recNo in step in both directions.
 * Each bound input owns a FieldLink that refreshes the widget from the current row and writes user
 * input back; its updating flag stops a widget's own refresh from being written again. MoneyEdit,
 * DateEdit and DbLookupCombo are unbound.
 */
#include "DataControls.h"

#include "FormatSettings.h"
#include "UserAction.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>

#include <cmath>

namespace Kandira {

// ---- DataSource -----------------------------------------------------------

void DataSource::setDataSet(Query *q)
{
    // Setting the same query again emits nothing, so grids and links are not re-attached or reset
    // when nothing changed.
    if (m_query == q)
        return;
    m_query = q;
    emit dataSetChanged();
}

// ---- display ---------------------------------------------------------------

namespace {

// Integer and floating types only; this decides right alignment, DbEdit's digit validator, and
// whether typed text is stored as a number.
bool isNumberType(int type)
{
    switch (type) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Up to four decimals, with trailing zeros dropped: with a decimal comma, "2,5000" becomes "2,5"
// and "3,0000" becomes "3". Zeros are stripped only when the separator is present, so "100" stays
// "100".
QString plainNumber(double v)
{
    QString s = formatNumber(v, 4, false);
    const QChar sep = formatSettings().decimalSeparator;
    if (s.contains(sep)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(sep))
            s.chop(1);
    }
    return s;
}

} // namespace

QString displayText(const QVariant &value, const QString &format)
{
    // A null or invalid value shows as empty text.
    if (value.isNull() || !value.isValid())
        return QString();
    const int type = value.typeId();
    if (format == QLatin1String(",0") && (isNumberType(type) || type == QMetaType::QString))
        return formatAmount(value.toDouble());
    // Integer types fall to the default case and show as toString gives them; a datetime at
    // exactly midnight shows the date alone, and any other time adds HH:mm:ss.
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    case QMetaType::QDate:
        return formatDate(formatSettings().shortDateFormat, value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        const QString date = formatDate(formatSettings().shortDateFormat, dt.date());
        return dt.time() == QTime(0, 0) ? date : date + QLatin1Char(' ') + formatDateTime(QStringLiteral("HH:mm:ss"), dt);
    }
    default:
        return value.toString();
    }
}

// ---- QueryModel --------------------------------------------------------------

void QueryModel::setQuery(Query *q)
{
    // The reset spans the disconnect and the new connections, so the view never reads from a
    // half-switched model; every connection from the old query to this model is dropped.
    beginResetModel();
    if (m_query)
        disconnect(m_query, nullptr, this, nullptr);
    m_query = q;
    if (q) {
        // A reset of the query's rows resets the whole model, and appended rows become inserted
        // rows.
        connect(q, &Query::rowsReset, this, guarded([this] { beginResetModel(); endResetModel(); }));
        // Rows coming in keep the view where the user scrolled to.
        connect(q, &Query::rowsAboutToBeAppended, this,
                guarded([this](int first, int last) { beginInsertRows(QModelIndex(), first, last); }));
        connect(q, &Query::rowsAppended, this, guarded([this] { endInsertRows(); }));
        // A changed value repaints its whole row, whichever field changed.
        connect(q, &Query::valueChanged, this, guarded([this](int row, const QString &) {
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        }));
        // Once the query is destroyed the QPointer turns null, so after this reset rowCount
        // reports zero.
        connect(q, &Query::destroyed, this, guarded([this] { beginResetModel(); endResetModel(); }));
    }
    endResetModel();
}

void QueryModel::setColumns(const QList<GridColumn> &columns)
{
    // A reset, because the column count and titles change with the list.
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_query ? 0 : m_query->rowCount();
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // A non-empty column list decides the columns; an empty one shows every field of the query in
    // its order.
    if (!m_columns.isEmpty())
        return m_columns.size();
    return m_query ? m_query->fieldNames().size() : 0;
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!m_query || !index.isValid())
        return QVariant();
    // The field comes from the column list when there is one, else from the query's field at that
    // position; the value is then read by field index on that row.
    const QString field = m_columns.isEmpty() ? m_query->fieldNames().value(index.column())
                                              : m_columns[index.column()].field;
    const QString format = m_columns.isEmpty() ? QString() : m_columns[index.column()].format;
    const QVariant v = m_query->valueAt(index.row(), m_query->fieldIndex(field));
    // A check column answers only the check state, and shows no text.
    if (isCheckColumn(index.column())) {
        if (role == Qt::CheckStateRole)
            return v.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    if (role == Qt::DisplayRole)
        return displayText(v, format);
    // Alignment follows the raw value's type, so numbers are right aligned whatever their format.
    if (role == Qt::TextAlignmentRole && isNumberType(v.typeId()))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags QueryModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only check columns become user-checkable; no cell gets an editable flag.
    if (isCheckColumn(index.column()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool QueryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || !isCheckColumn(index.column()))
        return false;
    emit checkToggled(index.row(), m_columns[index.column()].field,
                      value.value<Qt::CheckState>() == Qt::Checked || value.toInt() == Qt::Checked);
    return false; // the dataset, re-read by the window, shows what was stored
}

QVariant QueryModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    if (m_columns.isEmpty())
        return m_query ? m_query->fieldNames().value(section) : QVariant();
    const GridColumn &c = m_columns.value(section);
    return c.title.isEmpty() ? c.field : c.title;
}

// ---- DbGrid ------------------------------------------------------------------

DbGrid::DbGrid(QWidget *parent) : QTableView(parent), m_model(new QueryModel(this))
{
    setModel(m_model);
    // The model's checkToggled is re-emitted as the grid's own signal, so windows connect to the
    // grid only.
    connect(m_model, &QueryModel::checkToggled, this, &DbGrid::checkToggled);
    // No cell is edited in place; rows are selected whole, one at a time, with a fixed height of
    // 20 pixels and no row header.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setVisible(false);
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The clicked section becomes a field name the same way data() finds it, and nothing is
    // emitted while no query is attached.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
        if (!m_model->query())
            return;
        const QString field = m_model->columns().isEmpty() ? m_model->query()->fieldNames().value(section)
                                                           : m_model->columns().value(section).field;
        emit titleClicked(field);
    }));
    // The user moving the current row moves the query; the row comparison stops the echo when
    // selectCurrent has just moved the view from the query's side.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, guarded([this](const QModelIndex &current) {
        if (Query *q = query(); q && current.isValid() && current.row() != q->recNo())
            q->setRecNo(current.row());
    }));
}

Query *DbGrid::query() const { return m_model->query(); }

void DbGrid::setDataSource(DataSource *ds)
{
    // Connections to a previous source are dropped, then attach runs now and again each time the
    // source switches its query.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = ds;
    connect(ds, &DataSource::dataSetChanged, this, &DbGrid::attach);
    attach();
}

void DbGrid::attach()
{
    // Only the two connections to the previous query are cut here; the model drops its own in
    // setQuery.
    disconnect(m_currentConnection);
    disconnect(m_resetConnection);
    Query *q = m_source ? m_source->dataSet() : nullptr;
    m_model->setQuery(q);
    if (q) {
        m_currentConnection = connect(q, &Query::currentChanged, this, &DbGrid::selectCurrent);
        // Queued, so the reselection runs after the current rowsReset emission has finished, the
        // model's reset included.
        m_resetConnection = connect(q, &Query::rowsReset, this, &DbGrid::selectCurrent, Qt::QueuedConnection);
    }
    selectCurrent();
}

void DbGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i) {
        // A width of 0 keeps the view's default; each column is hidden or shown by its visible
        // flag, and indexes match the model's columns.
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
        setColumnHidden(i, !columns[i].visible);
    }
}

void DbGrid::selectCurrent()
{
    Query *q = query();
    // Nothing happens without a query or without a current row.
    if (!q || q->recNo() < 0)
        return;
    // The current column is kept, or column 0 when none is set (a column of -1 becomes 0); a recNo
    // beyond the model's rows gives an invalid index, and nothing is selected.
    const QModelIndex idx = m_model->index(q->recNo(), std::max(0, currentIndex().column()));
    if (idx.isValid() && currentIndex().row() != idx.row())
        setCurrentIndex(idx);
}

// ---- FieldLink -------------------------------------------------------------

FieldLink::FieldLink(QWidget *owner, std::function<void()> refresh) : QObject(owner), m_refresh(std::move(refresh)) {}

void FieldLink::bind(DataSource *ds, const QString &field)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = ds;
    m_field = field;
    connect(ds, &DataSource::dataSetChanged, this, &FieldLink::attach);
    attach();
}

void FieldLink::attach()
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (Query *q = query()) {
        // The widget is refreshed on a new current row, a reset or a state change, and on a change
        // of its own field, compared without case; changes to other fields are ignored.
        m_connections << connect(q, &Query::currentChanged, this, &FieldLink::refresh);
        m_connections << connect(q, &Query::rowsReset, this, &FieldLink::refresh);
        m_connections << connect(q, &Query::stateChanged, this, &FieldLink::refresh);
        m_connections << connect(q, &Query::valueChanged, this, guarded([this](int, const QString &f) {
            if (f.compare(m_field, Qt::CaseInsensitive) == 0)
                refresh();
        }));
    }
    refresh();
}

QVariant FieldLink::value() const
{
    Query *q = query();
    return q ? q->value(m_field) : QVariant();
}

void FieldLink::write(const QVariant &value)
{
    Query *q = query();
    // Nothing is written without an open query, or while the flag is set, meaning during a refresh
    // or a write already under way.
    if (!q || !q->isOpen() || m_updating)
        return;
    m_updating = true;
    // The flag is cleared before the exception goes on, so a failed write does not block later
    // refreshes and writes.
    try {
        q->setValue(m_field, value);
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
}

void FieldLink::refresh()
{
    if (m_updating)
        return;
    // The flag stays set while the callback runs, so text the callback puts into the widget is not
    // written back by the widget's change handler; a valueChanged that setValue emits during write
    // is skipped here, so the widget keeps the text being typed.
    m_updating = true;
    m_refresh();
    m_updating = false;
}

namespace {
// Digits, thousand separators and a decimal comma: numbers typed without a sign.
QValidator *unsignedNumber(QObject *parent)
{
    // Accepts "1.250.000,50", and partial text such as "12," while typing; a minus sign or letters
    // are refused.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*(,[0-9]*)?")), parent);
}

// Typed text to a field value: numbers for number columns, NULL for an empty number.
QVariant typedValue(Query *q, const QString &field, const QString &text)
{
    // Non-number fields, or no query, store the text as typed; a blank number becomes NULL rather
    // than zero, and text that parseNumber rejects is passed on as text.
    if (!q || !isNumberType(q->fieldType(field)))
        return text;
    if (text.trimmed().isEmpty())
        return QVariant();
    bool ok = false;
    const double v = parseNumber(text, &ok);
    return ok ? QVariant(v) : QVariant(text);
}
} // namespace

// ---- DbEdit ------------------------------------------------------------------

DbEdit::DbEdit(QWidget *parent) : QLineEdit(parent)
{
    m_link = new FieldLink(this, [this] {
        const QString t = Kandira::displayText(m_link->value());
        // The text is replaced only when it differs, so an unchanged value does not move the
        // cursor.
        if (text() != t)
            setText(t);
        Query *q = m_link->query();
        // The digit validator is added once, the first time the bound field turns out to be a
        // number.
        if (q && isNumberType(q->fieldType(m_link->field())) && !validator())
            setValidator(unsignedNumber(this));
    });
    // Whatever put the text there (typing, paste, an input method, a screen
    // reader, setText) writes it; only the link's own refresh does not.
    connect(this, &QLineEdit::textChanged, this, guarded([this](const QString &t) {
        // Comparing with the stored value's display text skips a change that would write back what
        // the field already holds.
        if (m_link->isUpdating() || t == Kandira::displayText(m_link->value()))
            return;
        m_link->write(typedValue(m_link->query(), m_link->field(), t));
    }));
}

void DbEdit::bind(DataSource *ds, const QString &field, int maxLength)
{
    if (maxLength > 0)
        setMaxLength(maxLength);
    m_link->bind(ds, field);
}

bool DbEdit::storedNumber(double &value, NumberBounds &bounds) const
{
    Query *q = m_link->query();
    // There is something to check only while the row is edited or inserted, with an update table
    // and a number field.
    if (!q || !q->isEditing() || q->updateTable().isEmpty() || !isNumberType(q->fieldType(m_link->field())))
        return false;
    bool ok = false;
    value = parseNumber(text(), &ok);
    // Text that does not parse, or bounds the column does not know, report nothing to check.
    bounds = ColumnBounds(q->updateTable(), m_link->field()).nonNegative();
    return ok && bounds.known;
}

// ---- DbMemo ------------------------------------------------------------------

DbMemo::DbMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    m_link = new FieldLink(this, [this] {
        const QString t = m_link->value().toString();
        if (toPlainText() != t)
            setPlainText(t);
    });
    connect(this, &QPlainTextEdit::textChanged, this, guarded([this] {
        if (m_link->isUpdating())
            return;
        QString t = toPlainText();
        // Text over m_maxLength is cut and set back with the cursor at the end: pasting 300
        // characters under a limit of 255 keeps the first 255. A limit of 0 leaves the length
        // free.
        if (m_maxLength > 0 && t.size() > m_maxLength) {
            t.truncate(m_maxLength);
            setPlainText(t);
            moveCursor(QTextCursor::End);
        }
        m_link->write(t);
    }));
}

void DbMemo::bind(DataSource *ds, const QString &field, int maxLength)
{
    m_maxLength = maxLength;
    m_link->bind(ds, field);
}

// ---- DbComboBox --------------------------------------------------------------

DbComboBox::DbComboBox(QWidget *parent) : QComboBox(parent)
{
    m_link = new FieldLink(this, [this] {
        const QString t = m_link->value().toString();
        // Text not in the list gives index -1, which clears the selection; an editable combo shows
        // the text anyway.
        const int i = findText(t);
        setCurrentIndex(i);
        if (isEditable())
            setEditText(t);
    });
    // A choice from the list writes its text, and typing writes only when the combo is editable;
    // the signals the refresh itself causes meet the link's updating flag and write nothing.
    connect(this, &QComboBox::textActivated, this, guarded([this](const QString &t) { m_link->write(t); }));
    connect(this, &QComboBox::editTextChanged, this, guarded([this](const QString &t) {
        if (isEditable())
            m_link->write(t);
    }));
}

void DbComboBox::bind(DataSource *ds, const QString &field) { m_link->bind(ds, field); }

// ---- DbDateTimePicker --------------------------------------------------------

DbDateTimePicker::DbDateTimePicker(QWidget *parent)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new QDateTimeEdit(this))
{
    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    m_edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    m_edit->setCalendarPopup(true);
    m_link = new FieldLink(this, [this] {
        const QVariant v = m_link->value();
        // A null value unchecks the box and disables the editor, which then shows the current date
        // and time.
        m_check->setChecked(!v.isNull());
        m_edit->setEnabled(!v.isNull());
        m_edit->setDateTime(v.isNull() ? QDateTime::currentDateTime() : v.toDateTime());
    });
    connect(m_check, &QCheckBox::toggled, this, &DbDateTimePicker::userChanged);
    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, &DbDateTimePicker::userChanged);
}

void DbDateTimePicker::bind(DataSource *ds, const QString &field) { m_link->bind(ds, field); }

void DbDateTimePicker::userChanged()
{
    // The toggled and dateTimeChanged signals that the refresh itself emits are ignored here.
    if (m_link->isUpdating())
        return;
    m_edit->setEnabled(m_check->isChecked());
    // An unchecked box writes NULL; a checked one writes the editor's date and time.
    m_link->write(m_check->isChecked() ? QVariant(m_edit->dateTime()) : QVariant());
}

// ---- MoneyEdit ---------------------------------------------------------------

MoneyEdit::MoneyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    setValidator(unsignedNumber(this));
    // Starts at "0", so value() reads 0 before any input.
    setText(QStringLiteral("0"));
}

double MoneyEdit::value() const { return parseNumber(text()); }

void MoneyEdit::setColumn(const QString &table, const QString &column)
{
    m_table = table;
    m_column = column;
}

bool MoneyEdit::storedNumber(double &value, NumberBounds &bounds) const
{
    // Nothing to check without a column given by setColumn, or with blank text.
    if (m_table.isEmpty() || text().trimmed().isEmpty())
        return false;
    value = this->value();
    bounds = ColumnBounds(m_table, m_column).nonNegative();
    return bounds.known;
}

void MoneyEdit::setValue(double v)
{
    // While it is being edited the value shows as plain digits; otherwise whole numbers get no
    // decimals and others two, so 12.5 shows two decimals.
    setText(hasFocus() && !isReadOnly() ? plainNumber(v) : formatNumber(v, v == std::floor(v) ? 0 : 2));
}

void MoneyEdit::focusInEvent(QFocusEvent *e)
{
    // Plain digits to edit; a read-only figure keeps the form it is read in.
    if (!isReadOnly())
        setText(plainNumber(value()));
    QLineEdit::focusInEvent(e);
}

void MoneyEdit::focusOutEvent(QFocusEvent *e)
{
    const double v = value();
    // Losing the focus always reformats, read-only or not, by the same decimals rule as setValue.
    setText(formatNumber(v, v == std::floor(v) ? 0 : 2));
    QLineEdit::focusOutEvent(e);
}

// ---- DateEdit ----------------------------------------------------------------

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

// ---- DbLookupCombo -----------------------------------------------------------

DbLookupCombo::DbLookupCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed text can name a row but is never added to the list.
    setInsertPolicy(QComboBox::NoInsert);
}

void DbLookupCombo::setLookup(Query *query, const QString &keyField, const QString &listField)
{
    m_query = query;
    m_keyField = keyField;
    m_listField = listField;
    reload();
}

void DbLookupCombo::reload()
{
    // The typed text and the chosen key are taken before the list is cleared, so they can be
    // restored afterwards.
    const QString typed = currentText();
    const QVariant key = keyValue();
    // Signals stay blocked while the items are rebuilt, so listeners see no index or text change
    // from the clearing and refilling.
    blockSignals(true);
    clear();
    m_keys.clear();
    if (m_query) {
        if (m_query->isOpen())
            m_query->refresh();
        else
            m_query->open();
        // Item i and m_keys[i] come from the same row, which keeps the two lists parallel.
        for (int r = 0; r < m_query->rowCount(); ++r) {
            addItem(displayText(m_query->valueAt(r, m_query->fieldIndex(m_listField))));
            m_keys << m_query->valueAt(r, m_query->fieldIndex(m_keyField));
        }
    }
    setCurrentIndex(-1);
    blockSignals(false);
    // A key still in the list is selected again, and a key gone from it clears the text; with no
    // key, the typed text comes back.
    if (!key.isNull())
        setKeyValue(key);
    else
        setEditText(typed);
}

QVariant DbLookupCombo::keyValue() const
{
    // The selected item counts only while its text still matches the edit text: after picking
    // "Paku" and typing "Paku 5 cm", the search for "Paku 5 cm" decides, and without an exact,
    // case-sensitive match the key is null.
    int i = currentIndex();
    // A typed name picks its row as a choice from the list does.
    if (i < 0 || i >= m_keys.size() || itemText(i) != currentText())
        i = findText(currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0 || i >= m_keys.size())
        return QVariant();
    return m_keys[i];
}

void DbLookupCombo::setKeyValue(const QVariant &key)
{
    // The first item with an equal key wins; no match clears both the selection and the text.
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == key) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
    setEditText(QString());
}

void DbLookupCombo::setText(const QString &text)
{
    // The first exact, case-sensitive match is selected, or -1 when there is none; the text is set
    // either way, so unlisted text stays visible.
    const int i = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    setCurrentIndex(i);
    setEditText(text);
}

void DbLookupCombo::focusInEvent(QFocusEvent *e)
{
    // Re-read on entering, also when a required-input check puts the focus
    // here, so a parent just added elsewhere shows up. Coming back from
    // another window or from the own drop-down list is no entering.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        reload();
    QComboBox::focusInEvent(e);
}

} // namespace Kandira

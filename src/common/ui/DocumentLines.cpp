/*
 * Keeps the lines of a document being entered and shows them in a grid. LinesModel maps declared
 * columns onto the lines and routes every grid edit through the subclass's editLine. The subclass
 * checks the changed copy before storing it, so a refusal leaves the line unchanged.
 * DocumentLinesModel stores named values, with computed fields, key fields and a window check.
 * NumberDelegate and LinesGrid do the in-place editing, and Del removes a line. LineEntry holds
 * the looked-up item until its code is edited. DiscountInputs keeps the percent and amount inputs
 * in step over a base figure.
 */
#include "DocumentLines.h"

#include "DataControls.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "UserAction.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <cmath>
#include <limits>

namespace Kandira {

namespace {
// Only integer and floating types count; a numeric string is neither right-aligned nor
// bounds-checked.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
} // namespace

// ---- LinesModel ----------------------------------------------------------------------

LinesModel::LinesModel(QObject *parent) : QAbstractTableModel(parent) {}

void LinesModel::setColumns(const QList<LineColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

int LinesModel::columnOf(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field == field)
            return c;
    return -1;
}

// Reads through value(), so computed fields are summed too. A null or non-numeric value adds 0.
double LinesModel::sum(const QString &field) const
{
    double total = 0;
    for (int r = 0; r < count(); ++r)
        total += value(r, field).toDouble();
    return total;
}

// An out-of-range row is ignored and emits nothing.
void LinesModel::removeLine(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    removeStored(row);
    endRemoveRows();
    emit linesChanged();
}

void LinesModel::clear()
{
    beginResetModel();
    clearStored();
    endResetModel();
    emit linesChanged();
}

void LinesModel::recompute()
{
    // Without this, an empty model would signal index(-1, …), which is invalid.
    if (isEmpty())
        return;
    // Covering every cell makes the view re-read value(), which evaluates computed fields afresh.
    emit dataChanged(index(0, 0), index(count() - 1, m_columns.size() - 1));
    emit linesChanged();
}

int LinesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

int LinesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QVariant LinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || index.column() >= m_columns.size())
        return {};
    const LineColumn &c = m_columns[index.column()];
    const QVariant v = value(index.row(), c.field);
    switch (role) {
    case Qt::DisplayRole:
        // A null value shows as empty text rather than as zero.
        if (c.format == QLatin1String("0.00"))
            return v.isNull() ? QString() : formatNumber(v.toDouble(), 2, false);
        return displayText(v, c.format);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return isNumber(v) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant LinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and sections past the declared columns fall back to the base
    // class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[section].title;
}

Qt::ItemFlags LinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < m_columns.size() && m_columns[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

void LinesModel::checkColumn(const QString &field, const QVariant &value) const
{
    // With no table set, or a non-number value, there is nothing to check. A refused value names
    // the column's title, or the raw field name when no column shows it.
    if (m_table.isEmpty() || !isNumber(value))
        return;
    const NumberBounds bounds = ColumnBounds(m_table, field);
    if (!bounds.holds(value.toDouble())) {
        const int column = columnOf(field);
        WarnAndAbort(bounds.refusal(column >= 0 ? m_columns[column].title : field, value.toDouble()));
    }
}

bool LinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // QList::value returns a default LineColumn (not editable) for an out-of-range column, so this
    // also guards the index.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= count()
        || !m_columns.value(index.column()).editable)
        return false;
    // Refused (the warning has been shown) or failed: the line stays as it was.
    if (!runUserAction([&] { editLine(index.row(), m_columns[index.column()].field, value); }))
        return false;
    // The whole row is signalled because the line check may fill in derived fields, and computed
    // fields may follow the edited one.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), m_columns.size() - 1));
    emit linesChanged();
    return true;
}

// ---- DocumentLinesModel ------------------------------------------------------------

DocumentLinesModel::DocumentLinesModel(QObject *parent) : LinesModel(parent) {}

void DocumentLinesModel::setComputed(const QString &field, std::function<QVariant(const Line &)> compute)
{
    m_computed.append({field, std::move(compute)});
}

QVariant DocumentLinesModel::computedOrStored(const Line &line, const QString &field) const
{
    // A computed field hides a stored one of the same name. It is computed from the stored line
    // alone.
    for (const auto &c : m_computed)
        if (c.first == field)
            return c.second(line);
    return line.value(field);
}

DocumentLinesModel::Line DocumentLinesModel::line(int row) const
{
    Line l = m_lines.value(row);
    // Computed fields are inserted in order, so each function sees the ones registered before it.
    for (const auto &c : m_computed)
        l.insert(c.first, c.second(l));
    return l;
}

QVector<DocumentLinesModel::Line> DocumentLinesModel::lines() const
{
    QVector<Line> out;
    for (int r = 0; r < m_lines.size(); ++r)
        out << line(r);
    return out;
}

QVariant DocumentLinesModel::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_lines.size())
        return {};
    return computedOrStored(m_lines[row], field);
}

int DocumentLinesModel::find(const Line &line) const
{
    // With no key fields, no line counts as a duplicate.
    if (m_keyFields.isEmpty())
        return -1;
    for (int r = 0; r < m_lines.size(); ++r) {
        bool same = true;
        for (const QString &f : m_keyFields)
            same = same && m_lines[r].value(f) == line.value(f);
        if (same)
            return r;
    }
    return -1;
}

void DocumentLinesModel::check(Line &line, int row) const
{
    // Bounds run for every field the line holds, shown or not, before the window's check; that
    // check may complete the line.
    for (auto it = line.cbegin(); it != line.cend(); ++it)
        checkColumn(it.key(), it.value());
    if (m_check)
        m_check(line, row);
}

void DocumentLinesModel::addLine(Line line)
{
    // The check runs first so the duplicate search sees the line as the check completed it. Either
    // refusal throws before appendRow, so no row is inserted.
    check(line, -1);
    if (find(line) >= 0)
        WarnAndAbort(QStringLiteral("Duplication of Data"));
    appendRow([&] { m_lines.append(line); });
}

void DocumentLinesModel::editLine(int row, const QString &field, const QVariant &value)
{
    // Working on a copy means a refusal thrown by check leaves m_lines[row] untouched.
    Line changed = m_lines[row];
    changed.insert(field, value);
    check(changed, row);
    m_lines[row] = changed;
}

// ---- LinesGrid -------------------------------------------------------------------

namespace {
// Numbers edited in the grid are typed as everywhere else in the program
// ("1.250" is one thousand two hundred and fifty).
class NumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setAlignment(Qt::AlignRight);
        // Digits and dot separators, then optionally a comma and decimals, as in "1.250,5". No
        // minus sign is accepted.
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*(,[0-9]*)?")), editor));
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(Kandira::displayText(QVariant(index.data(Qt::EditRole).toDouble())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        bool ok = false;
        const double v = parseNumber(static_cast<QLineEdit *>(editor)->text(), &ok);
        const QVariant old = index.data(Qt::EditRole);
        // Whole-number fields stay whole numbers; one no int holds stays as
        // typed, for the line's check to refuse.
        const bool whole = old.typeId() == QMetaType::Int && std::fabs(v) <= std::numeric_limits<int>::max();
        // For example, old Int 3 with "2,6" typed gives 2.6, which rounds to 3 and equals old, so
        // nothing is set. Text that fails to parse is stored as 0 every time.
        const QVariant typed = !ok ? QVariant(0) : whole ? QVariant(qRound(v)) : QVariant(v);
        if (!ok || typed != old)
            model->setData(index, typed, Qt::EditRole);
    }
};
} // namespace

LinesGrid::LinesGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing start an edit of the current cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    // Only columns flagged editable ever open this delegate's editor.
    setItemDelegate(new NumberDelegate(this));
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->hide();
}

void LinesGrid::setLinesModel(LinesModel *model)
{
    m_model = model;
    setModel(model);
    // Widths and hidden columns are applied once here. A later setColumns on the model needs
    // setLinesModel again.
    const QList<LineColumn> columns = model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
        setColumnHidden(i, !columns[i].visible);
    }
}

void LinesGrid::keyPressEvent(QKeyEvent *event)
{
    // Del while a cell editor is open is left to the editor, so it still deletes text there.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState && m_model) {
        const int row = currentIndex().row();
        // lineRemoved is emitted only when runUserAction reports the removal went through.
        if (row >= 0 && runUserAction([&] { m_model->removeLine(row); }))
            emit lineRemoved(row);
        // Del is consumed even with no current row.
        return;
    }
    QTableView::keyPressEvent(event);
}

// ---- LineEntry -------------------------------------------------------------------

LineEntry::LineEntry(QLineEdit *code, QObject *parent) : QObject(parent), m_code(code)
{
    // Only an edit by the user forgets the item; filling the code in does not.
    connect(code, &QLineEdit::textEdited, this, [this] {
        // Once the item is cleared, further typing emits no itemChanged.
        if (hasItem())
            clearItem();
    });
}

void LineEntry::setItem(const QVariantMap &item, const QString &codeField)
{
    m_item = item;
    // setText does not emit textEdited, so filling the code keeps the item just set.
    m_code->setText(item.value(codeField).toString());
    emit itemChanged();
}

void LineEntry::clearItem()
{
    m_item.clear();
    emit itemChanged();
}

void LineEntry::setGoods(const ChosenGoods &goods)
{
    // These keys are the ones goodsLine and GoodsInputs::show read.
    setItem({{"kodebarang", goods.kodebarang},
             {"namabarang", goods.namabarang},
             {"idrak", goods.idrak},
             {"rak", goods.rak},
             {"stok", goods.stok},
             {"hargajual", goods.hargajual}},
            QStringLiteral("kodebarang"));
}

void LineEntry::lookUpGoods(const QString &caption, const GoodsSearchScope &scope)
{
    RequireText(m_code, caption);
    const QVector<ChosenGoods> rows = LookupGoodsByCode(m_code->text().trimmed(), scope);
    if (rows.isEmpty()) {
        // The previous item is forgotten before the warning, so the inputs empty through
        // itemChanged.
        clearItem();
        WarnAndAbort(QStringLiteral("Data not found"));
    }
    setGoods(rows.first());
}

void KeepUpperCase(QLineEdit *code)
{
    QObject::connect(code, &QLineEdit::textEdited, code, [code](const QString &t) {
        // Only text with lower-case letters is rewritten; setText moves the cursor to the end, so
        // its position is put back.
        if (t != t.toUpper()) {
            const int pos = code->cursorPosition();
            code->setText(t.toUpper());
            code->setCursorPosition(pos);
        }
    });
}

void GoodsInputs::show(const LineEntry &entry) const
{
    if (entry.hasItem()) {
        name->setText(entry.value("namabarang").toString());
        price->setValue(entry.value("hargajual").toDouble());
        rack->setText(entry.value("rak").toString());
        stock->setText(formatAmount(entry.value("stok").toDouble()));
    } else {
        name->clear();
        price->clear();
        rack->clear();
        // With no item, the stock label shows "Stok".
        stock->setText(QStringLiteral("Stok"));
    }
}

// ---- DiscountInputs --------------------------------------------------------------

DiscountInputs::DiscountInputs(QLineEdit *persen, QLineEdit *nominal, QAbstractButton *byPercent,
                               QAbstractButton *byAmount, QObject *parent)
    : QObject(parent), m_persen(persen), m_nominal(nominal), m_byPercent(byPercent), m_byAmount(byAmount)
{
    // Up to three whole digits and two decimals. The five-character limit cuts "100,00" to at most
    // "100,0".
    persen->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}(,[0-9]{0,2})?")), persen));
    persen->setMaxLength(5);
    persen->setAlignment(Qt::AlignRight);
    connect(persen, &QLineEdit::textEdited, this, [this] {
        // Without option buttons, the input edited last leads. With them, choose sets the lead
        // instead.
        if (!m_byPercent)
            m_percentLeads = true;
        follow();
    });
    connect(nominal, &QLineEdit::textEdited, this, [this] {
        if (!m_byPercent)
            m_percentLeads = false;
        follow();
    });
    if (m_byPercent && m_byAmount) {
        connect(m_byPercent, &QAbstractButton::toggled, this, [this](bool on) { if (on) choose(true); });
        connect(m_byAmount, &QAbstractButton::toggled, this, [this](bool on) { if (on) choose(false); });
    }
    clear();
}

bool DiscountInputs::byPercent() const { return m_byPercent ? m_byPercent->isChecked() : m_percentLeads; }

void DiscountInputs::choose(bool percent)
{
    m_percentLeads = percent;
    m_persen->setEnabled(percent);
    m_nominal->setEnabled(!percent);
}

Discount DiscountInputs::discount() const
{
    // Only the leading input is read; the other one is derived from it.
    return byPercent() ? Discount::fromPercent(parseNumber(m_persen->text()), m_base)
                       : Discount::fromAmount(parseNumber(m_nominal->text()), m_base);
}

QString DiscountInputs::percentText(double persen) { return formatNumber(persen, 2, false); }
QString DiscountInputs::amountText(double nominal) { return formatNumber(nominal, 0); }

void DiscountInputs::follow()
{
    const Discount d = discount();
    // The derived figure goes into the other input by setText, which emits no textEdited, so
    // follow does not run again.
    if (d.byPercent)
        m_nominal->setText(amountText(d.nominal));
    else
        m_persen->setText(percentText(d.persen));
    emit changed();
}

void DiscountInputs::setBase(double base)
{
    m_base = base;
    // Only a figure that has been given follows the new base.
    if (!m_persen->text().isEmpty() || !m_nominal->text().isEmpty())
        follow();
    else
        emit changed();
}

void DiscountInputs::clear()
{
    m_persen->clear();
    m_nominal->clear();
    if (m_byPercent && m_byAmount) {
        // setChecked emits toggled only on a change, so choose is called directly as well.
        m_byPercent->setChecked(true);
        choose(true);
    } else {
        m_percentLeads = true;
    }
    emit changed();
}

} // namespace Kandira

/*
 * Holds the logic shared by document windows that collect item lines. These are a code input
 * backed by LineEntry, a lines grid, discount inputs and Add/Delete buttons, all placed by
 * subclasses. In formKeyDown, F1/F2 search, Del on the grid removes lines, and Enter either looks
 * up a code or walks m_chain, adding a line after its last input. Save checks the header and lines
 * and calls saveDocument; once the save is reported, Prepare() empties the window for the next
 * document. RackChoice is a combo box that lists racks with their stock.
 */
#include "LineDocumentForm.h"

#include "ProgramIcons.h"
#include "DataControls.h"
#include "Errors.h"
#include "FormatSettings.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

namespace Kandira {

// ---- RackChoice ------------------------------------------------------------------

RackChoice::RackChoice(QWidget *parent) : QComboBox(parent)
{
    // Picked from the list only; the drop-down shows the rack and its stock.
    setEditable(false);
    // A table view as the drop-down shows the stock column in the list, while the closed box shows
    // only the rack name from model column 0.
    auto *view = new QTableView(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    setView(view);
    setRacks({});
}

void RackChoice::setRacks(const QVector<RackStock> &racks)
{
    // m_racks keeps the model's row order, so a combo index is also an index into m_racks.
    m_racks = racks;
    auto *model = new QStandardItemModel(0, 2, this);
    model->setHorizontalHeaderLabels({QStringLiteral("Information"), QStringLiteral("Qty")});
    for (const RackStock &r : racks) {
        auto *qty = new QStandardItem(formatAmount(r.stok));
        qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model->appendRow({new QStandardItem(r.rak), qty});
    }
    // The combo box frees the model it owned before.
    setModel(model);
    setModelColumn(0);
    // An empty list leaves nothing selected, and rack() then returns a default RackStock.
    setCurrentIndex(racks.isEmpty() ? -1 : 0);
}

bool RackChoice::selectRack(int idrak)
{
    // Linear search by idrak. A miss returns false and leaves the current choice as it was.
    for (int i = 0; i < m_racks.size(); ++i)
        if (m_racks[i].idrak == idrak) {
            setCurrentIndex(i);
            return true;
        }
    return false;
}

RackStock RackChoice::rack() const
{
    const int i = currentIndex();
    return i >= 0 && i < m_racks.size() ? m_racks[i] : RackStock();
}

// ---- TfrmLineDocument ---------------------------------------------------------------

TfrmLineDocument::TfrmLineDocument(QWidget *parent) : TfrmTransaksi(parent) {}

QLineEdit *TfrmLineDocument::makeCodeInput(const QString &objectName, QWidget *parent)
{
    m_code = new QLineEdit(parent);
    m_code->setObjectName(objectName);
    // Codes are capped at 20 characters and kept upper case, and LineEntry's itemChanged refreshes
    // the shown item.
    m_code->setMaxLength(20);
    KeepUpperCase(m_code);
    m_entry = new LineEntry(m_code, this);
    connect(m_entry, &LineEntry::itemChanged, this, guarded([this] { showItem(); }));
    return m_code;
}

LinesGrid *TfrmLineDocument::makeGrid(const QString &objectName, QWidget *parent)
{
    m_grid = new LinesGrid(parent);
    m_grid->setObjectName(objectName);
    m_grid->setLinesModel(m_lines);
    return m_grid;
}

void TfrmLineDocument::setLabels(const QString &searchByCode, const QString &searchByName,
                                 const QString &noLineToDelete, const QString &noLineToSave)
{
    m_searchByCode = searchByCode;
    m_searchByName = searchByName;
    m_noLineToDelete = noLineToDelete;
    m_noLineToSave = noLineToSave;
}

DiscountInputs *TfrmLineDocument::makeDiscount(QWidget *parent, MoneyEdit *price, QRadioButton *&byPercent,
                                               QLineEdit *&persen, QRadioButton *&byAmount, MoneyEdit *&nominal)
{
    byPercent = m_byPercent = new QRadioButton(QStringLiteral("(%)"), parent);
    byPercent->setObjectName(QStringLiteral("rbDiskonPersen"));
    persen = m_persen = new QLineEdit(parent);
    persen->setObjectName(QStringLiteral("edtDiskonPersentase"));
    byAmount = new QRadioButton(QStringLiteral("(Rp)"), parent);
    byAmount->setObjectName(QStringLiteral("rbDiskonNominal"));
    nominal = m_nominal = new MoneyEdit(parent);
    nominal->setObjectName(QStringLiteral("edtDiskonNominal"));
    nominal->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), nominal));
    // The two options share an exclusive QButtonGroup. Both options and both inputs are also kept
    // in members, so formKeyDown can move from an option to its input.
    auto *options = new QButtonGroup(this);
    options->addButton(byPercent);
    options->addButton(byAmount);
    m_byAmount = byAmount;
    auto *inputs = new DiscountInputs(persen, nominal, byPercent, byAmount, this);
    // textEdited fires only when the user types, so a price set from code does not reset the
    // discount base.
    connect(price, &QLineEdit::textEdited, this, guarded([inputs, price] { inputs->setBase(price->value()); }));
    return inputs;
}

QWidget *TfrmLineDocument::lineButtons(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    BtnTambah = new QPushButton(ProgramIcon(QStringLiteral("list-add"), this), QStringLiteral("Add"), row);
    BtnTambah->setObjectName(QStringLiteral("BtnTambah"));
    // With autoDefault off, a focused button does not become the dialog's default for Enter; Enter
    // on Add is handled in formKeyDown instead.
    BtnTambah->setAutoDefault(false);
    BtnHapus = new QPushButton(ProgramIcon(QStringLiteral("list-remove"), this), QStringLiteral("Delete"), row);
    BtnHapus->setObjectName(QStringLiteral("BtnHapus"));
    BtnHapus->setAutoDefault(false);
    connect(BtnTambah, &QPushButton::clicked, this, guarded([this] { addLine(); }));
    connect(BtnHapus, &QPushButton::clicked, this, guarded([this] { removeLine(); }));
    layout->addWidget(BtnTambah);
    layout->addWidget(BtnHapus);
    layout->addStretch(1);
    return row;
}

void TfrmLineDocument::wholeNumber(QLineEdit *edit, int digits)
{
    edit->setAlignment(Qt::AlignRight);
    // Accepts right-aligned digits only, up to `digits` of them. With digits 3 it accepts "", "7"
    // and "999", but not "1000".
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
}

QLabel *TfrmLineDocument::caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

void TfrmLineDocument::Prepare()
{
    // The lines go first: a header date that changes sees no old lines.
    m_lines->clear();
    // prepareHeader gets true only on the first call. Calls after each save pass false.
    prepareHeader(!m_opened);
    m_opened = true;
    m_code->clear();
    m_entry->clearItem();
    clearLineInputs();
    m_code->setFocus();
}

void TfrmLineDocument::addLine()
{
    // The code must be filled and its item looked up. If no item is shown, itemMissing looks the
    // code up and aborts, so the user sees the item before pressing Add again.
    RequireText(m_code, m_codeToAdd.isEmpty() ? m_searchByCode : m_codeToAdd);
    if (!m_entry->hasItem())
        itemMissing();
    addLineFromInputs();
    // The new line is the last row, and it becomes the grid's current row.
    m_grid->setCurrentIndex(m_lines->index(m_lines->count() - 1, 0));
    lineAdded();
}

// A code typed but not looked up (or edited since) is looked up first; the
// user then sees the item before it goes in.
void TfrmLineDocument::scannedCode(const QString &code)
{
    // Scans are ignored while the code input is missing, disabled or read-only.
    if (!m_code || !m_code->isEnabled() || m_code->isReadOnly())
        return;
    m_code->setText(code);
    m_code->setFocus();
    lookUpCode(code);
}

void TfrmLineDocument::itemMissing()
{
    lookUpCode(m_code->text().trimmed());
    throw EAbort();
}

void TfrmLineDocument::lineAdded()
{
    m_code->clear();
    m_entry->clearItem();
    clearLineInputs();
    m_code->setFocus();
}

void TfrmLineDocument::removeLine()
{
    const int current = m_grid->currentIndex().row();
    if (m_lines->isEmpty() || current < 0) {
        // With nothing to delete, an empty label means staying silent; otherwise the refusal is
        // raised on the code input.
        if (m_noLineToDelete.isEmpty())
            return;
        RequireFilled(m_code, m_noLineToDelete, true);
    }
    QList<int> rows = rowsToRemove(current);
    // Rows are removed from the highest down, so the indices still to remove stay valid; rows {2,
    // 5} remove 5 and then 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows)
        m_lines->removeLine(r);
}

void TfrmLineDocument::btnSimpanClick()
{
    // The header is checked before the lines, so a header refusal comes first. An empty line list
    // is refused with the m_noLineToSave text.
    checkHeader();
    RequireFilled(m_code, m_noLineToSave, m_lines->isEmpty());
    QString number;
    try {
        number = saveDocument();
    } catch (const EDatabaseError &e) {
        RaiseDBError(e);
    } catch (const EMessage &e) {
        // Values the document refuses: nothing was written, the lines stay.
        WarnAndAbort(e.text());
    }
    // Only a committed save is reported, and only then does the window empty.
    documentSaved(number);
    Prepare();
}

void TfrmLineDocument::documentSaved(const QString &)
{
    prompt().message(MsgIcon::Information, MsgSaved, MsgButtons::Ok);
}

void TfrmLineDocument::enterInChain(int at)
{
    // The next input that takes input now: an option may have disabled one,
    // and of a pair of options only the chosen one is stopped at.
    for (int next = at + 1; next < m_chain.size(); ++next) {
        QWidget *input = m_chain[next];
        const auto *option = qobject_cast<QRadioButton *>(input);
        if (input->isEnabled() && (!option || option->isChecked())) {
            input->setFocus();
            return;
        }
    }
    // When no later input takes input, Enter on the last one adds the line.
    addLine();
}

bool TfrmLineDocument::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    switch (key->key()) {
    case Qt::Key_F1:
        searchItems(m_searchByCode);
        return true;
    case Qt::Key_F2:
        searchItems(m_searchByName);
        return true;
    case Qt::Key_Delete:
        if (focused == m_grid) { // read-only here: Del is "Delete"
            removeLine();
            return true;
        }
        break;
    case Qt::Key_Tab:
        // Tab records that the input was left and then falls through to the base handler, so the
        // focus still moves.
        inputLeft(focused);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (focused == m_code) {
            RequireText(m_code, m_codeToLookUp.isEmpty() ? m_searchByCode : m_codeToLookUp);
            lookUpCode(m_code->text().trimmed());
            return true;
        }
        if (focused == BtnTambah) {
            addLine();
            return true;
        }
        // From either discount option to the input of the chosen one.
        if (m_byPercent && (focused == m_byPercent || focused == m_byAmount)) {
            (m_byPercent->isChecked() ? m_persen : static_cast<QLineEdit *>(m_nominal))->setFocus();
            return true;
        }
        const int at = m_chain.indexOf(focused);
        // Enter outside the chain, or Shift+Enter in a multi-line note, goes to the base handler.
        if (at < 0 || (qobject_cast<QPlainTextEdit *>(focused) && key->modifiers() & Qt::ShiftModifier))
            break;
        // inputLeft runs before moving on, as it does for Tab.
        inputLeft(focused);
        enterInChain(at);
        return true;
    }
    default:
        break;
    }
    return TfrmTransaksi::formKeyDown(key, focused);
}

} // namespace Kandira

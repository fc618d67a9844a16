/*
 * Supports master lists and edit dialogs that write rows with plain SQL instead of binding inputs
 * to the row. TfrmDataUnbound deletes the current row by the key columns it was given.
 * TfrmTambahUnbound lays its inputs out in one form and remembers its lookups until prepare binds
 * them. It saves through writeRow, which lets database errors escape, or saveRow, which translates
 * them and checks that an edited row still exists. ShowUnboundDialog calls prepare before exec, so
 * the list and the lookups are in place when the user saves.
 */
#include "UnboundMaster.h"

#include "ProgramIcons.h"
#include "GlobalUnit.h"
#include "UserPrompt.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QStyle>

namespace Kandira {

TfrmDataUnbound::TfrmDataUnbound(const MasterListSetup &setup, const QStringList &deleteKeys,
                                 bool deleteOnEmptyList, QWidget *parent)
    : TfrmDataMaster(setup, parent), m_deleteKeys(deleteKeys), m_deleteOnEmptyList(deleteOnEmptyList)
{
}

void TfrmDataUnbound::_HapusExecute()
{
    // With deleteOnEmptyList false, a row for which currentKeyEmpty() holds is skipped without any
    // prompt.
    if (!m_deleteOnEmptyList && currentKeyEmpty())
        return;
    standardDelete([this] {
        // Values are read in the order of m_deleteKeys, so DeleteRecord pairs each key column with
        // its own value.
        QStringList keyValues;
        for (const QString &key : std::as_const(m_deleteKeys))
            keyValues << qryDaftar->text(key);
        QString sql;
        DeleteRecord(qryDaftar->updateTable(), m_deleteKeys, keyValues, true, sql);
        qryDaftar->refresh();
    }, setup().deleteErrorOpening);
}

TfrmTambahUnbound::TfrmTambahUnbound(QWidget *parent) : TfrmTambah(parent)
{
    form = new QFormLayout(pnlData);
}

QLineEdit *TfrmTambahUnbound::addEdit(const QString &name, const QString &label, int maxLength)
{
    auto *edit = addInput(new QLineEdit, name, label);
    edit->setMaxLength(maxLength);
    return edit;
}

Query *TfrmTambahUnbound::newLookupQuery(const QString &name, const QString &sql)
{
    auto *query = new Query(this);
    query->setObjectName(name);
    query->setSql(sql);
    return query;
}

const QString MsgRowGone = QStringLiteral("Data tidak ditemukan; mungkin sudah dihapus.");

DbLookupCombo *TfrmTambahUnbound::addLookup(const QString &name, const QString &label, Query *query,
                                            const QString &keyField, const QString &listField,
                                            const std::function<void()> &showList, QPushButton **button)
{
    auto *combo = new DbLookupCombo(pnlData);
    combo->setObjectName(name);
    // Read when the dialog opens (prepare), not while it is being built.
    m_lookups.append({combo, query, keyField, listField});
    // Without a list function the combo gets an ordinary captioned row; with one, a button beside
    // it runs that function.
    if (!showList) {
        addInput(combo, name, label);
        return combo;
    }
    auto *listButton = new QPushButton(ProgramIcon(QStringLiteral("view-list-details"), this), QString(), pnlData);
    listButton->setAutoDefault(false);
    listButton->setAccessibleName(label);
    connect(listButton, &QPushButton::clicked, this, showList);
    auto *row = new QHBoxLayout;
    row->addWidget(combo, 1);
    row->addWidget(listButton);
    auto *caption = new QLabel(label, pnlData);
    caption->setBuddy(combo);
    form->addRow(caption, row);
    // Filled only when a list button was made.
    if (button)
        *button = listButton;
    return combo;
}

DbLookupCombo *TfrmTambahUnbound::addParentLookup(const QString &name, const QString &label, Query *query,
                                                  const QString &keyField, const QString &listField,
                                                  const std::function<void()> &showParentList)
{
    // btn1 ends up as the button of the last parent lookup added.
    DbLookupCombo *combo = addLookup(name, label, query, keyField, listField, showParentList, &btn1);
    btn1->setObjectName(QStringLiteral("btn1"));
    return combo;
}

void TfrmTambahUnbound::prepare(Query *list, bool addMode)
{
    m_list = list;
    // Bound before fillFrom, so the combos already have their lookup queries when edit mode sets
    // their values.
    for (const Lookup &l : std::as_const(m_lookups))
        l.combo->setLookup(l.query, l.keyField, l.listField);
    if (!addMode)
        fillFrom(list);
}

void TfrmTambahUnbound::writeRow(bool addMode, const QString &table, const QStringList &fields,
                                 const QStringList &values, const QString &keyField)
{
    QString sql;
    if (addMode)
        InsertRecord(table, fields, values, true, sql);
    else
        UpdateRecord(table, fields, values, {keyField}, {m_list ? m_list->text(keyField) : QString()}, true, sql);
    if (m_list)
        m_list->refresh();
    accept();
}

void TfrmTambahUnbound::saveRow(bool addMode, const QString &table, const QStringList &fields,
                                const QStringList &values, const QString &keyField)
{
    // The key is taken before any write; a closed list or no current row gives an empty key.
    const QString key = m_list && m_list->isOpen() && m_list->recNo() >= 0 ? m_list->text(keyField) : QString();
    try {
        QString sql;
        if (addMode) {
            InsertRecord(table, fields, values, true, sql);
        } else {
            // MariaDB counts changed rows, not matched ones: an edit that
            // changes nothing and an edit of a vanished row look alike, so
            // ask whether the row is there.
            if (key.isEmpty())
                WarnAndAbort(MsgRowGone);
            UpdateRecord(table, fields, values, {keyField}, {key}, true, sql);
            // Example: editing idkasir 7 after another user deleted it changes no row; the count
            // is 0, the list is refreshed and the warning follows.
            auto found = OpenQuery(QStringLiteral("select count(*) from `%1` where `%2` = %3")
                                       .arg(table, keyField, QuotedStr(key)));
            if (found->value(found->fieldNames().value(0)).toInt() == 0) {
                if (m_list)
                    m_list->refresh();
                WarnAndAbort(MsgRowGone);
            }
        }
    } catch (const EDatabaseError &e) {
        // 1062 is the duplicate-key code; every other database error is shown through
        // ErrorCodeText.
        if (e.errorCode() == 1062)
            WarnAndAbort(MsgDataExists);
        WarnAndAbort(ErrorCodeText(e));
    }
    // Reached only after a successful write; writeRow gives no such confirmation.
    prompt().message(MsgIcon::Information, MsgSaved, MsgButtons::Ok);
    if (m_list && m_list->isOpen())
        m_list->refresh();
    accept();
}

void ShowUnboundDialog(TfrmTambahUnbound *f, Query *list, bool addMode, bool reportOpenError)
{
    try {
        f->prepare(list, addMode);
    } catch (const std::exception &e) {
        f->close();
        if (reportOpenError)
            RaiseDBError(e);
        return;
    }
    f->exec();
}

} // namespace Kandira

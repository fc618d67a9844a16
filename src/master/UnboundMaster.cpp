#include "UnboundMaster.h"

#include "GlobalUnit.h"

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
    if (!m_deleteOnEmptyList && currentKeyEmpty())
        return;
    standardDelete([this] {
        QStringList keyValues;
        for (const QString &key : std::as_const(m_deleteKeys))
            keyValues << qryDaftar->text(key);
        QString sql;
        DeleteRecord(qryDaftar->updateTable(), m_deleteKeys, keyValues, true, sql);
        qryDaftar->refresh();
    });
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

DbLookupCombo *TfrmTambahUnbound::addParentLookup(const QString &name, const QString &label, Query *query,
                                                  const QString &keyField, const QString &listField,
                                                  const std::function<void()> &showParentList)
{
    m_lookup = new DbLookupCombo(pnlData);
    m_lookup->setObjectName(name);
    // Read when the dialog opens (prepare), not while it is being built.
    m_lookupQuery = query;
    m_lookupKey = keyField;
    m_lookupField = listField;

    btn1 = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogListView), QString(), pnlData);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setAutoDefault(false);
    connect(btn1, &QPushButton::clicked, this, showParentList);

    auto *row = new QHBoxLayout;
    row->addWidget(m_lookup, 1);
    row->addWidget(btn1);
    form->addRow(label, row);
    return m_lookup;
}

void TfrmTambahUnbound::prepare(Query *list, bool addMode)
{
    m_list = list;
    m_lookup->setLookup(m_lookupQuery, m_lookupKey, m_lookupField);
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

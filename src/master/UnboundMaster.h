#pragma once
// Master lists whose add/edit dialogs write their own statements (racks,
// positions, employees): the dialog's inputs are plain widgets plus one
// lookup of the row's parent, and Save builds an insert or update statement
// and re-reads the list instead of posting into the list's query.

#include "MasterList.h"

#include <QFormLayout>
#include <QPointer>

#include <functional>

namespace Kandira {

// A list whose Delete runs a delete statement keyed by `deleteKeys` of the
// current row, then re-reads the list.
class TfrmDataUnbound : public TfrmDataMaster {
    Q_OBJECT
public:
    // `deleteOnEmptyList`: Delete asks (and runs) even when the list is empty.
    TfrmDataUnbound(const MasterListSetup &setup, const QStringList &deleteKeys, bool deleteOnEmptyList,
                    QWidget *parent = nullptr);

protected:
    void _HapusExecute() override;

private:
    QStringList m_deleteKeys;
    bool m_deleteOnEmptyList;
};

// The add/edit dialog of a row that points to a parent row. A statement the
// database refuses is not caught here: its message reaches the application's
// error box and the dialog stays open.
class TfrmTambahUnbound : public TfrmTambah {
    Q_OBJECT
public:
    explicit TfrmTambahUnbound(QWidget *parent = nullptr);

    // The parent button beside the lookup: opens the parent's list.
    QPushButton *btn1 = nullptr;

    // Reads the parent lookup and, in edit mode, copies the list's current row into the inputs.
    void prepare(Query *list, bool addMode);

protected:
    virtual void fillFrom(const Query *list) = 0;

    QLineEdit *addEdit(const QString &name, const QString &label, int maxLength);
    // A query of the dialog for its parent lookup; read when the dialog opens.
    Query *newLookupQuery(const QString &name, const QString &sql);
    // The parent lookup over `query`, with btn1 beside it running `showParentList`.
    DbLookupCombo *addParentLookup(const QString &name, const QString &label, Query *query,
                                   const QString &keyField, const QString &listField,
                                   const std::function<void()> &showParentList);
    // Insert (add mode) or update keyed by the list row's `keyField` (edit
    // mode); every value goes in as a quoted text. Then re-reads the list and closes.
    void writeRow(bool addMode, const QString &table, const QStringList &fields, const QStringList &values,
                  const QString &keyField);

    QFormLayout *form;

private:
    QPointer<Query> m_list;
    DbLookupCombo *m_lookup = nullptr;
    Query *m_lookupQuery = nullptr;
    QString m_lookupKey;
    QString m_lookupField;
};

// Prepares `f` over `list` and shows it modally. An error while preparing
// ends it: through RaiseDBError when `reportOpenError`, silently otherwise.
void ShowUnboundDialog(TfrmTambahUnbound *f, Query *list, bool addMode, bool reportOpenError);

} // namespace Kandira

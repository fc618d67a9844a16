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
    // A lookup over `query` in a labelled row, read when the dialog opens;
    // with `showList`, a button beside it opens that list. Returns the button in `button`.
    DbLookupCombo *addLookup(const QString &name, const QString &label, Query *query, const QString &keyField,
                             const QString &listField, const std::function<void()> &showList = {},
                             QPushButton **button = nullptr);
    // The parent lookup over `query`, with btn1 beside it running `showParentList`.
    DbLookupCombo *addParentLookup(const QString &name, const QString &label, Query *query,
                                   const QString &keyField, const QString &listField,
                                   const std::function<void()> &showParentList);
    // Insert (add mode) or update keyed by the list row's `keyField` (edit
    // mode); every value goes in as a quoted text. Then re-reads the list and closes.
    void writeRow(bool addMode, const QString &table, const QStringList &fields, const QStringList &values,
                  const QString &keyField);
    // writeRow for the dialogs that report their own outcome: a duplicate
    // key warns MsgDataExists and any other refusal "Terjadi kesalahan ..."
    // with the dialog left open; an edit whose row is gone (or that had no
    // row to edit) says so instead of reporting success; success shows
    // MsgSaved before the dialog closes.
    void saveRow(bool addMode, const QString &table, const QStringList &fields, const QStringList &values,
                 const QString &keyField);
    // The list the dialog was opened over.
    Query *list() const { return m_list; }

    QFormLayout *form;

private:
    struct Lookup {
        DbLookupCombo *combo;
        Query *query;
        QString keyField;
        QString listField;
    };
    QPointer<Query> m_list;
    QList<Lookup> m_lookups;
};

// The text an edit shows when the row it was opened for no longer exists.
extern const QString MsgRowGone;

// Prepares `f` over `list` and shows it modally. An error while preparing
// ends it: through RaiseDBError when `reportOpenError`, silently otherwise.
void ShowUnboundDialog(TfrmTambahUnbound *f, Query *list, bool addMode, bool reportOpenError);

} // namespace Kandira

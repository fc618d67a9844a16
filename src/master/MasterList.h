#pragma once
// The list of one master table whose add/edit dialog is bound to the list's
// own query: Add starts a row in it, Edit edits the current row, Delete
// removes the row through the query. A member declares its caption, query,
// columns and dialog.

#include "DaftarUnit.h"
#include "TambahUnit.h"

#include <functional>

namespace Kandira {

struct MasterListSetup {
    QString objectName;
    QString caption;
    QString sql;
    QString table;
    QString keyField;
    QList<GridColumn> columns;
    // Shows the member's add/edit dialog over the list query (add mode or edit mode).
    std::function<void(Query *, bool)> showDialog;
    // Edit opens the dialog even on an empty list.
    bool editOnEmptyList = false;
    // Start of the message for an unexpected delete error.
    QString deleteErrorOpening = QStringLiteral("Terjadi kesalahan");
};

class TfrmDataMaster : public TfrmDaftar {
    Q_OBJECT
public:
    explicit TfrmDataMaster(const MasterListSetup &setup, QWidget *parent = nullptr);

protected:
    void _TambahExecute() override;
    void _UbahExecute() override;
    void _HapusExecute() override;
    const MasterListSetup &setup() const { return m_setup; }

private:
    MasterListSetup m_setup;
};

// The add/edit dialog of a master list. Save checks `required` in order,
// puts the row into edit state when it only browses, and posts it.
class TfrmTambahMaster : public TfrmTambah {
    Q_OBJECT
public:
    TfrmTambahMaster(const QString &objectName, const QString &caption, QWidget *parent);

protected:
    struct RequiredInput {
        QWidget *input;
        QString caption; // as the warning names it, which is not always the label
    };
    QList<RequiredInput> required;

    // The first empty required input warns and aborts the save.
    void checkRequired();
    void btnOKClick() override;
};

// The show procedure of a master list: reuse or create the window, open its
// query, show it (modally unless `modeless`).
template <class List>
List *ShowMasterList(const QString &objectName, bool modeless = false)
{
    const bool existed = findForm<List>(objectName) != nullptr;
    List *f = findOrCreateForm<List>(objectName);
    f->qryDaftar->open();
    if (modeless) {
        f->show();
        f->raise();
        f->activateWindow();
    } else if (!existed || !f->isVisible()) {
        f->exec();
        return nullptr; // freed on closing
    }
    return f;
}

} // namespace Kandira

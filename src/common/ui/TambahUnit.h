#pragma once
// TfrmTambah: the add/edit dialog. Save posts the row that the dialog's
// data source points at (a bound dialog edits its list's own query) and
// closes; a refused post keeps it open with the database's message.

#include "DataControls.h"
#include "DialogUnit.h"

namespace Kandira {

class TfrmTambah : public TfrmDialog {
    Q_OBJECT
public:
    explicit TfrmTambah(QWidget *parent = nullptr);

    DataSource *dsTambah;

    // Called by ShowBoundDialog before the list's row is put into insert or edit.
    virtual void beforeOpen(Query *) {}

protected:
    // The base save.
    void btnOKClick() override;
    // Puts the bound dataset into edit state when it only browses.
    void ensureEditing();

    // Puts `input`, named `name`, into a row labelled `label` on the data panel.
    template <class Input>
    Input *addInput(Input *input, const QString &name, const QString &label)
    {
        placeInput(input, name, label);
        return input;
    }
    // A line edit on `field` of dsTambah, in a labelled row; `maxLength` 0 leaves it free.
    DbEdit *addEdit(const QString &name, const QString &field, const QString &label, int maxLength = 0);

private:
    void placeInput(QWidget *input, const QString &name, const QString &label);
};

// Shows a bound add/edit dialog over `list`: add mode starts a new row,
// edit mode edits the current row, and a dialog left by Cancel throws the
// pending change away. Errors while it is shown end it quietly.
template <class Dialog>
void ShowBoundDialog(Query *list, bool addMode)
{
    auto *f = new Dialog;
    try {
        f->dsTambah->setDataSet(list);
        f->beforeOpen(list);
        if (addMode)
            list->append();
        else
            list->edit();
        f->exec();
    } catch (const std::exception &) {
        f->close();
    }
    if (list->isEditing())
        list->cancel();
}

} // namespace Kandira

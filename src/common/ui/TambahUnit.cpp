/*
 * The base add/edit dialog. Inputs bound to dsTambah are placed as labelled rows on the data
 * panel, and OK posts the edited row before accepting.
 */
#include "TambahUnit.h"

#include "GlobalUnit.h"

#include <QFormLayout>

namespace Kandira {

TfrmTambah::TfrmTambah(QWidget *parent) : TfrmDialog(parent)
{
    resize(453, 311);
    btnOK->setText(QStringLiteral("Save"));
    dsTambah = new DataSource(this);
    dsTambah->setObjectName(QStringLiteral("dsTambah"));
}

void TfrmTambah::ensureEditing()
{
    if (Query *q = dsTambah->dataSet(); q && !q->isEditing())
        q->edit();
}

void TfrmTambah::placeInput(QWidget *input, const QString &name, const QString &label)
{
    auto *form = qobject_cast<QFormLayout *>(pnlData->layout());
    // The first input creates the form layout on the data panel, and later inputs reuse it.
    if (!form)
        form = new QFormLayout(pnlData);
    input->setObjectName(name);
    form->addRow(label, input);
}

DbEdit *TfrmTambah::addEdit(const QString &name, const QString &field, const QString &label, int maxLength)
{
    auto *edit = addInput(new DbEdit, name, label);
    edit->bind(dsTambah, field, maxLength);
    return edit;
}

void TfrmTambah::btnOKClick()
{
    Query *q = dsTambah->dataSet();
    // With no dataset bound, the click does nothing and the dialog stays open.
    if (!q)
        return;
    // A post that throws sets the result to 0 and hands the error to RaiseDBError; accept is
    // reached only if RaiseDBError returns.
    try {
        if (q->isEditing())
            q->post();
    } catch (const EDatabaseError &e) {
        setResult(0);
        RaiseDBError(e);
    }
    accept();
}

} // namespace Kandira

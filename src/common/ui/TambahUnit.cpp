#include "TambahUnit.h"

#include "GlobalUnit.h"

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

void TfrmTambah::btnOKClick()
{
    Query *q = dsTambah->dataSet();
    if (!q)
        return;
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

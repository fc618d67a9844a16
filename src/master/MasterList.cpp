/*
 * Implements the bound master list and its add/edit dialog. The list constructor copies the setup
 * and pushes its SQL, update table, key and columns into the inherited query and grid. Add, Edit
 * and Delete then hand qryDaftar to the setup's dialog or delete the current row through it. The
 * dialog's save runs the required checks before posting.
 */
#include "MasterList.h"

#include "FormHelpers.h"

namespace Kandira {

TfrmDataMaster::TfrmDataMaster(const MasterListSetup &setup, QWidget *parent) : TfrmDaftar(parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    qryDaftar->setSql(setup.sql);
    qryDaftar->setUpdateTable(setup.table, setup.keyField);
    dbgDaftar->setColumns(setup.columns);
}

void TfrmDataMaster::_TambahExecute() { m_setup.showDialog(qryDaftar, true); }

void TfrmDataMaster::_UbahExecute()
{
    // Edit on an empty list opens the dialog only when the setup allows it, while Delete never
    // proceeds without a current key.
    if (!m_setup.editOnEmptyList && currentKeyEmpty())
        return;
    m_setup.showDialog(qryDaftar, false);
}

void TfrmDataMaster::_HapusExecute()
{
    if (currentKeyEmpty())
        return;
    standardDelete([this] { qryDaftar->deleteRow(); }, m_setup.deleteErrorOpening);
}

TfrmTambahMaster::TfrmTambahMaster(const QString &objectName, const QString &caption, QWidget *parent)
    : TfrmTambah(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
}

void TfrmTambahMaster::checkRequired()
{
    for (const RequiredInput &r : std::as_const(required))
        RequireText(r.input, r.caption);
}

void TfrmTambahMaster::btnOKClick()
{
    // Required inputs are checked before ensureEditing, so an empty one aborts before the row is
    // put into edit state.
    checkRequired();
    ensureEditing();
    TfrmTambah::btnOKClick();
}

} // namespace Kandira

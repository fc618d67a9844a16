/*
 * Builds the dialog that adds or edits a position. It has a name input and a department lookup
 * whose button opens the department list. ShowTambahJabatan records the mode, then
 * ShowUnboundDialog binds the lookup and, in edit mode, fills the inputs from the list's current
 * row before the dialog runs. Saving checks both inputs and writes one jabatan row with the chosen
 * department's key; a failure while preparing is not reported.
 */
#include "TambahJabatanUnit.h"

#include "DepartementUnit.h"
#include "FormHelpers.h"

namespace Kandira {

namespace {
bool addModeJabatan = true; // the mode of the dialog that is open
}

TfrmTambahJabatan::TfrmTambahJabatan(QWidget *parent) : TfrmTambahUnbound(parent)
{
    setObjectName(QStringLiteral("frmTambahJabatan"));
    setWindowTitle(QStringLiteral("Tambah Jabatan"));
    qryDataDepartement =
        newLookupQuery(QStringLiteral("qryDataDepartement"), QStringLiteral("select * from departement;"));

    edtjabatan = addEdit(QStringLiteral("edtjabatan"), QStringLiteral("Jabatan"), 20);
    dblkcbbDepartement = addParentLookup(QStringLiteral("dblkcbbDepartement"), QStringLiteral("Departement"),
                                         qryDataDepartement, QStringLiteral("idDepartement"),
                                         QStringLiteral("NamaDepartement"), ShowDataDepartement);
}

void TfrmTambahJabatan::fillFrom(const Query *list)
{
    edtjabatan->setText(list->text(QStringLiteral("jabatan")));
    // Only the department's name is shown here; the key that Save sends comes from keyValue().
    dblkcbbDepartement->setText(list->text(QStringLiteral("namadepartement")));
}

void TfrmTambahJabatan::btnOKClick()
{
    RequireText(edtjabatan, QStringLiteral("Jabatan"));
    RequireText(dblkcbbDepartement, QStringLiteral("Departement"));
    writeRow(addModeJabatan, QStringLiteral("jabatan"), {QStringLiteral("jabatan"), QStringLiteral("iddepartement")},
             {edtjabatan->text(), dblkcbbDepartement->keyValue().toString()}, QStringLiteral("idjabatan"));
}

void ShowTambahJabatan(Query *list, bool addMode)
{
    addModeJabatan = addMode;
    ShowUnboundDialog(new TfrmTambahJabatan, list, addMode, false);
}

} // namespace Kandira

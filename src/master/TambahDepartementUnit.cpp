/*
 * Builds the department dialog: one edit of up to 50 characters bound to column namadepartement
 * and required under the caption Departement, opened through ShowBoundDialog over the given list
 * query.
 */
#include "TambahDepartementUnit.h"

namespace Kandira {

TfrmTambahDepartement::TfrmTambahDepartement(QWidget *parent)
    : TfrmTambahMaster(QStringLiteral("frmTambahDepartement"), QStringLiteral("Tambah Departemen"), parent)
{
    edtdepartement = addEdit(QStringLiteral("edtdepartement"), QStringLiteral("namadepartement"),
                             QStringLiteral("Departement"), 50);
    required = {{edtdepartement, QStringLiteral("Departement")}};
}

void ShowTambahDepartement(Query *list, bool addMode) { ShowBoundDialog<TfrmTambahDepartement>(list, addMode); }

} // namespace Kandira

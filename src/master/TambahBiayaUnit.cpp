/*
 * Builds the expense dialog: one edit bound to column biaya and required under the caption Biaya
 * Pengeluaran, opened through ShowBoundDialog over the given list query.
 */
#include "TambahBiayaUnit.h"

namespace Kandira {

TfrmTambahBiaya::TfrmTambahBiaya(QWidget *parent)
    : TfrmTambahMaster(QStringLiteral("frmTambahBiaya"), QStringLiteral("Tambah Biaya"), parent)
{
    edtBiaya = addEdit(QStringLiteral("edtBiaya"), QStringLiteral("biaya"), QStringLiteral("Biaya Pengeluaran"), 50);
    required = {{edtBiaya, QStringLiteral("Biaya Pengeluaran")}};
}

void ShowTambahBiaya(Query *list, bool addMode) { ShowBoundDialog<TfrmTambahBiaya>(list, addMode); }

} // namespace Kandira

/*
 * Builds the shop/warehouse dialog: one edit of up to 20 characters bound to column asalgudang,
 * opened through ShowBoundDialog over the list query.
 */
#include "TambahGudangUnit.h"

namespace Kandira {

TfrmTambahGudang::TfrmTambahGudang(QWidget *parent)
    : TfrmTambahMaster(QStringLiteral("frmTambahGudang"), QStringLiteral("Tambah Toko/Gudang"), parent)
{
    edtasalgudang = addEdit(QStringLiteral("edtasalgudang"), QStringLiteral("asalgudang"),
                            QStringLiteral("Toko/Gudang"), 20);
    // The warning calls this input Asal Gudang, while its label reads Toko/Gudang.
    required = {{edtasalgudang, QStringLiteral("Asal Gudang")}};
}

void ShowTambahGudang(Query *list, bool addMode) { ShowBoundDialog<TfrmTambahGudang>(list, addMode); }

} // namespace Kandira

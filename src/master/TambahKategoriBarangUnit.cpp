/*
 * Builds the goods-category dialog on the bound master dialog. It has a code input and a name
 * input, with 10 and 50 passed as their lengths, each tied to its kategoribarang column of the
 * list row. Both must be filled before saving. ShowTambahKategoriBarang opens it through
 * ShowBoundDialog.
 */
#include "TambahKategoriBarangUnit.h"

namespace Kandira {

TfrmTambahKategoriBarang::TfrmTambahKategoriBarang(QWidget *parent)
    : TfrmTambahMaster(QStringLiteral("frmTambahKategoriBarang"), QStringLiteral("Tambah Kategori"), parent)
{
    edtkodekategoribarang = addEdit(QStringLiteral("edtkodekategoribarang"), QStringLiteral("kodekategoribarang"),
                                    QStringLiteral("Kode"), 10);
    edtKategoriBarang = addEdit(QStringLiteral("edtKategoriBarang"), QStringLiteral("kategoribarang"),
                                QStringLiteral("Kategori"), 50);
    required = {{edtkodekategoribarang, QStringLiteral("Kode")}, {edtKategoriBarang, QStringLiteral("Tipe Barang")}};
}

void ShowTambahKategoriBarang(Query *list, bool addMode) { ShowBoundDialog<TfrmTambahKategoriBarang>(list, addMode); }

} // namespace Kandira

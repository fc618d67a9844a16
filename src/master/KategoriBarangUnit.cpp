/*
 * Builds the "Daftar Kategori" list over kategori_barang, keyed by idkategoribarang, with id, code
 * and name columns and ShowTambahKategoriBarang as its dialog.
 */
#include "KategoriBarangUnit.h"

#include "TambahKategoriBarangUnit.h"

namespace Kandira {

TfrmDataKategoriBarang::TfrmDataKategoriBarang(QWidget *parent)
    : TfrmDataMaster({QStringLiteral("frmDataKategoriBarang"),
                      QStringLiteral("Daftar Kategori"),
                      QStringLiteral("select * from kategori_barang"),
                      QStringLiteral("kategori_barang"),
                      QStringLiteral("idkategoribarang"),
                      {{QStringLiteral("idkategoribarang"), QStringLiteral("Id"), 50},
                       {QStringLiteral("kodekategoribarang"), QStringLiteral("Kode"), 80},
                       {QStringLiteral("kategoribarang"), QStringLiteral("Kategori"), 300}},
                      ShowTambahKategoriBarang},
                     parent)
{
}

void ShowDataKategoriBarang()
{
    // Only this list passes true to ShowMasterList, which gives the modeless showing the header
    // describes.
    ShowMasterList<TfrmDataKategoriBarang>(QStringLiteral("frmDataKategoriBarang"), true);
}

} // namespace Kandira

/*
 * Builds the "Daftar Toko/Gudang" list over the gudang table, keyed by idgudang, showing the code
 * and the asalgudang name, with ShowTambahGudang as its dialog.
 */
#include "GudangUnit.h"

#include "TambahGudangUnit.h"

namespace Kandira {

TfrmDataGudang::TfrmDataGudang(QWidget *parent)
    : TfrmDataMaster({QStringLiteral("frmDataGudang"),
                      QStringLiteral("Daftar Toko/Gudang"),
                      QStringLiteral("select * from gudang"),
                      QStringLiteral("gudang"),
                      QStringLiteral("idgudang"),
                      {{QStringLiteral("idgudang"), QStringLiteral("Kode"), 60},
                       {QStringLiteral("asalgudang"), QStringLiteral("Toko/Gudang"), 250}},
                      ShowTambahGudang},
                     parent)
{
}

// Opens the list under the object name the constructor gives the form.
void ShowDataGudang() { ShowMasterList<TfrmDataGudang>(QStringLiteral("frmDataGudang")); }

} // namespace Kandira

/*
 * Builds the rack list over table rak, keyed on idrak. Each rack row is joined to its gudang row,
 * so a rack whose idgudang matches no gudang row is left out. The list shows four columns and uses
 * ShowTambahLokasi as its add/edit dialog.
 */
#include "LokasiUnit.h"

#include "TambahLokasiUnit.h"

namespace Kandira {

// Edit and Delete act on an empty list too; their statements then match no row.
TfrmDataLokasi::TfrmDataLokasi(QWidget *parent)
    : TfrmDataUnbound({QStringLiteral("frmDataLokasi"),
                       QStringLiteral("Daftar Rak"),
                       QStringLiteral("select a.*, b.asalgudang from rak a, gudang b where a.idgudang=b.idgudang"),
                       QStringLiteral("rak"),
                       QStringLiteral("idrak"),
                       {{QStringLiteral("idrak"), QStringLiteral("Kode"), 60},
                        {QStringLiteral("nama"), QStringLiteral("Nama Rak"), 150},
                        {QStringLiteral("asalgudang"), QStringLiteral("Asal Gudang"), 150},
                        {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), 220}},
                       ShowTambahLokasi,
                       true},
                      {QStringLiteral("idrak"), QStringLiteral("idgudang")},
                      true,
                      parent)
{
}

// Reuses an open frmDataLokasi window when there is one, then opens its query and shows it
// modally, since modeless is left at its default.
void ShowDataLokasi() { ShowMasterList<TfrmDataLokasi>(QStringLiteral("frmDataLokasi")); }

} // namespace Kandira

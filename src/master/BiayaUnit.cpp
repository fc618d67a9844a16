/*
 * Builds the "Daftar Biaya" list as a plain master list over the biaya table, keyed by idbiaya,
 * with two untitled columns and ShowTambahBiaya as its dialog.
 */
#include "BiayaUnit.h"

#include "TambahBiayaUnit.h"

namespace Kandira {

TfrmDataBiaya::TfrmDataBiaya(QWidget *parent)
    : TfrmDataMaster({QStringLiteral("frmDataBiaya"),
                      QStringLiteral("Daftar Biaya"),
                      QStringLiteral("select * from biaya;"),
                      QStringLiteral("biaya"),
                      QStringLiteral("idbiaya"),
                      {{QStringLiteral("idbiaya"), QString(), 60},
                       {QStringLiteral("biaya"), QString(), 300}},
                      ShowTambahBiaya,
                      true},
                     parent)
{
}

// Opens the list under the same object name the constructor gives the form.
void ShowDataBiaya() { ShowMasterList<TfrmDataBiaya>(QStringLiteral("frmDataBiaya")); }

} // namespace Kandira

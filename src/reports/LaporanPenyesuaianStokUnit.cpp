/*
 * Declares the stock adjustment report over a period, built by LapPenyesuaianStokSql and printed
 * through the LapPenyesuaianStok template.
 */
#include "LaporanPenyesuaianStokUnit.h"

namespace Kandira {

TfrmLapPenyesuaianStok::TfrmLapPenyesuaianStok(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Penyesuaian Stok"), QStringLiteral("LapPenyesuaianStok"), LaporanSetup::Inputs::Period,
                   LapPenyesuaianStokSql},
                  parent)
{
}

void ShowLapPenyesuaianStok() { ShowLaporan<TfrmLapPenyesuaianStok>(QStringLiteral("frmLapPenyesuaianStok")); }

} // namespace Kandira

/*
 * Declares the daily production report over one day plus a shop and rack, both optional, built by
 * LapHarianProduksiSql.
 */
#include "LaporanHarianProduksiUnit.h"

namespace Kandira {

TfrmLapHarianProduksi::TfrmLapHarianProduksi(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Harian Produksi"), QStringLiteral("LapHarianProduksi"),
                   LaporanSetup::Inputs::DayAndRack, LapHarianProduksiSql},
                  parent)
{
}

void ShowLapHarianProduksi() { ShowLaporan<TfrmLapHarianProduksi>(QStringLiteral("frmLapHarianProduksi")); }

} // namespace Kandira

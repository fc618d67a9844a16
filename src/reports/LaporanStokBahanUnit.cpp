/*
 * Declares the raw-material stock report, which asks for nothing: the window shows its note
 * instead, and LapStokBahanSql reports the present stock.
 */
#include "LaporanStokBahanUnit.h"

namespace Kandira {

TfrmLapStokBahan::TfrmLapStokBahan(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Stok Bahan"), QStringLiteral("LapStokBahan"), LaporanSetup::Inputs::None,
                   LapStokBahanSql,
                   QStringLiteral("Stok setiap bahan per rak saat ini, dengan total per bahan dan stok minimumnya.")},
                  parent)
{
}

void ShowLapStokBahan() { ShowLaporan<TfrmLapStokBahan>(QStringLiteral("frmLapStokBahan")); }

} // namespace Kandira

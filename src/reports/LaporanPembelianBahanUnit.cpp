/*
 * Declares the raw-material purchase report over a period, built by LapPembelianBahanSql and
 * printed through the LapPembelianBahan template.
 */
#include "LaporanPembelianBahanUnit.h"

namespace Kandira {

TfrmLapPembelianBahan::TfrmLapPembelianBahan(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Pembelian Bahan"), QStringLiteral("LapPembelianBahan"), LaporanSetup::Inputs::Period,
                   LapPembelianBahanSql},
                  parent)
{
}

void ShowLapPembelianBahan() { ShowLaporan<TfrmLapPembelianBahan>(QStringLiteral("frmLapPembelianBahan")); }

} // namespace Kandira

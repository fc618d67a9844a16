/*
 * Declares the product stock report, which asks for nothing: the window shows its note instead,
 * and LapStokProdukSql reports the present stock.
 */
#include "LaporanStokProdukUnit.h"

namespace Kandira {

TfrmLapStokProduk::TfrmLapStokProduk(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Stok Produk"), QStringLiteral("LapStokProduk"), LaporanSetup::Inputs::None,
                   LapStokProdukSql,
                   QStringLiteral("Stok setiap produk per rak saat ini, dengan total per produk dan stok minimumnya.")},
                  parent)
{
}

void ShowLapStokProduk() { ShowLaporan<TfrmLapStokProduk>(QStringLiteral("frmLapStokProduk")); }

} // namespace Kandira

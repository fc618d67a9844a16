/*
 * Declares the product intake report over a period, built by LapProdukMasukSql and printed through
 * LapProdukMasuk.
 */
#include "LaporanProdukMasukUnit.h"

namespace Kandira {

TfrmLapProdukMasuk::TfrmLapProdukMasuk(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Produk Masuk"), QStringLiteral("LapProdukMasuk"), LaporanSetup::Inputs::Period,
                   LapProdukMasukSql},
                  parent)
{
}

void ShowLapProdukMasuk() { ShowLaporan<TfrmLapProdukMasuk>(QStringLiteral("frmLapProdukMasuk")); }

} // namespace Kandira

#pragma once
// "Laporan Produk Masuk" (TfrmLapProdukMasuk): the intake from production of a period with cost, price and
// expiry.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapProdukMasuk : public TfrmLaporan {
public:
    explicit TfrmLapProdukMasuk(QWidget *parent = nullptr);
};

void ShowLapProdukMasuk();

} // namespace Kandira

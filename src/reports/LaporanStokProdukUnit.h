#pragma once
// "Laporan Stok Produk" (TfrmLapStokProduk): the stock of every product per rack against its minimum stock,
// with the product's total.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapStokProduk : public TfrmLaporan {
public:
    explicit TfrmLapStokProduk(QWidget *parent = nullptr);
};

void ShowLapStokProduk();

} // namespace Kandira

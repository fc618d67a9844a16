#pragma once
// "Laporan Pembelian Bahan" (TfrmLapPembelianBahan): the raw-material purchases of a period by supplier and
// material.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapPembelianBahan : public TfrmLaporan {
public:
    explicit TfrmLapPembelianBahan(QWidget *parent = nullptr);
};

void ShowLapPembelianBahan();

} // namespace Kandira

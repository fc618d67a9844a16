#pragma once
// "Laporan Stok Bahan" (TfrmLapStokBahan): the stock of every raw material per rack against its minimum
// stock, with the material's total.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapStokBahan : public TfrmLaporan {
public:
    explicit TfrmLapStokBahan(QWidget *parent = nullptr);
};

void ShowLapStokBahan();

} // namespace Kandira

#pragma once
// "Laporan Harian Produksi" (TfrmLapHarianProduksi): one day of the bakery's
// goods per product on a shop's racks, from the opening stock through intake,
// till sales, reseller hand-outs and counts to the closing stock, with what
// the resellers sold and returned stale that day.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapHarianProduksi : public TfrmLaporan {
public:
    explicit TfrmLapHarianProduksi(QWidget *parent = nullptr);
};

void ShowLapHarianProduksi();

} // namespace Kandira

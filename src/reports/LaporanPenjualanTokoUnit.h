#pragma once
// "Laporan Penjualan Toko" (TfrmLapPenjualanToko): the shop's sales of a period, one line per sale.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapPenjualanToko : public TfrmLaporan {
public:
    explicit TfrmLapPenjualanToko(QWidget *parent = nullptr);
};

void ShowLapPenjualanToko();
void ShowLapPenjualanToko(const QDate &awal, const QDate &akhir);

} // namespace Kandira

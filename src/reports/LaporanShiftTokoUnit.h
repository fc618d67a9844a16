#pragma once
// "Laporan Shift Toko" (TfrmLapShiftToko): the sales of each cashier per day of a period: count, gross,
// discount, net and what stayed in the drawer.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapShiftToko : public TfrmLaporan {
public:
    explicit TfrmLapShiftToko(QWidget *parent = nullptr);
};

void ShowLapShiftToko();

} // namespace Kandira

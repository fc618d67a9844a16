#pragma once
// "Laporan Total Transaksi" (TfrmLapTotalTransaksi): money in and out of a period side by side; prints even
// for a period without any document.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapTotalTransaksi : public TfrmLaporan {
public:
    explicit TfrmLapTotalTransaksi(QWidget *parent = nullptr);
};

void ShowLapTotalTransaksi();

} // namespace Kandira

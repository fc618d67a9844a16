#pragma once
// "Laporan Penyesuaian Stok" (TfrmLapPenyesuaianStok): the stock counts of a period: old and new figure,
// difference and reason.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapPenyesuaianStok : public TfrmLaporan {
public:
    explicit TfrmLapPenyesuaianStok(QWidget *parent = nullptr);
};

void ShowLapPenyesuaianStok();

} // namespace Kandira

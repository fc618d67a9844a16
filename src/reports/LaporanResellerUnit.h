#pragma once
// "Laporan Reseller" (TfrmLapReseller): one reseller employee's goods on one day.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapReseller : public TfrmLaporan {
public:
    explicit TfrmLapReseller(QWidget *parent = nullptr);
};

void ShowLapReseller();

} // namespace Kandira

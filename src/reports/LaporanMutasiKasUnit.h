#pragma once
// "Laporan Mutasi Kas" (TfrmLapMutasiKas): the transfers between cash accounts of a period.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapMutasiKas : public TfrmLaporan {
public:
    explicit TfrmLapMutasiKas(QWidget *parent = nullptr);
};

void ShowLapMutasiKas();

} // namespace Kandira

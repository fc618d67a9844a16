#pragma once
// "Laporan Kas Keluar" (TfrmLapKasKeluar): money out of one cash account in a period: expenses, purchases,
// transfers out.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapKasKeluar : public TfrmLaporan {
public:
    explicit TfrmLapKasKeluar(QWidget *parent = nullptr);
};

void ShowLapKasKeluar();

} // namespace Kandira

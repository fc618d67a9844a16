#pragma once
// "Laporan Angsuran" (TfrmLapAngsuran): the instalments of a period with each employee's receivable as it
// stands now.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapAngsuran : public TfrmLaporan {
public:
    explicit TfrmLapAngsuran(QWidget *parent = nullptr);
};

void ShowLapAngsuran();

} // namespace Kandira

#pragma once
// "Laporan Kas Masuk" (TfrmLapKasMasuk): money into one cash account in a period: receipts, what sales left
// in the drawer, deposits, instalments, transfers in.

#include "LaporanBase.h"

namespace Kandira {

class TfrmLapKasMasuk : public TfrmLaporan {
public:
    explicit TfrmLapKasMasuk(QWidget *parent = nullptr);
};

void ShowLapKasMasuk();

} // namespace Kandira

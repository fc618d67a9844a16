#include "LaporanPenjualanTokoUnit.h"

namespace Kandira {

TfrmLapPenjualanToko::TfrmLapPenjualanToko(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Penjualan Toko"), QStringLiteral("LapPenjualanToko"), LaporanSetup::Inputs::Period,
                   LapPenjualanTokoSql},
                  parent)
{
}

void ShowLapPenjualanToko() { ShowLaporan<TfrmLapPenjualanToko>(QStringLiteral("frmLapPenjualanToko")); }

} // namespace Kandira

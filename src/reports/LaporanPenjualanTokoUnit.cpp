/*
 * Declares the shop sales report over a period, printed through LapPenjualanToko from
 * LapPenjualanTokoSql.
 */
#include "LaporanPenjualanTokoUnit.h"

namespace Kandira {

TfrmLapPenjualanToko::TfrmLapPenjualanToko(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Penjualan Toko"), QStringLiteral("LapPenjualanToko"), LaporanSetup::Inputs::Period,
                   LapPenjualanTokoSql},
                  parent)
{
}

void ShowLapPenjualanToko() { ShowLaporan<TfrmLapPenjualanToko>(QStringLiteral("frmLapPenjualanToko")); }

// Reuses the plain opener's window; the preset period holds for this one opening only.
void ShowLapPenjualanToko(const QDate &awal, const QDate &akhir)
{
    ShowLaporanForPeriod<TfrmLapPenjualanToko>(QStringLiteral("frmLapPenjualanToko"), awal, akhir);
}

} // namespace Kandira

/*
 * Declares the total transactions report over a period, built by LapTotalTransaksiSql and printed
 * through the LapTotalTransaksi template.
 */
#include "LaporanTotalTransaksiUnit.h"

namespace Kandira {

TfrmLapTotalTransaksi::TfrmLapTotalTransaksi(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Total Transaksi"), QStringLiteral("LapTotalTransaksi"), LaporanSetup::Inputs::Period,
                   LapTotalTransaksiSql},
                  parent)
{
}

void ShowLapTotalTransaksi() { ShowLaporan<TfrmLapTotalTransaksi>(QStringLiteral("frmLapTotalTransaksi")); }

} // namespace Kandira

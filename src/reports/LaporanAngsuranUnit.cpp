/*
 * Declares the instalment report over a period, built by LapAngsuranSql and printed through the
 * LapAngsuran template; ShowLapAngsuran opens it modally.
 */
#include "LaporanAngsuranUnit.h"

namespace Kandira {

TfrmLapAngsuran::TfrmLapAngsuran(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Angsuran"), QStringLiteral("LapAngsuran"), LaporanSetup::Inputs::Period,
                   LapAngsuranSql},
                  parent)
{
}

void ShowLapAngsuran() { ShowLaporan<TfrmLapAngsuran>(QStringLiteral("frmLapAngsuran")); }

} // namespace Kandira

/*
 * Declares the cash-out report over a period and one cash account, built by LapKasKeluarSql and
 * printed through LapKasKeluar.
 */
#include "LaporanKasKeluarUnit.h"

namespace Kandira {

TfrmLapKasKeluar::TfrmLapKasKeluar(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Kas Keluar"), QStringLiteral("LapKasKeluar"), LaporanSetup::Inputs::PeriodAndCash,
                   LapKasKeluarSql},
                  parent)
{
}

void ShowLapKasKeluar() { ShowLaporan<TfrmLapKasKeluar>(QStringLiteral("frmLapKasKeluar")); }

} // namespace Kandira

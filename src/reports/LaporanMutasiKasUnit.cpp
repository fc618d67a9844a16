/*
 * Declares the cash transfer report over a period, built by LapMutasiKasSql; unlike the cash-in
 * and cash-out reports, it asks for no account.
 */
#include "LaporanMutasiKasUnit.h"

namespace Kandira {

TfrmLapMutasiKas::TfrmLapMutasiKas(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Mutasi Kas"), QStringLiteral("LapMutasiKas"), LaporanSetup::Inputs::Period,
                   LapMutasiKasSql},
                  parent)
{
}

void ShowLapMutasiKas() { ShowLaporan<TfrmLapMutasiKas>(QStringLiteral("frmLapMutasiKas")); }

} // namespace Kandira

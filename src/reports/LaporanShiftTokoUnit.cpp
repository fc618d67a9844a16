/*
 * Declares the shop shift report over a period, built by LapShiftTokoSql and printed through
 * LapShiftToko.
 */
#include "LaporanShiftTokoUnit.h"

namespace Kandira {

TfrmLapShiftToko::TfrmLapShiftToko(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Shift Toko"), QStringLiteral("LapShiftToko"), LaporanSetup::Inputs::Period,
                   LapShiftTokoSql},
                  parent)
{
}

void ShowLapShiftToko() { ShowLaporan<TfrmLapShiftToko>(QStringLiteral("frmLapShiftToko")); }

} // namespace Kandira

/*
 * Declares the reseller report over one day and one employee of a chosen position; nothing runs
 * until an employee is chosen.
 */
#include "LaporanResellerUnit.h"

namespace Kandira {

TfrmLapReseller::TfrmLapReseller(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Reseller"), QStringLiteral("LapReseller"), LaporanSetup::Inputs::DayAndEmployee,
                   LapResellerSql},
                  parent)
{
}

void ShowLapReseller() { ShowLaporan<TfrmLapReseller>(QStringLiteral("frmLapReseller")); }

} // namespace Kandira

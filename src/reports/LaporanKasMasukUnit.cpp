/*
 * Declares the cash-in report over a period and one cash account, built by LapKasMasukSql and
 * printed through LapKasMasuk.
 */
#include "LaporanKasMasukUnit.h"

namespace Kandira {

TfrmLapKasMasuk::TfrmLapKasMasuk(QWidget *parent)
    : TfrmLaporan({QStringLiteral("Laporan Kas Masuk"), QStringLiteral("LapKasMasuk"), LaporanSetup::Inputs::PeriodAndCash,
                   LapKasMasukSql},
                  parent)
{
}

void ShowLapKasMasuk() { ShowLaporan<TfrmLapKasMasuk>(QStringLiteral("frmLapKasMasuk")); }

} // namespace Kandira

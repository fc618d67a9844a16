#pragma once
// The cash drawer hangs on the receipt printer's drawer port: a pulse from
// the printer opens it. It opens after a saved sale paid at the counter, and
// on its own for an operator with the right "act_BukaLaciKas".

#include <QString>

namespace Kandira {

// The right that opens the drawer without a sale.
inline QString CashDrawerRight() { return QStringLiteral("act_BukaLaciKas"); }

// True when the workstation's printer can open a drawer (an ESC/POS one).
bool CashDrawerAvailable();
// Sends the pulse when a drawer is available; false when there is none.
bool KickCashDrawer();
// The drawer key and menu entry: refuses (WarnAndAbort) an operator without
// the right and a workstation without an ESC/POS printer.
void OpenCashDrawerOnRequest();

} // namespace Kandira

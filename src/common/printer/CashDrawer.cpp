/*
 * Opens the cash drawer through the workstation's receipt printer. Whether a drawer is available
 * depends only on that printer being thermal, and a kick queues the drawer pulse as an ordinary
 * print job. The on-request path first checks the operator's right in the access tables, then the
 * printer, and aborts with a warning when either check fails.
 */
#include "CashDrawer.h"

#include "CurrentUser.h"
#include "Messages.h"
#include "PrintJob.h"
#include "Query.h"
#include "SqlText.h"

namespace Kandira {

namespace {
bool operatorMayOpenDrawer()
{
    const auto q = OpenQuery(QStringLiteral("select count(*) as n from user_hakakses h join user_mainmenu m "
                                            "on m.idmenu = h.idmenu where h.iduser = %1 and h.status = 1 "
                                            "and m.menuname = %2")
                                 .arg(QString::number(CurrentUser.iduser), QuotedStr(CashDrawerRight())));
    // An empty result and a count of zero both mean the right is not granted; the user id goes in
    // as a number and the right's name quoted.
    return !q->isEmpty() && q->value(QStringLiteral("n")).toInt() > 0;
}
} // namespace

bool CashDrawerAvailable() { return workstationPrinter().isThermal(); }

bool KickCashDrawer()
{
    if (!CashDrawerAvailable())
        return false;
    SendToReceiptPrinter(workstationPrinter(), DrawerKickBytes(workstationPrinter()));
    return true;
}

void OpenCashDrawerOnRequest()
{
    if (!operatorMayOpenDrawer())
        WarnAndAbort(QStringLiteral("Anda tidak berhak membuka laci kas."));
    if (!KickCashDrawer())
        WarnAndAbort(QStringLiteral("Laci kas dibuka oleh printer nota ESC/POS; atur printernya di \"Setting Printer\"."));
}

} // namespace Kandira

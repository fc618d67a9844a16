#pragma once
// Print jobs for the receipt printer. The bytes go out from a worker thread,
// one job after the other, so a printer that is off or out of paper never
// holds the window that printed; when a job fails or outlasts its time-out,
// one message names the printer and says why. What was saved stays saved.

#include "ReceiptPrinter.h"

#include <QByteArray>

namespace Kandira {

// Queues `bytes` for `printer` and returns at once. Call from the GUI thread.
void SendToReceiptPrinter(const ReceiptPrinter &printer, const QByteArray &bytes);
// True while a job is queued or going out.
bool ReceiptPrinterBusy();
// Turns the event loop until every queued job has ended (done, failed or
// timed out); for the end of the program and for tests.
void WaitForReceiptPrinter();

// The message for a job that failed on `printer` for `reason`.
QString ReceiptPrinterFailure(const ReceiptPrinter &printer, const QString &reason);

// The pulse alone, for the drawer key and "Test drawer".
QByteArray DrawerKickBytes(const ReceiptPrinter &printer);

} // namespace Kandira

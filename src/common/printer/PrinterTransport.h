#pragma once
// Getting bytes to a receipt printer: a network socket, the USB printer's
// device file, a serial line or a raw queue of the system's printing
// service. Blocking: the print jobs run it on a worker thread.

#include "PrinterErrors.h"
#include "ReceiptPrinter.h"

#include <QByteArray>
#include <QString>

namespace Kandira {

// Sends `bytes` whole within the printer's time-out; "" when it went out,
// else why not, worded to follow the printer's name ("tidak menjawab ...").
QString TransmitToPrinter(const ReceiptPrinter &printer, const QByteArray &bytes);

} // namespace Kandira

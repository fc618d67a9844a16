#pragma once
// Getting bytes to a receipt printer: a network socket, the USB printer's
// device file, a serial line or a raw queue of the system's printing
// service. Blocking: the print jobs run it on a worker thread.

#include "ReceiptPrinter.h"

#include <QByteArray>
#include <QString>

namespace Kandira {

// Sends `bytes` whole within the printer's time-out; "" when it went out,
// else why not, worded to follow the printer's name ("tidak menjawab ...").
QString TransmitToPrinter(const ReceiptPrinter &printer, const QByteArray &bytes);

// Why a device file could not be opened, from the system's error number.
QString DeviceOpenError(const QString &path, int error);

} // namespace Kandira

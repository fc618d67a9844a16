// The receipt printer's network socket and serial line, built as a module
// (ProgramModules.h): Qt Network, with the Kerberos and proxy libraries it
// links, and Qt SerialPort are loaded with the first receipt sent this way.
#include "PrinterErrors.h"
#include "ReceiptPrinter.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QTcpSocket>

using Kandira::DeviceOpenError;
using Kandira::NoAnswerError;
using Kandira::ReceiptPrinter;

// Returns an empty string on success, otherwise the reason, worded to follow the printer's name;
// the shared deadline bounds the connect and every write, while timeoutMs only words the message.
extern "C" Q_DECL_EXPORT QString kandira_send_to_network(const ReceiptPrinter &p, const QByteArray &bytes,
                                                        QDeadlineTimer deadline, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(p.host, quint16(p.port));
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        if (socket.error() == QAbstractSocket::SocketTimeoutError)
            return NoAnswerError(timeoutMs);
        return QStringLiteral("tidak dapat dihubungi: %1").arg(socket.errorString());
    }
    socket.write(bytes);
    while (socket.bytesToWrite() > 0) {
        // Writing goes on until the socket has handed over every byte; a deadline already passed
        // counts as no answer, whatever error the wait itself reported.
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            if (socket.error() == QAbstractSocket::SocketTimeoutError || deadline.hasExpired())
                return NoAnswerError(timeoutMs);
            return QStringLiteral("memutus sambungan: %1").arg(socket.errorString());
        }
    }
    socket.disconnectFromHost();
    // Disconnecting waits at most one second, or less when the deadline is nearer, and its outcome
    // is not reported.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(int(qMin<qint64>(deadline.remainingTime(), 1000)));
    return {};
}

extern "C" Q_DECL_EXPORT QString kandira_send_to_serial(const ReceiptPrinter &p, const QByteArray &bytes,
                                                       QDeadlineTimer deadline, int timeoutMs)
{
    // The line is set to 8 data bits, no parity, one stop bit and no flow control; only the baud
    // rate comes from the printer's settings.
    QSerialPort port(p.device);
    port.setBaudRate(p.baudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::WriteOnly)) {
        // A permission refusal is worded as the device-file one for EACCES, which names the group
        // to join.
        if (port.error() == QSerialPort::PermissionError)
            return DeviceOpenError(p.device, EACCES);
        return QStringLiteral("tidak dapat dibuka: %1").arg(port.errorString());
    }
    port.write(bytes);
    while (port.bytesToWrite() > 0) {
        // On the serial line any failed or expired wait is reported as no answer.
        if (deadline.hasExpired() || !port.waitForBytesWritten(int(deadline.remainingTime())))
            return NoAnswerError(timeoutMs);
    }
    return {};
}

#include "PrinterTransport.h"

#include "ProgramModules.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLibrary>

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Kandira {

namespace {

// A receipt that goes out on a network socket or a serial line, through
// the module that holds those transports.
QString sendThroughModule(const char *symbol, const ReceiptPrinter &p, const QByteArray &bytes, QDeadlineTimer deadline,
                          int timeoutMs)
{
    using Send = QString (*)(const ReceiptPrinter &, const QByteArray &, QDeadlineTimer, int);
    QString error;
    const auto send = ProgramModules::resolve<Send>("ports", symbol, &error);
    if (!send)
        return QStringLiteral("tidak dapat dipakai: %1").arg(error);
    return send(p, bytes, deadline, timeoutMs);
}

QString sendToDevice(const ReceiptPrinter &p, const QByteArray &bytes, QDeadlineTimer deadline, int timeoutMs)
{
    // Non-blocking, so a printer that stopped taking data cannot hold the
    // worker past its time-out. Appending changes nothing on a device and
    // keeps every job when a plain file stands in for one.
    const QByteArray path = QFile::encodeName(p.device);
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return DeviceOpenError(p.device, errno);
    QString error;
    qsizetype sent = 0;
    while (sent < bytes.size() && error.isEmpty()) {
        const ssize_t n = ::write(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd waitFor{fd, POLLOUT, 0};
            if (deadline.hasExpired() || ::poll(&waitFor, 1, int(deadline.remainingTime())) == 0)
                error = NoAnswerError(timeoutMs);
        } else {
            error = QStringLiteral("menolak data: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    ::close(fd);
    return error;
}

// The print system's library is loaded when a receipt first goes to a print
// queue, not at every start of the program: with the network and encryption
// libraries it needs, loading it took a noticeable part of the start-up, and
// most counters print to a socket or a device.
struct CupsLibrary {
    decltype(&cupsCreateJob) createJob = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsFinishDocument) finishDocument = nullptr;
    decltype(&cupsCancelJob) cancelJob = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    QString loadError;

    bool loaded() const { return loadError.isEmpty(); }
};

template <typename Function>
void resolve(QLibrary &library, const char *symbol, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(symbol));
}

const CupsLibrary &cups()
{
    static const CupsLibrary library = [] {
        CupsLibrary c;
        QLibrary cupsLibrary(QStringLiteral("cups"), 2); // stays loaded: QLibrary does not unload on destruction
        resolve(cupsLibrary, "cupsCreateJob", c.createJob);
        resolve(cupsLibrary, "cupsStartDocument", c.startDocument);
        resolve(cupsLibrary, "cupsWriteRequestData", c.writeRequestData);
        resolve(cupsLibrary, "cupsFinishDocument", c.finishDocument);
        resolve(cupsLibrary, "cupsCancelJob", c.cancelJob);
        resolve(cupsLibrary, "cupsLastErrorString", c.lastErrorString);
        if (!c.createJob || !c.startDocument || !c.writeRequestData || !c.finishDocument || !c.cancelJob
            || !c.lastErrorString)
            c.loadError = cupsLibrary.errorString();
        return c;
    }();
    return library;
}

QString sendToQueue(const ReceiptPrinter &p, const QByteArray &bytes)
{
    const CupsLibrary &c = cups();
    if (!c.loaded())
        return QStringLiteral("tidak menerima pekerjaan: %1").arg(c.loadError);
    const QByteArray queue = p.queue.toLocal8Bit();
    const char *title = "Kandira";
    const int job = c.createJob(CUPS_HTTP_DEFAULT, queue.constData(), title, 0, nullptr);
    if (job <= 0)
        return QStringLiteral("tidak menerima pekerjaan: %1").arg(QString::fromLocal8Bit(c.lastErrorString()));
    if (c.startDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, title, CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE
        || c.writeRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE
        || c.finishDocument(CUPS_HTTP_DEFAULT, queue.constData()) != IPP_STATUS_OK) {
        const QString why = QString::fromLocal8Bit(c.lastErrorString());
        c.cancelJob(queue.constData(), job);
        return QStringLiteral("menolak data: %1").arg(why);
    }
    return {};
}

} // namespace

QString TransmitToPrinter(const ReceiptPrinter &printer, const QByteArray &bytes)
{
    const int timeoutMs = printer.transferTimeoutMs(int(bytes.size()));
    const QDeadlineTimer deadline(timeoutMs);
    switch (printer.kind) {
    case ReceiptPrinter::Kind::Network: return sendThroughModule("kandira_send_to_network", printer, bytes, deadline, timeoutMs);
    case ReceiptPrinter::Kind::UsbDevice: return sendToDevice(printer, bytes, deadline, timeoutMs);
    case ReceiptPrinter::Kind::Serial: return sendThroughModule("kandira_send_to_serial", printer, bytes, deadline, timeoutMs);
    case ReceiptPrinter::Kind::CupsQueue: return sendToQueue(printer, bytes);
    case ReceiptPrinter::Kind::System: break;
    }
    return QStringLiteral("bukan printer ESC/POS");
}

} // namespace Kandira

#include "PrintJob.h"

#include "PrinterTransport.h"
#include "UserPrompt.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <deque>
#include <memory>

namespace Kandira {

namespace {

struct Job {
    ReceiptPrinter printer;
    QByteArray bytes;
};

// Lives in the GUI thread: starts one worker at a time and reports its end
// there, where the message seam may be used.
class PrintQueue : public QObject {
public:
    void add(Job job)
    {
        m_waiting.push_back(std::move(job));
        if (!m_running)
            startNext();
    }
    bool busy() const { return m_running || !m_waiting.empty(); }

private:
    void startNext()
    {
        if (m_waiting.empty())
            return;
        Job job = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_running = true;
        const quint64 ticket = ++m_ticket;
        auto error = std::make_shared<QString>();
        QThread *worker = QThread::create([job, error] { *error = TransmitToPrinter(job.printer, job.bytes); });
        connect(worker, &QThread::finished, this, [this, worker, ticket, error, printer = job.printer] {
            worker->deleteLater();
            if (ticket == m_ticket && m_running)
                finish(printer, *error);
        });
        // The transports keep their own deadline; this one catches a driver
        // call that does not (a hung printing service), and the worker is
        // left to end on its own.
        const int grace = 2000;
        QTimer::singleShot(job.printer.transferTimeoutMs(int(job.bytes.size())) + grace, this,
                           [this, ticket, printer = job.printer, bytes = int(job.bytes.size())] {
                               if (ticket == m_ticket && m_running)
                                   finish(printer, QStringLiteral("tidak menjawab dalam %1 detik")
                                                       .arg(printer.transferTimeoutMs(bytes) / 1000));
                           });
        worker->start();
    }

    void finish(const ReceiptPrinter &printer, const QString &error)
    {
        m_running = false;
        ++m_ticket;
        if (!error.isEmpty())
            prompt().message(MsgIcon::Warning, ReceiptPrinterFailure(printer, error), MsgButtons::Ok);
        startNext();
    }

    std::deque<Job> m_waiting;
    bool m_running = false;
    quint64 m_ticket = 0;
};

PrintQueue &queue()
{
    static QPointer<PrintQueue> instance;
    if (!instance)
        instance = new PrintQueue; // lives until the program ends, like the queue it keeps
    return *instance;
}

} // namespace

void SendToReceiptPrinter(const ReceiptPrinter &printer, const QByteArray &bytes)
{
    queue().add(Job{printer, bytes});
}

bool ReceiptPrinterBusy() { return queue().busy(); }

void WaitForReceiptPrinter()
{
    while (queue().busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QString ReceiptPrinterFailure(const ReceiptPrinter &printer, const QString &reason)
{
    return QStringLiteral("Printer nota %1 %2.\nData sudah tersimpan; cetak ulang bila printer sudah siap.")
        .arg(printer.displayName(), reason);
}

QByteArray DrawerKickBytes(const ReceiptPrinter &printer)
{
    return EscPos::initialize() + EscPos::drawerPulse(printer.drawerPin, printer.pulseOnMs, printer.pulseOffMs);
}

} // namespace Kandira

#pragma once
// Start-up probe shared by the two programs the start-up benchmark compares.
// Each reports, on one line of standard output, the monotonic clock (ns) at
// the marks it passed and its resident memory once its first window has been
// painted, then ends at once:
//   main=<ns> app=<ns> ... shown=<ns> rss_kb=<n> cpu_us=<n>
// The processor time (user + system) is the steadier figure on a busy
// machine, where the wall-clock time also counts waiting for a core.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace StartupBench {

inline qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

inline long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class Marks {
public:
    void mark(const char *name) { m_line += QByteArray(name) + '=' + QByteArray::number(nowNs()) + ' '; }

    // Reports once `window` has had its first paint and the event loop has
    // come round again (the frame is on the screen), then exits.
    void reportWhenShown(QWidget *window)
    {
        struct Filter : QObject {
            Marks *marks;
            explicit Filter(Marks *m) : marks(m) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint && !marks->m_painted) {
                    marks->m_painted = true;
                    QTimer::singleShot(0, [m = marks] { m->finish(); });
                }
                return false;
            }
        };
        window->installEventFilter(new Filter(this));
    }

private:
    void finish()
    {
        mark("shown");
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const qint64 cpuUs = qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000
            + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
        keepMemoryMap();
        m_line += "rss_kb=" + QByteArray::number(residentKb()) + " cpu_us=" + QByteArray::number(cpuUs) + '\n';
        std::fwrite(m_line.constData(), 1, size_t(m_line.size()), stdout);
        std::fflush(stdout);
        _exit(0);
    }

    // KANDIRA_STARTUP_SMAPS=<file> keeps the memory map of that moment
    // (/proc/self/smaps), to see what the resident memory is made of.
    static void keepMemoryMap()
    {
        const QString target = qEnvironmentVariable("KANDIRA_STARTUP_SMAPS");
        if (target.isEmpty())
            return;
        QFile smaps(QStringLiteral("/proc/self/smaps")), copy(target);
        if (smaps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
            copy.write(smaps.readAll());
    }

    QByteArray m_line;
    bool m_painted = false;
};

} // namespace StartupBench

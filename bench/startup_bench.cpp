// Start-up benchmark: starts the program's probe and a minimal Qt 6 window
// in turns, several rounds, and compares the time from process start to the
// first painted main window and the resident memory at that moment.
//
//   startup_bench [rounds]      (bench/startup.sh sets up the database and display)
#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The child receives this process's environment unchanged, including whatever display and database
// settings the calling script put there.
extern char **environ;

namespace {

qint64 nowNs()
{
    timespec ts{};
    // A monotonic clock is not moved by changes to the wall clock, so differences between readings
    // stay true intervals.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// One run: the marks relative to the spawn, in ms, and rss_kb.
QMap<QString, double> runOnce(const QString &program)
{
    // The child's standard output is redirected into the pipe's write end, and the parent reads
    // the marks from the read end.
    int out[2];
    if (pipe(out) != 0)
        qFatal("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray path = program.toLocal8Bit();
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
    pid_t pid = 0;
    // The start is read just before the spawn. Marks other than rss_kb and cpu_us are subtracted
    // from it below, so they must be nanoseconds on this same clock.
    const qint64 start = nowNs();
    if (posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ) != 0)
        qFatal("cannot start %s", path.constData());
    // The parent must drop its own write end; otherwise read would never see end-of-file and the
    // loop below would block after the child exits.
    close(out[1]);
    QByteArray text;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);

    QMap<QString, double> marks;
    // The output is space-separated key=value items, and items without "=" are skipped. For
    // example, main=start+12500000 gives 12.5 ms, and cpu_us=250000 gives 250 ms.
    for (const QByteArray &item : text.trimmed().split(' ')) {
        const int eq = item.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = QString::fromLatin1(item.left(eq));
        const qint64 value = item.mid(eq + 1).toLongLong();
        if (key == QLatin1String("rss_kb"))
            marks[key] = double(value);
        else if (key == QLatin1String("cpu_us"))
            marks[key] = double(value) / 1e3;
        else
            marks[key] = double(value - start) / 1e6;
    }
    // A run without a "shown" mark has no total, so it stops the bench along with the exit status
    // and the child's output.
    if (!marks.contains(QStringLiteral("shown")))
        qFatal("%s did not report (exit status %d): %s", path.constData(), status, text.constData());
    return marks;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    // The vector is sorted on a copy. An empty vector gives 0, and an even size averages the two
    // middle values; for example, {1,2,3,4} gives 2.5.
    return v.isEmpty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

struct Summary {
    QMap<QString, QVector<double>> phases; // ms per phase
    QVector<double> total, rss, cpu;
};

// Each phase is the gap from the previous mark; "main" is measured from 0, that is, from the
// spawn. For example, main 30 and app 45 give an app phase of 15. A missing mark reads as 0.
void add(Summary &s, const QMap<QString, double> &m)
{
    const QStringList order = {"main", "app", "window", "shown"};
    double previous = 0;
    for (const QString &mark : order) {
        s.phases[mark] << m.value(mark) - previous;
        previous = m.value(mark);
    }
    s.total << m.value(QStringLiteral("shown"));
    s.rss << m.value(QStringLiteral("rss_kb"));
    s.cpu << m.value(QStringLiteral("cpu_us"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The round count is at least 1, so a non-numeric argument, which atoi turns into 0, still
    // runs one round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString kandira = here.filePath(QStringLiteral("kandira_startup_probe"));
    const QString minimal = here.filePath(QStringLiteral("minimal_qt_window"));

    // Two rounds first, uncounted, so both start with warm file caches.
    for (int i = 0; i < 2; ++i) {
        runOnce(minimal);
        runOnce(kandira);
    }
    Summary k, m;
    // The two programs alternate within each round, so any drift in the machine's load reaches
    // both alike.
    for (int i = 0; i < rounds; ++i) {
        add(m, runOnce(minimal));
        add(k, runOnce(kandira));
    }

    std::printf("start-up to the first painted main window, median of %d rounds (ms)\n", rounds);
    std::printf("%-44s %10s %10s %8s\n", "phase", "kandira", "minimal", "ratio");
    const QList<std::pair<QString, const char *>> phases = {
        {"main", "process start to main() (loading, linking)"},
        {"app", "application object"},
        {"window", "data module and main window built"},
        {"shown", "first paint on the screen"}};
    for (const auto &[key, label] : phases) {
        const double a = median(k.phases[key]), b = median(m.phases[key]);
        // A ratio is printed only when the minimal program's median exceeds 0.05 ms, which avoids
        // dividing by a near-zero phase.
        std::printf("%-44s %10.1f %10.1f %8s\n", label, a, b, b > 0.05 ? qPrintable(QString::number(a / b, 'f', 2)) : "-");
    }
    const double kt = median(k.total), mt = median(m.total), kr = median(k.rss), mr = median(m.rss);
    const double kc = median(k.cpu), mc = median(m.cpu);
    std::printf("%-44s %10.1f %10.1f %8.2f\n", "total time", kt, mt, kt / mt);
    std::printf("%-44s %10.1f %10.1f %8.2f\n", "processor time used (user + system)", kc, mc, kc / mc);
    std::printf("%-44s %10.0f %10.0f %8.2f\n", "resident memory after start (KiB)", kr, mr, kr / mr);
    // The goal is met only when both the time ratio is at most 1.5 and the memory ratio is at most
    // 1.3; processor time is not part of it.
    std::printf("goal: time within 1.5, memory within 1.3 -> %s\n", (kt / mt <= 1.5 && kr / mr <= 1.3) ? "met" : "NOT met");
    return 0;
}

/*
 * Runs the MariaDB dump and client tools for backup and restore, and reads the database names a
 * dump file contains. Each run gets a ClientOptionFile holding the credentials; it lives for the
 * whole run. Run starts the tool and turns a local event loop until the tool ends, passing output,
 * progress and the process id to the ToolObserver. BackupDatabase streams the tool's output into a
 * QSaveFile and commits it only after a clean exit with the completion marker present.
 * RestoreDatabase feeds the source file to the client in chunks as the pipe drains.
 */
#include "uExpMod.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

namespace Kandira {

namespace {

// The amount read from the source on each feed, and also the backlog limit: feeding pauses while
// more than this is still waiting in the pipe.
constexpr qint64 kChunk = 64 * 1024;

// The credentials of one tool run; the file is 0600 and goes with the object.
class ClientOptionFile {
public:
    explicit ClientOptionFile(const ServerLogin &s)
        : m_file(QDir(QDir::tempPath()).filePath(QStringLiteral("kandira-client-XXXXXX.cnf")))
    {
        // If the temporary file can't be opened, m_ok stays false, and callers stop before any
        // tool starts.
        if (!m_file.open())
            return;
        // The file is restricted to its owner before any credential is written into it.
        m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The port is a plain number. Every other value is quoted by OptionFileValue, so a '#' or
        // a blank in the password is not cut off.
        const QString text = QStringLiteral("[client]\nuser=%1\npassword=%2\nhost=%3\nport=%4\nprotocol=tcp\n")
                                 .arg(OptionFileValue(s.user), OptionFileValue(s.password),
                                      OptionFileValue(s.host), QString::number(s.port));
        const QByteArray bytes = text.toUtf8();
        // The flush matters because the tool reads the file by its name while it is still open
        // here. ok() is true only when every byte was written and the flush succeeded.
        m_ok = m_file.write(bytes) == bytes.size() && m_file.flush();
    }
    bool ok() const { return m_ok; }
    // Callers put this first in the argument list, because the tool accepts --defaults-extra-file
    // only in that position.
    QString argument() const { return QStringLiteral("--defaults-extra-file=") + m_file.fileName(); }

private:
    // QTemporaryFile removes the file when it is destroyed, so the credentials exist on disk only
    // while the owning ClientOptionFile is alive.
    QTemporaryFile m_file;
    bool m_ok = false;
};

QString notFound(const QString &program)
{
    return QStringLiteral("File ") + program + QStringLiteral(" tidak ditemukan!");
}

// Starts `program` and turns the event loop until it has ended.
// `feed` runs once started and whenever the tool has taken its input.
struct Run {
    QProcess process;
    QString startError;

    // Returns false only when the program is missing or could not be started. A tool that ran and
    // then failed still returns true, so callers must also check succeeded().
    bool exec(const QString &program, const QStringList &args, const ToolObserver &observer,
              const std::function<void()> &feed = {})
    {
        // The path is checked before starting, so the message names the missing file rather than
        // giving a generic start error.
        if (!QFileInfo(program).isFile()) {
            startError = notFound(program);
            if (observer.message)
                observer.message(startError + QLatin1Char('\n'));
            return false;
        }
        if (observer.message)
            observer.message(QStringLiteral("Starting ") + program + QStringLiteral(" with parameters: ")
                             + args.join(QLatin1Char(' ')) + QStringLiteral("...\n"));
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // Only FailedToStart quits the loop here. A start that fails never emits finished, so
        // without this the loop would never return. A crash emits finished, and that quits the
        // loop.
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) {
                startError = QStringLiteral("Failed.");
                loop.quit();
            }
        });
        // The first feed comes right after the start and fills the pipe. Later feeds come from
        // bytesWritten, as the tool takes in its input.
        QObject::connect(&process, &QProcess::started, &loop, [&] {
            if (observer.started)
                observer.started(process.processId());
            if (feed)
                feed();
        });
        if (feed)
            QObject::connect(&process, &QProcess::bytesWritten, &loop, [&] { feed(); });
        process.start(program, args);
        // User input is held back while the tool runs, so the window keeps repainting but can't
        // start a second operation.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!startError.isEmpty()) {
            if (observer.message)
                observer.message(startError + QLatin1Char('\n'));
            return false;
        }
        return true;
    }

    QString exitText() const
    {
        if (process.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("the tool stopped abnormally");
        return QStringLiteral("the tool ended with exit code %1").arg(process.exitCode());
    }
    // A tool that exits abnormally does not count as successful, even if its exit code reads 0.
    bool succeeded() const { return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0; }
};

} // namespace

// Example: the value a"b#c becomes "a\"b#c", with the quote escaped and the whole value wrapped in
// quotes.
QString OptionFileValue(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString FindTool(const QStringList &names)
{
    // The order of `names` sets the preference: the first name found on the PATH wins, even if a
    // later one also exists.
    for (const QString &name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

ToolOutcome BackupDatabase(const QString &dumpTool, const ServerLogin &s, const QString &target,
                           const ToolObserver &observer)
{
    ToolOutcome outcome;
    // QSaveFile writes to a temporary file and replaces `target` only on commit(). An early return
    // without a commit leaves the old file untouched.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        outcome.error = QStringLiteral("%1 can not be written: %2").arg(target, out.errorString());
        return outcome;
    }
    // A dump holds all business data and the operators' password digests:
    // readable by its owner alone, also where an older file was wider open.
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        out.cancelWriting();
        outcome.error = QStringLiteral("%1 can not be made private: %2").arg(target, out.errorString());
        return outcome;
    }
    // `options` lives until the function returns, which covers the whole tool run.
    ClientOptionFile options(s);
    if (!options.ok()) {
        out.cancelWriting();
        outcome.error = QStringLiteral("The temporary client settings could not be written.");
        return outcome;
    }
    // "--" ends the options, so no database name is ever taken for one.
    const QStringList args = {options.argument(), QStringLiteral("--protocol=TCP"),
                              QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
                              QStringLiteral("--triggers"), QStringLiteral("--databases"),
                              QStringLiteral("--"), s.database};
    // Declared before the process, so they outlive anything it still reports.
    QByteArray tail; // the end of the dump, where the tool writes that it completed
    qint64 written = 0;
    bool writeFailed = false;
    Run run;
    // Once a write fails, the remaining output is no longer written. The bytes are still counted
    // and added to the tail, so the exit and completion checks still run.
    QObject::connect(&run.process, &QProcess::readyReadStandardOutput, [&] {
        const QByteArray bytes = run.process.readAllStandardOutput();
        if (!writeFailed && out.write(bytes) != bytes.size())
            writeFailed = true;
        written += bytes.size();
        // Only the last 256 bytes are kept. Example: a 200-byte tail plus 100 new bytes makes 300
        // bytes, and the first 44 are dropped.
        tail = (tail + bytes).right(256);
    });
    QObject::connect(&run.process, &QProcess::readyReadStandardError, [&] {
        if (observer.message)
            observer.message(QString::fromLocal8Bit(run.process.readAllStandardError()));
    });
    // The dump's size is not known in advance, so progress is sent every 200 ms with a total of
    // -1. One more report after the run gives the final count.
    QTimer ticker;
    ticker.setInterval(200);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (observer.progress)
            observer.progress(written, -1);
    });
    ticker.start();
    const bool ran = run.exec(dumpTool, args, observer);
    ticker.stop();
    if (observer.progress)
        observer.progress(written, -1);
    if (!ran) {
        out.cancelWriting();
        outcome.error = run.startError;
        return outcome;
    }
    // The marker must appear in the last 256 bytes of output. A tool that stopped early but still
    // exited with code 0 fails here.
    const bool complete = tail.contains("-- Dump completed");
    if (!run.succeeded() || !complete || writeFailed) {
        out.cancelWriting();
        // When several checks fail, the error reported follows this order: the exit problem first,
        // then the write failure, then the missing marker.
        outcome.error = !run.succeeded() ? run.exitText()
            : writeFailed                ? QStringLiteral("%1 could not be written completely").arg(target)
                                         : QStringLiteral("the dump is incomplete");
        return outcome;
    }
    // The commit can still fail when it replaces the target. The old file then stays as it was.
    if (!out.commit()) {
        outcome.error = QStringLiteral("%1 can not be written: %2").arg(target, out.errorString());
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

ToolOutcome RestoreDatabase(const QString &client, const ServerLogin &s, const QString &source,
                            const ToolObserver &observer)
{
    ToolOutcome outcome;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        outcome.error = QStringLiteral("%1 can not be read: %2").arg(source, in.errorString());
        return outcome;
    }
    ClientOptionFile options(s);
    if (!options.ok()) {
        outcome.error = QStringLiteral("The temporary client settings could not be written.");
        return outcome;
    }
    const QStringList args = {options.argument(), QStringLiteral("--protocol=TCP"),
                              QStringLiteral("--database=") + s.database};
    Run run;
    // The tool's errors and output are merged into one stream, so the single readyRead handler
    // below passes both to the observer.
    run.process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&run.process, &QProcess::readyReadStandardOutput, [&] {
        if (observer.message)
            observer.message(QString::fromLocal8Bit(run.process.readAllStandardOutput()));
    });
    const qint64 total = in.size();
    qint64 fed = 0;
    bool inputClosed = false;
    const auto feed = [&] {
        // Example: with 100 KiB still queued, which is more than kChunk, this call does nothing,
        // and the next bytesWritten tries again.
        if (inputClosed || run.process.state() != QProcess::Running || run.process.bytesToWrite() > kChunk)
            return;
        const QByteArray chunk = in.read(kChunk);
        // An empty read means the end of the file, or a read error. Closing the write channel lets
        // the client see end of input and finish.
        if (chunk.isEmpty()) {
            inputClosed = true;
            run.process.closeWriteChannel();
            return;
        }
        run.process.write(chunk);
        // Progress counts the bytes handed to the tool. Example: three chunks of a 200 KiB file
        // report 196608 of 204800.
        fed += chunk.size();
        if (observer.progress)
            observer.progress(fed, total);
    };
    if (!run.exec(client, args, observer, feed)) {
        outcome.error = run.startError;
        return outcome;
    }
    if (!run.succeeded()) {
        outcome.error = run.exitText();
        return outcome;
    }
    // The client can exit with code 0 while part of the file was never fed to it. That case is
    // reported as a failure here.
    if (!inputClosed) {
        outcome.error = QStringLiteral("the tool ended before it had read the whole file");
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

// Names come out in the order they first appear, with no duplicates. A file with no such lines
// gives an empty list and true.
bool DatabasesNamedInDump(const QString &file, QStringList &names, QString &error)
{
    names.clear();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 can not be read: %2").arg(file, f.errorString());
        return false;
    }
    // The dump tool escapes line breaks inside values, so these statements
    // only ever start a line.
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        QByteArray rest;
        // The prefixes are 4 and 16 characters long. Any text before the first backtick, such as a
        // version comment or IF NOT EXISTS, is skipped by the backtick search below.
        if (line.startsWith("USE "))
            rest = line.mid(4);
        else if (line.startsWith("CREATE DATABASE "))
            rest = line.mid(16);
        else
            continue;
        QString name;
        const int open = rest.indexOf('`');
        if (open >= 0) {
            // `a``b` is the name a`b.
            for (int i = open + 1; i < rest.size(); ++i) {
                if (rest[i] == '`') {
                    if (i + 1 < rest.size() && rest[i + 1] == '`') {
                        name += QLatin1Char('`');
                        ++i;
                        continue;
                    }
                    break;
                }
                // Each byte is stored as one Latin-1 character. The next step turns them back into
                // bytes and decodes them as UTF-8, so multibyte names come out whole.
                name += QLatin1Char(rest[i]);
            }
            name = QString::fromUtf8(name.toLatin1());
        } else {
            // A name without backticks runs up to the first ';' and is trimmed. Example: "USE
            // shop;\n" gives shop.
            name = QString::fromUtf8(rest).section(QLatin1Char(';'), 0, 0).trimmed();
        }
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return true;
}

} // namespace Kandira

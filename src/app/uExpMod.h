#pragma once
// Running the MariaDB command-line tools for backup and restore. No command
// interpreter and no command line built as text: the tool gets an argument
// list, and the credentials reach it only through a client option file
// readable by its owner alone (--defaults-extra-file, which must be the
// first argument), removed as soon as the tool has ended. The tools' own
// messages are handed on as they arrive; the window stays responsive.

#include <QString>
#include <QStringList>

#include <functional>

namespace Kandira {

// A login to a database server, as the backup and restore tools and the
// settings window's trial connections take it.
struct ServerLogin {
    QString host;
    int port = 3306;
    QString user;
    QString password;
    QString database;
};

// What a running tool tells its window.
struct ToolObserver {
    std::function<void(const QString &)> message;          // tool output, piece by piece
    std::function<void(qint64 done, qint64 total)> progress; // total -1: not known
    std::function<void(qint64 pid)> started;
};

struct ToolOutcome {
    bool ok = false;
    QString error; // why it failed, in a sentence; the tool's messages went to the observer
};

// A value for a MariaDB option file: quoted, with backslash, quote and line
// breaks escaped, so '#', blanks and quotes in a password survive.
QString OptionFileValue(const QString &value);

// The PATH's copy of the first of `names` that exists, or "".
QString FindTool(const QStringList &names);

// Dumps `s.database` with its routines and triggers into `target`. The dump
// goes into a temporary file beside the target and replaces it only when the
// tool ended with exit code 0 and the dump is complete; otherwise the older
// file stays as it was. The dump is readable by its owner alone (0600).
ToolOutcome BackupDatabase(const QString &dumpTool, const ServerLogin &s, const QString &target,
                           const ToolObserver &observer);

// Feeds `source` to the client, run on `s.database`; the bytes fed are the progress.
ToolOutcome RestoreDatabase(const QString &client, const ServerLogin &s, const QString &source,
                            const ToolObserver &observer);

// The databases a dump names itself (its CREATE DATABASE and USE lines);
// empty for a dump of tables alone. False when the file can not be read.
bool DatabasesNamedInDump(const QString &file, QStringList &names, QString &error);

} // namespace Kandira

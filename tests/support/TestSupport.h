#pragma once
// What every test links: a recording message-box seam, a fresh database per
// test case on the run's private server, and helpers for modal windows.

#include "Errors.h"
#include "KandiraApplication.h"
#include "ReportEngine.h"
#include "UserPrompt.h"

#include <QAbstractItemView>
#include <QDir>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace Kandira::Test {

// Records every message box and answers them from a queue (OK / Yes by default).
class RecordingPrompt : public UserPrompt {
public:
    struct Shown {
        MsgIcon icon;
        QString text;
        MsgButtons buttons;
    };
    MsgAnswer message(MsgIcon icon, const QString &text, MsgButtons buttons) override;
    // File choosers take their answers from their own queue ("" = cancelled
    // when the queue is empty); the captions asked are recorded.
    QString chooseOpenFile(const QString &caption, const QString &filter, const QString &startDir) override;
    QString chooseSaveFile(const QString &caption, const QString &filter, const QString &suggested) override;
    // Reports are recorded, not shown: what a user would have seen.
    void showReport(const ReportJob &job) override;
    struct ShownReport {
        QString templateName;
        QString datasetName;
        QStringList columns;
        int rows = 0;
        ReportMode mode = ReportMode::Preview;
        QString html;          // the template filled with every row
        bool defaultLayout = false;
        ReportJob job;
    };
    QList<ShownReport> reports() const { return m_reports; }

    void answerNext(MsgAnswer a) { m_answers << a; }
    void answerNextFile(const QString &path) { m_files << path; }
    QStringList fileCaptions() const { return m_fileCaptions; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    QList<Shown> shown() const { return m_shown; }
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
        m_files.clear();
        m_fileCaptions.clear();
        m_reports.clear();
    }

private:
    QString nextFile(const QString &caption);

    QList<Shown> m_shown;
    QList<MsgAnswer> m_answers;
    QStringList m_files;
    QStringList m_fileCaptions;
    QList<ShownReport> m_reports;
};

// The connection settings of the run's test server (from client.cnf).
struct ServerSettings {
    QString host;
    int port = 0;
    QString user;
    QString password;
};
ServerSettings testServer();
// setting.ini for `database` on the test server (or on `server`), as the
// Windows program writes it: CRLF lines, the password complemented.
QByteArray settingsFileText(const QString &database);
QByteArray settingsFileText(const ServerSettings &server, const QString &database);

// A password digest worked out apart from the program: MD5 of `bytes` in hex.
QString md5Hex(const QByteArray &bytes);

// A MariaDB server of the test's own on 127.0.0.1, which it may stop and
// start; removed with the object.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;
    void start();
    void stop();
    int port() const { return m_port; }
    // Statements (UTF-8) run as the server's administrator.
    void admin(const QString &sql);

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/kandira-server-XXXXXX")};
    int m_port = 0;
};

// A database of its own, built by db/apply.sh, dropped again on destruction.
class FreshDatabase {
public:
    FreshDatabase();
    // Built by feeding only these db/ scripts to the mariadb client, the way
    // databases were built before apply.sh recorded script versions.
    explicit FreshDatabase(const QStringList &onlyScripts);
    ~FreshDatabase();
    QString name() const { return m_name; }
    // Runs db/apply.sh on this database: its output; the exit code in `exitCode`.
    QString runApply(int *exitCode) const;

private:
    QString m_name;
};

// Applies the locale and connects the shared connection ("cnDB") to `database`.
QSqlDatabase connectShared(const QString &database);

// Writes `folder`/setting.ini for `database` on the test server, as the
// settings window does (password complemented), for a data module to read.
void writeSettingFile(const QString &folder, const QString &database);

// A second connection to a database, for tests that need another workstation.
QSqlDatabase openExtraConnection(const QString &connectionName, const QString &database);

// Runs `work(station)` on `stations` threads at once, each a workstation with
// a connection of its own to `database` that the program's code takes as its
// shared one (in the program's SQL mode), and waits for all of them.
void onWorkstations(int stations, const QString &database, const std::function<void(int station)> &work);

// Runs `action` on the next modal window that opens, once the event loop turns.
void onNextModal(std::function<void(QWidget *)> action);
// Drops the actions still waiting for a modal window (one that never opened).
void cancelModalActions();

// A single value read with a plain statement on the shared connection.
QVariant scalar(const QString &sql);
void exec(const QString &sql);

RecordingPrompt &recorder();

// The text of the refusal (`Refusal`, an EMessage) that `work` ends with;
// empty when it goes through. Any other exception passes on.
template <class Refusal = EMessage>
QString refusalText(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Refusal &e) {
        return e.text();
    }
    return QString();
}

// The widget keys go to, as on a desktop: the focus inside the open modal
// dialog, else the application's focus or, while the offscreen platform has
// no active window (it does not give a window its activation back when a
// dialog closes), the focus a visible window keeps.
QWidget *keyTarget();
// Makes `window` the active one again, as a desktop does when a dialog closes.
bool reactivate(QWidget *window);
// Keys and text typed wherever the focus is.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeKeys(const QString &text);
// Text typed into `widget`, one key per character; unlike QTest::keyClicks
// also characters outside ASCII (é, Cyrillic, Arabic, ...).
void typeText(QWidget *widget, const QString &text);

// Data rows (column "kode") of codes a shop may type that read like
// QString::arg placeholders: such a code is a value in every statement and
// message, never part of its format.
void addPlaceholderCodes();
// Edits one cell of a grid as a user does: F2, select all, the text, Enter.
void typeIntoCell(QAbstractItemView *grid, int row, int column, const QString &text);

} // namespace Kandira::Test

// main() for a test: the program's own application object and message seam.
#define KANDIRA_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char *argv[])                                                                \
    {                                                                                               \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                    \
        Kandira::KandiraApplication app(argc, argv);                                                \
        Kandira::setPrompt(&Kandira::Test::recorder());                                             \
        TestClass tc;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                  \
        return QTest::qExec(&tc, argc, argv);                                                       \
    }

#pragma once
// What every test links, without widgets: a recording message-box seam, a
// fresh database per test case on the run's private server, statements on
// the shared connection. Tests of documents link only this and the
// documents they test; TestSupport.h adds the windows' helpers.

#include "Errors.h"
#include "ReportEngine.h"
#include "UserPrompt.h"

#include <QDir>
#include <QGuiApplication>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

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
// The [client] account of a mariadb option file (user, password, host, port).
ServerSettings readOptionFile(const QString &path);
// The test server's mariadb option file (client.cnf) and its account.
QString clientConfig();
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

// A single value read with a plain statement on the shared connection.
QVariant scalar(const QString &sql);
void exec(const QString &sql);
// Statements separated by ';' (none of them holding one), one after the other.
void execScript(const char *script);

RecordingPrompt &recorder();

// Run before a test's database is dropped (the window side closes the
// windows a test left open there).
void setBeforeDatabaseDrops(std::function<void()> hook);

// A fresh database for each test function on the program's connection
// "cnDB": start() in init(), finish() in cleanup().
class DatabasePerTest {
public:
    void start();
    void finish();

private:
    QSqlDatabase m_conn;
    std::unique_ptr<FreshDatabase> m_db;
};

// Rows of `table` that match `where`.
int rows(const QString &table, const QString &where = QStringLiteral("1"));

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

// Data rows (column "kode") of codes a shop may type that read like
// QString::arg placeholders: such a code is a value in every statement and
// message, never part of its format.
void addPlaceholderCodes();
} // namespace Kandira::Test

// main() for a test of documents: no widgets, the message seam recording.
#define KANDIRA_DOCUMENT_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char *argv[])                                                                \
    {                                                                                               \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                    \
        QGuiApplication app(argc, argv);                                                            \
        Kandira::setPrompt(&Kandira::Test::recorder());                                             \
        TestClass tc;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                  \
        return QTest::qExec(&tc, argc, argv);                                                       \
    }

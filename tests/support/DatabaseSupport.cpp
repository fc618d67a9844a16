/*
 * Support code shared by the tests: a prompt double that records message boxes, file choosers and
 * reports and answers them from queues, helpers that read the test server's client.cnf and build
 * setting.ini text from it, and classes that create databases or whole servers through shell
 * scripts and the mariadb client. DatabasePerTest ties these together for each test function:
 * start() creates a FreshDatabase, connects "cnDB" to it and clears the recorder, and finish()
 * runs the registered hook before the database is dropped. The statement helpers run on
 * sharedConnection() and throw EDatabaseError, while setup failures end the run with qFatal.
 */
#include "DatabaseSupport.h"

#include "DbSession.h"
#include "Errors.h"
#include "FormatSettings.h"
#include "IniFile.h"
#include "Messages.h"
#include "SqlText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace Kandira::Test {

MsgAnswer RecordingPrompt::message(MsgIcon icon, const QString &text, MsgButtons buttons)
{
    // The message is recorded before it is answered, so texts() also lists boxes whose answer came
    // from the default.
    m_shown.append({icon, text, buttons});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // With an empty queue a Yes/No box gets Yes and every other button set gets Ok.
    return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

QString RecordingPrompt::nextFile(const QString &caption)
{
    m_fileCaptions << caption;
    // The caption is recorded even when the queue is empty and the empty string stands for a
    // cancelled chooser.
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString RecordingPrompt::chooseOpenFile(const QString &caption, const QString &, const QString &)
{
    return nextFile(caption);
}

QString RecordingPrompt::chooseSaveFile(const QString &caption, const QString &, const QString &)
{
    return nextFile(caption);
}

void RecordingPrompt::showReport(const ReportJob &job)
{
    // The HTML is rendered at once, and a copy of the whole job is kept beside the extracted
    // fields.
    m_reports.append({job.templateName, job.datasetName, job.data.columns(), job.data.rowCount(), job.mode,
                      job.renderHtml(), job.defaultLayout, job});
}

QStringList RecordingPrompt::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

RecordingPrompt &recorder()
{
    // A single recorder for the whole process, shared by every test; DatabasePerTest::start clears
    // it.
    static RecordingPrompt r;
    return r;
}

namespace {

QString serverDir()
{
    const QString dir = qEnvironmentVariable("KANDIRA_TEST_SERVER_DIR");
    // Without this variable the tests cannot find client.cnf, so the run stops here.
    if (dir.isEmpty())
        qFatal("KANDIRA_TEST_SERVER_DIR is not set: run the tests through ctest");
    return dir;
}

// Creates and removes the test databases; connected to no database of its own.
QSqlDatabase adminConnection()
{
    const QString name = QStringLiteral("test-admin");
    // The connection is opened with an empty database name on first use and then reused by name.
    return QSqlDatabase::contains(name) ? QSqlDatabase::database(name) : openExtraConnection(name, QString());
}

void adminExec(const QString &sql)
{
    QSqlQuery q(adminConnection());
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

} // namespace

// Every key=value line is read whatever its section, and a later line overrides an earlier one;
// keys written with spaces around '=' do not match, and a missing or non-numeric port stays 0.
ServerSettings readOptionFile(const QString &path)
{
    ServerSettings s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("user")) s.user = value;
        else if (key == QLatin1String("password")) s.password = value;
        else if (key == QLatin1String("host")) s.host = value;
        else if (key == QLatin1String("port")) s.port = value.toInt();
    }
    return s;
}

QString clientConfig() { return QDir(serverDir()).filePath(QStringLiteral("client.cnf")); }

ServerSettings testServer() { return readOptionFile(clientConfig()); }

QByteArray settingsFileText(const QString &database) { return settingsFileText(testServer(), database); }

QByteArray settingsFileText(const ServerSettings &s, const QString &database)
{
    // Each value goes through toLatin1, so characters outside Latin-1 do not survive; only the
    // password passes through InvertChars.
    return "[database]\r\nserver=" + s.host.toLatin1() + "\r\nusername=" + s.user.toLatin1() + "\r\npassword="
        + InvertChars(s.password).toLatin1() + "\r\ndatabasename=" + database.toLatin1() + "\r\nport="
        + QByteArray::number(s.port) + "\r\n";
}

QString md5Hex(const QByteArray &bytes)
{
    // toHex gives lowercase digits, 32 of them for the 16-byte digest.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

namespace {

// dbserver.sh with `args`: its exit code, -1 when it did not end normally.
int runServerScript(const QStringList &args)
{
    QProcess p;
    // The script's output goes straight to the test's own output instead of being captured.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(KANDIRA_SOURCE_DIR "/scripts/dbserver.sh"), args);
    const bool finished = p.waitForFinished(60000);
    // A timeout after 60 seconds, a crash and a script failure all turn into a non-zero result for
    // the callers.
    return finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Below 32768, where no client socket of the machine can hold the port;
// above the run's own server. Starting at a random port keeps two tests
// that start servers at once from choosing the same one.
int freePrivatePort()
{
    constexpr int first = 24410, count = 190;
    // Example: with offset 50 the probes run over ports 24460 to 24599 and then wrap around to
    // 24410 to 24459, 190 ports in all.
    const int offset = QRandomGenerator::global()->bounded(count);
    QProcess p;
    p.start(QStringLiteral("bash"),
            {QStringLiteral("-c"),
             QStringLiteral("for i in $(seq 0 %1); do p=$(( %2 + (%3 + i) % %4 ));"
                            " (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null || { echo $p; break; }; done")
                 .arg(QString::number(count - 1), QString::number(first), QString::number(offset),
                      QString::number(count))});
    p.waitForFinished(60000);
    // A port counts as free when bash cannot connect to it; if none is free nothing is printed,
    // toInt gives 0 and the run stops.
    const int port = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
    if (port == 0)
        qFatal("no free port between %d and %d", first, first + count - 1);
    return port;
}

} // namespace

// The port is chosen in the initializer, before the body starts the server on it.
PrivateServer::PrivateServer() : m_port(freePrivatePort()) { start(); }

PrivateServer::~PrivateServer() { stop(); }

void PrivateServer::start()
{
    if (runServerScript({QStringLiteral("start"), m_dir.path(), QString::number(m_port)}) != 0)
        qFatal("the private server on port %d did not start", m_port);
}

// The exit code is ignored, so a server that is already stopped causes no error here.
void PrivateServer::stop() { runServerScript({QStringLiteral("stop"), m_dir.path()}); }

void PrivateServer::admin(const QString &sql)
{
    if (runServerScript({QStringLiteral("admin"), m_dir.path(), QStringLiteral("--default-character-set=utf8mb4"),
                         QStringLiteral("-e"), sql})
        != 0)
        qFatal("admin statement failed: %s", qPrintable(sql));
}

namespace {
QString newDatabase()
{
    // Example: process 4711 could get kt_4711_123456; the process id keeps parallel test processes
    // apart, and the random part keeps databases within one process apart.
    const QString name = QStringLiteral("kt_%1_%2").arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->bounded(1u << 30));
    adminExec(QStringLiteral("create database `%1`").arg(name));
    return name;
}
} // namespace

FreshDatabase::FreshDatabase() : m_name(newDatabase())
{
    int code = 0;
    const QString output = runApply(&code);
    if (code != 0)
        qFatal("db/apply.sh failed: %s", qPrintable(output));
}

FreshDatabase::FreshDatabase(const QStringList &onlyScripts) : m_name(newDatabase())
{
    for (const QString &script : onlyScripts) {
        QProcess client;
        client.setProcessChannelMode(QProcess::MergedChannels);
        // Scripts run in the order given, each in a separate client whose standard input is the
        // file, and the first failure stops the run with its merged output.
        client.setStandardInputFile(QStringLiteral(KANDIRA_SOURCE_DIR "/db/") + script);
        client.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-extra-file=") + clientConfig(), m_name});
        if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
            qFatal("%s failed: %s", qPrintable(script), client.readAll().constData());
    }
}

QString FreshDatabase::runApply(int *exitCode) const
{
    QProcess apply;
    apply.setProcessChannelMode(QProcess::MergedChannels);
    apply.start(QStringLiteral("bash"), {QStringLiteral(KANDIRA_SOURCE_DIR "/db/apply.sh"), clientConfig(), m_name});
    const bool finished = apply.waitForFinished(120000);
    *exitCode = finished && apply.exitStatus() == QProcess::NormalExit ? apply.exitCode() : -1;
    return QString::fromUtf8(apply.readAll());
}

FreshDatabase::~FreshDatabase()
{
    adminExec(QStringLiteral("drop database if exists `%1`").arg(m_name));
}

QSqlDatabase connectShared(const QString &database)
{
    ApplyLocaleSettings();
    const ServerSettings s = testServer();
    const QString name = QStringLiteral("cnDB");
    // An existing "cnDB" is fetched without opening it, so the connection made by ConnectDB is
    // what counts.
    QSqlDatabase conn = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    if (!ConnectDB(conn, s.host, s.user, s.password, database, s.port))
        qFatal("cannot connect to %s", qPrintable(database));
    return conn;
}

void writeSettingFile(const QString &folder, const QString &database)
{
    QFile ini(QDir(folder).filePath(QStringLiteral("setting.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(ini.fileName()));
    ini.write(settingsFileText(database));
}

void onWorkstations(int stations, const QString &database, const std::function<void(int station)> &work)
{
    QList<QThread *> threads;
    for (int t = 0; t < stations; ++t) {
        // The lambda captures by reference; name, database and work stay alive because every
        // thread is waited for before this function returns.
        threads << QThread::create([&, t] {
            const QString name = QStringLiteral("station-%1").arg(t);
            {
                QSqlDatabase conn = openExtraConnection(name, database);
                setSharedConnection(conn);
                // NO_BACKSLASH_ESCAPES is appended to the mode the session already has, so a
                // backslash in a string literal stays a plain character.
                QSqlQuery(conn).exec(QStringLiteral("set SESSION sql_mode = concat(@@sql_mode, ',NO_BACKSLASH_ESCAPES')"));
                work(t);
                conn.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    // All threads are created before any starts, so the workstations run as close to each other in
    // time as possible.
    for (QThread *th : threads)
        th->start();
    for (QThread *th : threads) {
        th->wait();
        delete th;
    }
}

QSqlDatabase openExtraConnection(const QString &connectionName, const QString &database)
{
    const ServerSettings s = testServer();
    // addDatabase under a name that is already in use replaces that connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setDatabaseName(database);
    if (!db.open())
        qFatal("cannot open %s: %s", qPrintable(database), qPrintable(db.lastError().text()));
    return db;
}

QVariant scalar(const QString &sql)
{
    QSqlQuery q(sharedConnection());
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().nativeErrorCode().toInt(), q.lastError().databaseText());
    // The first column of the first row, or a null QVariant when the statement returns no rows.
    return q.next() ? q.value(0) : QVariant();
}

void exec(const QString &sql)
{
    QSqlQuery q(sharedConnection());
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().nativeErrorCode().toInt(), q.lastError().databaseText());
}

void execScript(const char *script)
{
    // Pieces holding only whitespace, such as the text after the last ';', are skipped.
    for (const QString &statement : QString::fromUtf8(script).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            exec(statement);
}

void addPlaceholderCodes()
{
    QTest::addColumn<QString>("kode");
    // Read again by a chained arg(), "%2" would take a rack number, "%1" leave
    // a placeholder in the statement and "%4" take the stock guard's error code.
    for (const char *kode : {"%1", "%2", "%4", "%L1 of '%2'"})
        QTest::newRow(kode) << QString::fromLatin1(kode);
}

namespace {
std::function<void()> &beforeDatabaseDrops()
{
    // Empty until setBeforeDatabaseDrops sets it; finish checks for that before calling it.
    static std::function<void()> hook;
    return hook;
}
} // namespace

int rows(const QString &table, const QString &where)
{
    // Table and condition are spliced into the text; the default where "1" counts every row, as in
    // select count(*) from t where 1.
    return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
}

void setBeforeDatabaseDrops(std::function<void()> hook) { beforeDatabaseDrops() = std::move(hook); }

void DatabasePerTest::start()
{
    m_db = std::make_unique<FreshDatabase>();
    m_conn = connectShared(m_db->name());
    recorder().clear();
}

void DatabasePerTest::finish()
{
    // The hook runs while the database and the shared connection still exist; the connection is
    // closed before reset() drops the database.
    if (beforeDatabaseDrops())
        beforeDatabaseDrops()();
    m_conn.close();
    m_db.reset();
}

} // namespace Kandira::Test

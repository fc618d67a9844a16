// "Setting Database": connection settings tested apart and saved, backup and
// restore through the MariaDB tools with the credentials kept off every
// command line, and the start-up without setting.ini.

#include "DMUnit.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "LoginUnit.h"
#include "TestSupport.h"
#include "USetDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Returns an empty array when the file can not be opened, so a missing file reads the same as an
// empty one. cmdlineOf relies on this for a process that has already ended.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY inside this void helper only returns from the helper: the test is marked failed but the
// caller goes on. The executable flag leaves owner read, write and execute only, which is enough
// for the fake tool scripts that the form runs by path.
void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// What a restore must bring back: tables with their rows, routines, triggers.
QString snapshot()
{
    // Builds one text that differs whenever a table's rows, a routine's body or a trigger's action
    // differ. It holds the sorted table list, a CHECKSUM TABLE value per table, and md5 digests of
    // routines and triggers, joined by line breaks. Comparing two snapshots compares two database
    // states without dumping them.
    QStringList parts;
    // group_concat returns one comma-separated value, for example "jabatan,perusahaan,user".
    // Splitting it gives the loop below its table names.
    const QStringList tables = scalar(QStringLiteral("select group_concat(table_name order by table_name) from information_schema.tables where table_schema=database()")).toString().split(QLatin1Char(','));
    parts << tables.join(QLatin1Char(','));
    QSqlQuery q(sharedConnection());
    for (const QString &t : tables) {
        // CHECKSUM TABLE answers with the table name in column 0 and the checksum in column 1,
        // hence value(1).
        q.exec(QStringLiteral("checksum table `%1`").arg(t));
        q.next();
        parts << t + QLatin1Char('=') + q.value(1).toString();
    }
    // The routine type is part of each entry, so a procedure and a function with the same
    // definition still count apart.
    parts << scalar(QStringLiteral("select group_concat(concat(routine_type, routine_name, md5(routine_definition)) order by routine_name) from information_schema.routines where routine_schema=database()")).toString();
    parts << scalar(QStringLiteral("select group_concat(concat(trigger_name, md5(action_statement)) order by trigger_name) from information_schema.triggers where trigger_schema=database()")).toString();
    return parts.join(QLatin1Char('\n'));
}

// /proc/<pid>/cmdline separates the arguments with NUL bytes. Turning them into blanks makes the
// whole command searchable for the password and for the option-file argument.
QByteArray cmdlineOf(qint64 pid)
{
    QByteArray bytes = readAll(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return bytes.replace('\0', ' ');
}

bool ownerOnly(const QString &path)
{
    // Qt's flags put owner rwx at 0x7000, group at 0x0070 and other at 0x0007. The 0x0700 "user"
    // bits, which Qt fills in for the current user, are masked out. A file with rw------- gives
    // 0x6000, which equals ReadOwner|WriteOwner.
    const QFileDevice::Permissions rights = QFileInfo(path).permissions() & 0x7077;
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A folder also needs the owner's execute bit to be entered, so for directories the expected
    // value is 0x7000.
    return rights == (QFileInfo(path).isDir() ? owner | QFileDevice::ExeOwner : owner);
}

// Files and folders are created as a usual desktop session creates them.
class UsualUmask {
public:
    // umask returns the previous mask, which the destructor puts back when the scope ends, also
    // after a failed QVERIFY. With 022, new files come out group- and world-readable, so
    // owner-only rights must be set by the form itself.
    UsualUmask() : m_old(::umask(022)) {}
    ~UsualUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// The password of the accounts of the second server.
const QString kSecondPassword = QStringLiteral("Rahasia#1");

} // namespace

// Each test starts from what init builds. There is a temporary folder with a working setting.ini,
// a new TDM connected through it, and exactly one active super admin who is logged in. A freshly
// opened form completes the setup, and cleanup removes all of it. The recorder is cleared after
// opening, so the messages a test reads are only those its own clicks caused.
class TestSetDB : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    // Another server: its "kandira_test" has another password than the test
    // server's, "kasir" has the same one as its "kandira_test".
    PrivateServer *m_second = nullptr;
    // Holds setting.ini, the backups and the fake tools of one test; deleting it in cleanup
    // removes them all.
    QTemporaryDir *m_folder = nullptr;
    TfrmSetDB *m_form = nullptr;
    // Id of the single user row that init inserts.
    int m_admin = 0;

    // TDM is constructed with this folder's path, so this is the file it reads.
    QString iniPath() const { return m_folder->filePath(TDM::settingsFileName()); }
    QByteArray goodSettings() const { return settingsFileText(m_db->name()); }
    // As the window writes it: the keys in the order it sets them.
    QByteArray savedSettings() const
    {
        const ServerSettings s = testServer();
        return "[database]\r\nserver=" + s.host.toLatin1() + "\r\nport=" + QByteArray::number(s.port) + "\r\nusername="
            + s.user.toLatin1() + "\r\npassword=" + InvertChars(s.password).toLatin1() + "\r\ndatabasename="
            + m_db->name().toLatin1() + "\r\n";
    }
    QString currentDatabase() { return scalar(QStringLiteral("select database()")).toString(); }

    void openForm()
    {
        m_form = new TfrmSetDB;
        m_form->resetLocations();
        m_form->show();
    }
    // The port comes from the private server. There, kandira_test's password is kSecondPassword,
    // not the test server's one.
    ServerSettings secondServer(const QString &user = QStringLiteral("kandira_test")) const
    {
        return {QStringLiteral("127.0.0.1"), m_second->port(), user, kSecondPassword};
    }
    // As a start of the program with setting.ini for `s`, logged out.
    void restartWith(const ServerSettings &s, const QString &database)
    {
        // The form and DM are deleted before the file is rewritten, because a new TDM reads
        // setting.ini only while it is constructed. The recorder is cleared last, so start-up
        // messages are not counted.
        delete m_form;
        delete DM;
        writeFile(iniPath(), settingsFileText(s, database));
        DM = new TDM(nullptr, m_folder->path());
        QVERIFY(DM->cnDB.isOpen());
        CurrentUser = TUser();
        openForm();
        recorder().clear();
    }
    void retype(QLineEdit *input, const QString &text)
    {
        // Clears and then types key by key through typeText rather than setText, so the form
        // reacts to a user's edit. The password-emptying tests depend on that.
        input->clear();
        typeText(input, text);
    }
    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    QStringList backup(const QString &target)
    {
        m_form->edLokasiBackup->setText(target);
        // Cleared just before the click, so the returned list holds only the messages of this
        // backup.
        recorder().clear();
        click(m_form->BitBackup);
        return recorder().texts();
    }
    QStringList restore(const QString &source)
    {
        m_form->EdLokasiRestore->setText(source);
        // Same as backup: only the messages of this restore are returned.
        recorder().clear();
        click(m_form->BitRestore);
        return recorder().texts();
    }

private slots:
    void initTestCase()
    {
        // Created once for the whole run and shared by all tests.
        m_db = new FreshDatabase;
        m_second = new PrivateServer;
        // kandira_test and kasir both get kSecondPassword through %1. The other accounts have
        // names or passwords that settingsTheFileCanNotKeep expects setting.ini to refuse. All of
        // them are granted rights on kt_second only.
        m_second->admin(QStringLiteral(
            "create database kt_second;"
            " create user 'kandira_test'@'127.0.0.1' identified by '%1';"
            " create user 'kasir'@'127.0.0.1' identified by '%1';"
            // Accounts the server takes, with names and passwords setting.ini can not keep.
            " create user 'roti'@'127.0.0.1' identified by 'Crème brûlée';"
            " create user 'кассир'@'127.0.0.1' identified by '%1';"
            " create user 'ibu'@'127.0.0.1' identified by 'Пароль';"
            " create user 'kue'@'127.0.0.1' identified by 'Rotiß';"
            " create user 'tart'@'127.0.0.1' identified by 'Rotõ1';"
            " grant all on kt_second.* to 'kandira_test'@'127.0.0.1', 'kasir'@'127.0.0.1', 'roti'@'127.0.0.1',"
            " 'кассир'@'127.0.0.1', 'ibu'@'127.0.0.1', 'kue'@'127.0.0.1', 'tart'@'127.0.0.1';")
                            .arg(kSecondPassword));
    }
    void cleanupTestCase()
    {
        // Deleted in the reverse order of creation.
        delete m_second;
        delete m_db;
    }
    void init()
    {
        m_folder = new QTemporaryDir;
        // Written before TDM is constructed, since TDM reads it from the folder at construction.
        writeFile(iniPath(), goodSettings());
        recorder().clear();
        DM = new TDM(nullptr, m_folder->path());
        QVERIFY(DM->cnDB.isOpen());
        // Emptying the table leaves the admin as the only row. This is why the updates in
        // backupNeedsSuperAdmin need no where clause.
        exec(QStringLiteral("delete from `user`"));
        exec(QStringLiteral("insert into `user` (uname, pwd, nama, superadmin, aktif) values ('admin', '', 'Admin', 1, 1)"));
        // last_insert_id is per connection, so it must run on the same shared connection as the
        // insert.
        m_admin = scalar(QStringLiteral("select last_insert_id()")).toInt();
        // A logged-in super admin is needed for backup and restore to run. backupNeedsSuperAdmin
        // takes this away again.
        CurrentUser = TUser{m_admin, QStringLiteral("admin"), QString(), QStringLiteral("Admin")};
        openForm();
        recorder().clear();
    }
    void cleanup()
    {
        // Pending modal handlers are cancelled first, so one left over from a failed test does not
        // fire during the next one.
        cancelModalActions();
        CurrentUser = TUser();
        delete m_form;
        // Reset to null because tests such as restartWith and startsHereWithoutSettings delete the
        // form again or look it up afresh.
        m_form = nullptr;
        delete DM;
        delete m_folder;
    }

    // On opening, all fields are locked and Backup is enabled. Clicking Setting unlocks the
    // fields, renames the button to Simpan and disables Backup for as long as the settings are
    // being edited.
    void opensLockedWithTheConnection()
    {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Setting Database"));
        QCOMPARE(m_form->EdServer->text(), testServer().host);
        QCOMPARE(m_form->EdDatabase->currentText(), m_db->name());
        QVERIFY(m_form->EdDatabase->findText(m_db->name()) >= 0);
        QVERIFY(!m_form->EdServer->isEnabled());
        QVERIFY(!m_form->BitTest->isEnabled());
        QCOMPARE(m_form->BitSetting->text(), QStringLiteral("Setting"));
        QVERIFY(m_form->BitBackup->isEnabled());
        // The form fills in the paths of the dump and client tools on opening, and both must name
        // executable files.
        QVERIFY(QFileInfo(m_form->edLokasiMysqlDump->text()).isExecutable());
        QVERIFY(QFileInfo(m_form->EdLokasiMysql->text()).isExecutable());
        click(m_form->BitSetting);
        QCOMPARE(m_form->BitSetting->text(), QStringLiteral("Simpan"));
        QVERIFY(m_form->EdServer->isEnabled());
        QVERIFY(!m_form->BitBackup->isEnabled());
        // Opening and unlocking the window shows no message.
        QCOMPARE(recorder().texts(), QStringList());
    }

    // Nothing is written and the program's connection stays where it was
    // unless the new settings work and the file was written.
    void save_data()
    {
        // An empty value here stands for the test server's own password, which is typed instead.
        QTest::addColumn<QString>("password"); // "" the right one
        QTest::addColumn<bool>("fileBlocked");
        QTest::addColumn<QString>("message");
        QTest::newRow("right") << "" << false << MsgSaved;
        QTest::newRow("wrong password") << "salah" << false << "Terjadi kesalahan\n";
        // fileBlocked puts a folder where setting.ini should be. The login then works, but the
        // file can not be written.
        QTest::newRow("file can not be written") << "" << true << "The settings could not be saved in ";
    }
    void save()
    {
        QFETCH(QString, password);
        QFETCH(bool, fileBlocked);
        QFETCH(QString, message);
        // The stale content lets the test tell an untouched file from a rewritten one.
        const QByteArray stale = "[database]\r\nserver=stale\r\n";
        writeFile(iniPath(), stale);
        if (fileBlocked) {
            QFile::remove(iniPath());
            QDir().mkdir(iniPath());
        }
        click(m_form->BitSetting);
        m_form->EdPassword->clear();
        QTest::keyClicks(m_form->EdPassword, password.isEmpty() ? testServer().password : password);
        click(m_form->BitSetting);
        // Each save attempt shows exactly one message, whatever the outcome.
        QCOMPARE(recorder().texts().size(), 1);
        QVERIFY2(recorder().lastText().startsWith(message), qPrintable(recorder().lastText()));
        // In all three rows the program's own connection stays on the fresh database.
        QCOMPARE(currentDatabase(), m_db->name());
        const bool saved = message == MsgSaved;
        // After a failure the window stays in edit mode, so the user can correct the values and
        // save again.
        QCOMPARE(m_form->BitSetting->text(), saved ? QStringLiteral("Setting") : QStringLiteral("Simpan"));
        // With a folder at that path there is no file to read back.
        if (fileBlocked)
            return;
        if (!saved) {
            QCOMPARE(readAll(iniPath()), stale);
            return;
        }
        QCOMPARE(readAll(iniPath()), savedSettings());
        // The 0x7077 mask as in ownerOnly: the file must be exactly 0x6000, read and write for the
        // owner only.
        QCOMPARE(QFileInfo(iniPath()).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!readAll(iniPath()).contains(testServer().password.toLatin1()));
    }

    // Logged out, anyone may open this window: the saved password goes to
    // no other server, port or user. Changing one of them empties the
    // password; Test and Save then log in without one until it is typed.
    void savedPasswordStaysWithItsAccount_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rightPassword");
        // To the program another server, though the same one answers.
        QTest::newRow("server") << "server" << "127.1" << kSecondPassword;
        // kasir has the same password as kandira_test on the second server, so only the changed
        // user name triggers the emptying.
        QTest::newRow("user") << "user" << "kasir" << kSecondPassword;
        // The test server's port, where kandira_test's password is the test server's one.
        QTest::newRow("port") << "port" << QString::number(testServer().port) << testServer().password;
    }
    void savedPasswordStaysWithItsAccount()
    {
        QFETCH(QString, changed);
        QFETCH(QString, value);
        QFETCH(QString, rightPassword);
        // The window starts from a file for the second server, so the password field holds
        // kSecondPassword as loaded from setting.ini.
        restartWith(secondServer(), QStringLiteral("kt_second"));
        const QByteArray saved = readAll(iniPath());
        QCOMPARE(m_form->EdPassword->text(), kSecondPassword);
        click(m_form->BitSetting);
        QLineEdit *input = changed == QLatin1String("server") ? m_form->EdServer
            : changed == QLatin1String("user")                ? m_form->EdUsername
                                                              : m_form->EdPort;
        retype(input, value);
        QCOMPARE(m_form->EdPassword->text(), QString());

        // Both Test and Save are tried with the emptied password. Each one shows one refusal, and
        // the server's text must say that no password was sent.
        click(m_form->BitTest);
        click(m_form->BitSetting);
        const QStringList refused = recorder().texts();
        QCOMPARE(refused.size(), 2);
        for (const QString &text : refused) {
            QVERIFY2(text.startsWith(QStringLiteral("Terjadi kesalahan\n")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("(using password: NO)")), qPrintable(text));
        }
        // The refused save leaves the file as it was and the program's connection on kt_second.
        QCOMPARE(readAll(iniPath()), saved);
        QCOMPARE(currentDatabase(), QStringLiteral("kt_second"));

        recorder().clear();
        // Once the password is typed by hand it is used: kSecondPassword in the server and user
        // rows, the test server's password in the port row.
        typeText(m_form->EdPassword, rightPassword);
        click(m_form->BitTest);
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Database terkoneksi")});
    }

    // The password typed here stays when the server is changed after it.
    void typedPasswordStays()
    {
        // The password is typed before the port is changed to the second server's. Unlike a loaded
        // password, a typed one must survive that change for Test to connect as kandira_test
        // there.
        click(m_form->BitSetting);
        retype(m_form->EdPassword, kSecondPassword);
        retype(m_form->EdPort, QString::number(m_second->port()));
        QCOMPARE(m_form->EdPassword->text(), kSecondPassword);
        click(m_form->BitTest);
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Database terkoneksi")});
    }

    // setting.ini keeps 8-bit text, the password complemented: what it
    // could not give back as typed is refused before anything is tried or
    // written. A Latin-1 password is kept and serves the next start.
    void settingsTheFileCanNotKeep_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // An empty refusal means the row is expected to be saved.
        QTest::addColumn<QString>("refusal"); // "" saved
        const QString tail = QStringLiteral(" holds characters that setting.ini can not keep; nothing was saved.");
        QTest::newRow("Latin-1 password") << "127.0.0.1" << "roti" << "Crème brûlée" << "";
        QTest::newRow("server outside Latin-1") << "сервер" << "kasir" << kSecondPassword << "Server" + tail;
        QTest::newRow("user outside Latin-1") << "127.0.0.1" << "кассир" << kSecondPassword << "Username" + tail;
        QTest::newRow("password outside Latin-1") << "127.0.0.1" << "ibu" << "Пароль" << "Password" + tail;
        // Stored complemented, 'ß' is a blank the file drops at either end,
        // 'õ' a line break.
        QTest::newRow("password ending in ß") << "127.0.0.1" << "kue" << "Rotiß" << "Password" + tail;
        QTest::newRow("password holding õ") << "127.0.0.1" << "tart" << "Rotõ1" << "Password" + tail;
    }
    void settingsTheFileCanNotKeep()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        const QByteArray before = readAll(iniPath());
        click(m_form->BitSetting);
        // Every row points at the second server's port and kt_second, so only the field named in
        // the row decides between saving and refusal.
        retype(m_form->EdServer, server);
        retype(m_form->EdPort, QString::number(m_second->port()));
        retype(m_form->EdUsername, user);
        retype(m_form->EdPassword, password);
        m_form->EdDatabase->setEditText(QStringLiteral("kt_second"));
        click(m_form->BitSetting);
        // A refused row shows exactly one message, leaves the file byte for byte as it was, keeps
        // the window in edit mode and does not move the connection.
        if (!refusal.isEmpty()) {
            QCOMPARE(recorder().texts(), QStringList{refusal});
            QCOMPARE(readAll(iniPath()), before);
            QCOMPARE(m_form->BitSetting->text(), QStringLiteral("Simpan"));
            QCOMPARE(currentDatabase(), m_db->name());
            return;
        }
        QCOMPARE(recorder().texts(), QStringList{MsgSaved});
        // The password is stored only in its InvertChars form.
        QVERIFY(readAll(iniPath()).contains("password=" + InvertChars(password).toLatin1() + "\r\n"));
        delete m_form;
        m_form = nullptr;
        delete DM;
        // A new TDM reads the file back. Its password must equal the typed one, showing that the
        // Latin-1 password survives the round trip.
        DM = new TDM(nullptr, m_folder->path());
        QVERIFY(DM->cnDB.isOpen());
        QCOMPARE(DM->password, password);
        QCOMPARE(currentDatabase(), QStringLiteral("kt_second"));
    }

    void testButton_data()
    {
        QTest::addColumn<int>("portOffset");
        QTest::addColumn<QString>("message");
        QTest::newRow("server there") << 0 << "Database terkoneksi";
        // An offset of 1 points at the port after the test server's, where this test expects no
        // server to answer.
        QTest::newRow("nothing on that port") << 1 << "Terjadi kesalahan\n";
    }
    void testButton()
    {
        QFETCH(int, portOffset);
        QFETCH(QString, message);
        click(m_form->BitSetting);
        m_form->EdPort->setText(QString::number(testServer().port + portOffset));
        // Emptied so that the check below sees whether Test filled the list again.
        m_form->EdDatabase->clear();
        click(m_form->BitTest);
        QVERIFY2(recorder().lastText().startsWith(message), qPrintable(recorder().lastText()));
        // The database list is refilled only when Test reached a server.
        QCOMPARE(m_form->EdDatabase->findText(m_db->name()) >= 0, portOffset == 0);
        QCOMPARE(currentDatabase(), m_db->name()); // the program's connection was not touched
    }

    // A path with blanks, quotes and '$' backs up and restores to an equal
    // database; no tool ever sees the password on its command line.
    void backupAndRestoreRoundTrip()
    {
        // Blanks, quotes and $ in the folder and file names would split or expand if the path
        // passed through a shell unquoted.
        const QString folder = m_folder->filePath(QStringLiteral("my backups 'x' \"y\" $HOME"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QStringLiteral("db $1 'a' \"b\".sql"));
        // The doubled quotes inside the SQL literal store Jl. Mawar '7', so the dump and the
        // restore must also carry quotes in data.
        exec(QStringLiteral("insert into perusahaan (nama, alamat) values ('Toko Roti', 'Jl. Mawar ''7''')"));
        const QString before = snapshot();

        const QByteArray password = testServer().password.toLatin1();
        QStringList cmdlines;
        QStringList optionFiles;
        bool busyWhileRunning = true;
        // Called with the pid of each tool process the form starts, while it runs. The hook checks
        // three things. The password is in neither the command line nor the environment. The tool
        // gets a --defaults-extra-file that only its owner can read. The form is busy, with both
        // buttons disabled, and refuses to close.
        m_form->onToolStarted = [&](qint64 pid) {
            const QByteArray cmd = cmdlineOf(pid);
            cmdlines << QString::fromLocal8Bit(cmd);
            // A tool on a small database may already have ended (its /proc
            // entry is empty then); the others are still checked below.
            if (cmd.isEmpty())
                return;
            // A QVERIFY inside the lambda returns from the lambda only, but the failure is still
            // recorded for the test.
            QVERIFY(!cmd.contains(password));
            QVERIFY(!readAll(QStringLiteral("/proc/%1/environ").arg(pid)).contains(password));
            // \S+ ends at the first blank, so the path is captured whole only when the option file
            // lies in a path without blanks.
            const QRegularExpression opt(QStringLiteral("--defaults-extra-file=(\\S+)"));
            const auto m = opt.match(QString::fromLocal8Bit(cmd));
            QVERIFY(m.hasMatch());
            optionFiles << m.captured(1);
            QCOMPARE(QFileInfo(m.captured(1)).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // Combined with &&, so a single false result at any tool start keeps the result false.
            busyWhileRunning = busyWhileRunning && m_form->isBusy() && !m_form->BitBackup->isEnabled()
                && !m_form->BitRestore->isEnabled() && !m_form->close();
        };

        QCOMPARE(backup(file), QStringList{QStringLiteral("Backup Database finished...!!\rSaving to ") + file});
        QVERIFY(readAll(file).contains("Toko Roti"));

        // Changes after the backup: rows, a table, a routine.
        exec(QStringLiteral("delete from perusahaan"));
        exec(QStringLiteral("insert into jabatan (jabatan) values ('Tukang Roti')"));
        // Drops any one procedure; the schema is expected to hold at least one.
        const QString routine = scalar(QStringLiteral("select routine_name from information_schema.routines where routine_schema=database() and routine_type='PROCEDURE' limit 1")).toString();
        exec(QStringLiteral("drop procedure `%1`").arg(routine));
        QVERIFY(snapshot() != before);

        // A successful restore shows two messages. The first names, in quotes, the database the
        // file belongs to; the second reports the finish.
        const QStringList shown = restore(file);
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].contains(QStringLiteral("\"%1\"").arg(m_db->name())), qPrintable(shown[0]));
        QCOMPARE(shown[1], QStringLiteral("Restore Data finished...!!\rLoading from ") + file);
        // The restore's progress is the part of the file fed to the client.
        QCOMPARE(m_form->pbProgress->value(), m_form->pbProgress->maximum());
        QVERIFY2(m_form->lblProgress->text().contains(QStringLiteral(" of ")), qPrintable(m_form->lblProgress->text()));
        QCOMPARE(currentDatabase(), m_db->name());
        QCOMPARE(snapshot(), before);

        // Three tools run: the backup, the safety backup taken before restoring, and the client
        // that loads the file.
        QCOMPARE(cmdlines.size(), 3); // backup, safety backup, restore
        // count(QString()) counts the tools that had ended before the hook could read them. At
        // least one must have been seen running, or the checks in the hook never ran.
        QVERIFY(cmdlines.count(QString()) < cmdlines.size()); // at least one tool was caught running
        QVERIFY(busyWhileRunning);
        // Each option file must be gone once its tool has finished.
        for (const QString &f : std::as_const(optionFiles))
            QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
        QVERIFY(!m_form->Memo2->toPlainText().contains(testServer().password));
        QVERIFY(m_form->Memo2->toPlainText().startsWith(QStringLiteral("Safety backup of ")));
        const QStringList safety = QDir(m_form->safetyFolder()).entryList(QDir::Files);
        QCOMPARE(safety.size(), 1);
        // The safety backup is taken from the state just before the restore, so it still holds the
        // row added after the first backup.
        QVERIFY(readAll(QDir(m_form->safetyFolder()).filePath(safety.first())).contains("Tukang Roti"));
        QVERIFY(!m_form->isBusy());
        QVERIFY(m_form->BitBackup->isEnabled());
    }

    // A backup holds all business data and the operators' password digests:
    // the files written and the folder of the safety copies are the owner's
    // alone, also where an older backup was open to everybody.
    void backupsAreTheOwnersOnly()
    {
        // Umask 022 is in force until this test returns.
        UsualUmask usual;
        const QString fresh = m_folder->filePath(QStringLiteral("fresh.sql"));
        QCOMPARE(backup(fresh), QStringList{QStringLiteral("Backup Database finished...!!\rSaving to ") + fresh});
        QVERIFY(ownerOnly(fresh));

        const QString older = m_folder->filePath(QStringLiteral("older.sql"));
        writeFile(older, "older backup");
        // The older file is left readable by group and others (rw-r--r--), and writing a backup
        // over it must narrow its rights to the owner.
        QVERIFY(QFile::setPermissions(older, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther));
        QCOMPARE(backup(older), QStringList{QStringLiteral("Backup Database finished...!!\rSaving to ") + older});
        QVERIFY(ownerOnly(older));

        // The restore creates the safety folder and one copy in it. The folder must be rwx for the
        // owner only, and the copy rw for the owner only.
        QCOMPARE(restore(fresh).size(), 2);
        QVERIFY(ownerOnly(m_form->safetyFolder()));
        const QStringList safety = QDir(m_form->safetyFolder()).entryList(QDir::Files);
        QCOMPARE(safety.size(), 1);
        QVERIFY(ownerOnly(QDir(m_form->safetyFolder()).filePath(safety.first())));
    }

    // A backup that fails keeps the older file and says so.
    void failingBackupKeepsOlderFile_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("reason");
        // Besides the exit code, this row writes an error to stderr, which must show up in Memo2.
        QTest::newRow("exit code") << QByteArray("echo '-- partial'; echo 'Got error: 1045' >&2; exit 2")
                                   << "the tool ended with exit code 2";
        // The exit code is 0, but the output lacks the "-- Dump completed" line that the fake tool
        // in toolGetsTheAccountAsTyped prints, so the result still counts as a failure.
        QTest::newRow("incomplete dump") << QByteArray("echo '-- partial'; exit 0") << "the dump is incomplete";
        // kill -9 $$ kills the script's own shell, so the tool ends by a signal.
        QTest::newRow("killed") << QByteArray("echo '-- partial'; kill -9 $$") << "the tool stopped abnormally";
        // An empty script means no tool file is written, so the path names nothing.
        QTest::newRow("tool missing") << QByteArray() << "File ";
    }
    void failingBackupKeepsOlderFile()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, reason);
        // The blank in the name checks that the tool path is passed as one argument.
        const QString tool = m_folder->filePath(QStringLiteral("fake dump"));
        if (!script.isEmpty())
            writeFile(tool, "#!/bin/sh\n" + script + "\n", true);
        m_form->edLokasiMysqlDump->setText(tool);
        const QString folder = m_folder->filePath(QStringLiteral("out"));
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(QStringLiteral("kandira.sql"));
        writeFile(file, "older backup");
        const QStringList shown = backup(file);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(QStringLiteral("Backup Database failed...!!\r") + reason), qPrintable(shown[0]));
        QCOMPARE(readAll(file), QByteArray("older backup"));
        // Hidden files are listed too, so no temporary or partial file may be left next to the
        // kept backup.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kandira.sql")});
        if (script.contains("1045"))
            QVERIFY(m_form->Memo2->toPlainText().contains(QStringLiteral("Got error: 1045")));
    }

    // The tool's client settings hold the account as typed: a password with
    // "%1" in it is not taken for a placeholder of the port.
    void toolGetsTheAccountAsTyped()
    {
        const QString tool = m_folder->filePath(QStringLiteral("fake dump"));
        // Dumps its own client settings, then says it completed.
        writeFile(tool, "#!/bin/sh\ncat \"${1#--defaults-extra-file=}\"\necho '-- Dump completed'\n", true);
        // Each field holds a %N marker. If the settings text were built by chained QString::arg
        // calls, "rahasia%1" would turn into "rahasia3307".
        const ServerLogin s{QStringLiteral("db%2.toko"), 3307, QStringLiteral("kasir%3"),
                                   QStringLiteral("rahasia%1"), m_db->name()};
        const QString target = m_folder->filePath(QStringLiteral("settings.sql"));
        QVERIFY(BackupDatabase(tool, s, target, ToolObserver()).ok);
        const QByteArray written = readAll(target);
        // Values are quoted, the port is bare, and the keys come in this order.
        QVERIFY2(written.startsWith("[client]\nuser=\"kasir%3\"\npassword=\"rahasia%1\"\nhost=\"db%2.toko\"\n"
                                    "port=3307\n"),
                 written.constData());
    }

    void restoreRefusals_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QString>("message");
        // The file's CREATE DATABASE and USE name `other`, so it must be refused for the test
        // database.
        QTest::newRow("another database") << QByteArray("CREATE DATABASE /*!32312 IF NOT EXISTS*/ `other` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\nUSE `other`;\nDROP TABLE IF EXISTS `jabatan`;\n")
                                          << "is a backup of the database \"other\"; it can not be restored into";
        // An empty dump means no file is written, so the path does not exist.
        QTest::newRow("unknown file") << QByteArray() << "can not be read";
    }
    void restoreRefusals()
    {
        QFETCH(QByteArray, dump);
        QFETCH(QString, message);
        const QString file = m_folder->filePath(QStringLiteral("other.sql"));
        if (!dump.isEmpty())
            writeFile(file, dump);
        const QString before = snapshot();
        const QStringList shown = restore(file);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(message), qPrintable(shown[0]));
        // Nothing changed and no safety folder exists, so the refusal came before the safety
        // backup.
        QCOMPARE(snapshot(), before);
        QVERIFY(!QFileInfo::exists(m_form->safetyFolder()));
    }

    void restoreFailureNamesTheSafetyBackup()
    {
        const QString file = m_folder->filePath(QStringLiteral("broken.sql"));
        // The first statement is valid and the second is a syntax error, so the client exits with
        // code 1 and logs ERROR 1064.
        writeFile(file, "insert into jabatan (jabatan) values ('Kasir');\nthis is no statement;\n");
        const QStringList shown = restore(file);
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].startsWith(QStringLiteral("Restore Data failed...!!\rthe tool ended with exit code 1")), qPrintable(shown[1]));
        const QStringList safety = QDir(m_form->safetyFolder()).entryList(QDir::Files);
        QCOMPARE(safety.size(), 1);
        // The failure message ends with the full path of the safety copy, so the user can find it.
        QVERIFY(shown[1].endsWith(QDir(m_form->safetyFolder()).filePath(safety.first())));
        QVERIFY(m_form->Memo2->toPlainText().contains(QStringLiteral("ERROR 1064")));
        QCOMPARE(currentDatabase(), m_db->name());
    }

    void backupNeedsSuperAdmin_data()
    {
        QTest::addColumn<QString>("who");
        QTest::newRow("logged out") << "nobody";
        QTest::newRow("not super admin") << "operator";
        QTest::newRow("inactive super admin") << "inactive";
    }
    void backupNeedsSuperAdmin()
    {
        QFETCH(QString, who);
        // Either the user is logged out, or every user row loses its super-admin or active flag;
        // the admin from init is the only row.
        if (who == QLatin1String("nobody"))
            CurrentUser = TUser();
        else
            exec(QStringLiteral("update `user` set %1=0").arg(who == QLatin1String("operator") ? "superadmin" : "aktif"));
        const QString file = m_folder->filePath(QStringLiteral("b.sql"));
        const QString message = QStringLiteral("Backup and restore need a logged-in super admin.");
        QCOMPARE(backup(file), QStringList{message});
        // A refused backup creates no file.
        QVERIFY(!QFileInfo::exists(file));
        // The file exists, so the refusal of the restore is not about reading it.
        writeFile(file, "select 1;\n");
        QCOMPARE(restore(file), QStringList{message});
    }

    // Without setting.ini, start-up opens this window; saving there writes
    // the file and connects the program.
    void startsHereWithoutSettings()
    {
        // The same teardown as in restartWith, but setting.ini is removed instead of rewritten.
        delete m_form;
        m_form = nullptr;
        delete DM;
        QFile::remove(iniPath());
        // The hook makes a TDM without settings open this window through ShowSetDB. It is cleared
        // right after construction, so later TDMs in other tests do not open the window.
        TDM::showDatabaseSettings = [] { ShowSetDB(); };
        bool opened = false;
        // Runs when the modal window appears: it must be a TfrmSetDB, and it saves the test
        // server's settings in it.
        onNextModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmSetDB *>(w);
            QVERIFY(f);
            opened = true;
            saveTestServerSettings(f, m_db->name());
        });
        DM = new TDM(nullptr, m_folder->path());
        TDM::showDatabaseSettings = nullptr;
        QVERIFY(opened);
        // Both messages appear, the missing file first and the save second, and no others.
        QCOMPARE(recorder().texts(), QStringList({QStringLiteral("File Setting did not exist."), MsgSaved}));
        QVERIFY(DM->cnDB.isOpen());
        QCOMPARE(currentDatabase(), m_db->name());
        QCOMPARE(readAll(iniPath()), savedSettings());
        QCOMPARE(QFileInfo(iniPath()).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The hidden window is looked up by object name and assigned to m_form, so cleanup deletes
        // it.
        m_form = findForm<TfrmSetDB>(QStringLiteral("frmSetDB"));
        QVERIFY(m_form && !m_form->isVisible()); // hidden, kept for the next opening
    }
};

KANDIRA_TEST_MAIN(TestSetDB)
#include "tst_setdb.moc"

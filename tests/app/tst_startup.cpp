// Start-up of the data module: reading setting.ini, connecting, the server
// clock, and what the user sees when any of that goes wrong.

#include "DMUnit.h"
#include "FormatSettings.h"
#include "GlobalUnit.h"
#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Kandira;
using namespace Kandira::Test;

// No test finds a data module already built. Each one writes its own setting.ini into a fresh
// folder and builds DM itself, so what a test sees at start-up depends only on what it wrote.
class TestStartup : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    // The folder is created in init and deleted in cleanup, which also removes the setting.ini
    // inside it.
    QTemporaryDir *m_folder = nullptr;

    // setting.ini as the Windows program writes it: 8-bit bytes, CRLF.
    void writeSettings(const QByteArray &body)
    {
        // The file is opened without text mode, so the bytes go in exactly as given and the CRLF
        // line ends and Latin-1 characters reach the file unchanged.
        QFile f(m_folder->filePath(TDM::settingsFileName()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(body);
    }
    void writeGoodSettings()
    {
        const ServerSettings s = testServer();
        // The password is written through InvertChars. connectsAndReadsServerClock then expects
        // DM->password to give back the plain password, so the data module undoes the inversion
        // when it reads the file.
        writeSettings("[database]\r\nserver=" + s.host.toLatin1() + "\r\nusername=" + s.user.toLatin1()
                      + "\r\npassword=" + InvertChars(s.password).toLatin1() + "\r\ndatabasename="
                      + m_db->name().toLatin1() + "\r\nport=" + QByteArray::number(s.port) + "\r\n");
    }
    // Built without TDM::Connect::Later, the module connects inside its constructor. The message
    // or the open connection can therefore be checked right after this call.
    void startDataModule() { DM = new TDM(nullptr, m_folder->path()); }

    // The warning of ConnectDB with the client's error number, and no clock read.
    void verifyConnectFailure()
    {
        // Exactly one warning is expected. Its text must start with the header line and end with
        // "Error Code : " followed by digits, with nothing after them.
        QCOMPARE(recorder().shown().size(), 1);
        QCOMPARE(recorder().shown().first().icon, MsgIcon::Warning);
        const QString text = recorder().lastText();
        QVERIFY2(text.startsWith(QLatin1String("Terjadi kesalahan\n")), qPrintable(text));
        QVERIFY2(QRegularExpression(QStringLiteral("\nError Code : \\d+$")).match(text).hasMatch(), qPrintable(text));
        QVERIFY(!DM->cnDB.isOpen());
        // The clock timer stays stopped and both clock globals stay at zeroDateTime, so a failed
        // connection leaves the server clock unread.
        QVERIFY(!DM->tmrWaktu.isActive());
        QCOMPARE(ServerDate, zeroDateTime());
        QCOMPARE(ServerTime, zeroDateTime());
    }

private slots:
    void initTestCase() { m_db = new FreshDatabase; }
    void cleanupTestCase() { delete m_db; }
    void init()
    {
        // A connection left in use or a driver complaint shows up as a warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        recorder().clear();
        // The clock globals outlive each test's data module. They are reset here so that a value
        // left by an earlier connected test cannot pass the zero checks.
        ServerDate = ServerTime = zeroDateTime();
        m_folder = new QTemporaryDir;
    }
    void cleanup()
    {
        delete DM;
        // DM must read as null once deleted. This lets the next test build a new module and lets a
        // failed test's module be removed without leaving a dangling global.
        QVERIFY(!DM);
        delete m_folder;
    }

    void missingSettingsFile()
    {
        startDataModule();
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("File Setting did not exist.")});
        QCOMPARE(recorder().shown().first().icon, MsgIcon::Warning);
        QVERIFY(!DM->cnDB.isOpen());
        QCOMPARE(ServerDate, zeroDateTime());
        QCOMPARE(ServerTime, zeroDateTime());
        // The zero date-time used for an unread clock falls on 1899-12-30.
        QCOMPARE(ServerDate.date(), QDate(1899, 12, 30));
    }

    void emptyDatabaseSection()
    {
        // The section is there but holds no keys. Every string then reads empty and the port falls
        // back to 3306.
        writeSettings("[database]\r\n\r\n");
        startDataModule();
        QCOMPARE(DM->server, QString());
        QCOMPARE(DM->username, QString());
        QCOMPARE(DM->password, QString());
        QCOMPARE(DM->databasename, QString());
        QCOMPARE(DM->port, 3306);
        verifyConnectFailure();
    }

    // Nothing listens on the port; the settings are still read as written.
    void unreachableServer_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QStringLiteral("rahasia123");
        // Complemented, 'z' and '_' become U+0085 and U+00A0.
        QTest::newRow("ends in z") << QStringLiteral("keju_z");
        QTest::newRow("starts with _") << QStringLiteral("_donat");
        QTest::newRow("empty") << QString();
    }
    void unreachableServer()
    {
        QFETCH(QString, password);
        const int closedPort = 1; // tcpmux: nothing listens there
        // The spaces around the equals sign after server must be trimmed on read, because
        // DM->server is compared with the bare address.
        writeSettings("[database]\r\nserver = 127.0.0.1\r\nusername=kasir\r\npassword=" + InvertChars(password).toLatin1()
                      + "\r\ndatabasename=" + m_db->name().toLatin1() + "\r\nport=" + QByteArray::number(closedPort) + "\r\n");
        startDataModule();
        QCOMPARE(DM->server, QStringLiteral("127.0.0.1"));
        QCOMPARE(DM->username, QStringLiteral("kasir"));
        // Every row, the empty password included, must read back exactly as typed once the
        // inversion in the file is undone.
        QCOMPARE(DM->password, password);
        QCOMPARE(DM->databasename, m_db->name());
        QCOMPARE(DM->port, closedPort);
        verifyConnectFailure();
    }

    // The program builds its data module without reaching the database and
    // connects once its main window is on the screen.
    void connectsOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("with setting.ini") << true << QStringList();
        QTest::newRow("without setting.ini") << false << QStringList{QStringLiteral("File Setting did not exist.")};
    }
    void connectsOnlyWhenAsked()
    {
        QFETCH(bool, settings);
        QFETCH(QStringList, messages);
        if (settings)
            writeGoodSettings();
        // Connect::Later builds the module without touching the database. No message is shown, the
        // connection stays closed and no named SQL connection is registered yet.
        DM = new TDM(nullptr, m_folder->path(), TDM::Connect::Later);
        QCOMPARE(recorder().texts(), QStringList());
        QVERIFY(!DM->cnDB.isOpen());
        QVERIFY(!QSqlDatabase::contains(TDM::connectionName())); // nor the driver loaded
        QVERIFY(!DM->connectionTried());
        QCOMPARE(ServerDate, zeroDateTime());

        // connectToDatabase does the deferred work. With setting.ini present it opens the
        // connection, starts tmrWaktu and reads the clock. Without the file it shows the
        // missing-file warning and stays closed.
        DM->connectToDatabase();
        QVERIFY(DM->connectionTried());
        QCOMPARE(recorder().texts(), messages);
        QCOMPARE(DM->cnDB.isOpen(), settings);
        QCOMPARE(DM->tmrWaktu.isActive(), settings);
        QCOMPARE(ServerDate != zeroDateTime(), settings);
    }

    void connectsAndReadsServerClock()
    {
        writeGoodSettings();
        startDataModule();
        QCOMPARE(recorder().texts(), QStringList());
        QCOMPARE(DM->password, testServer().password);
        QVERIFY(DM->cnDB.isOpen());
        QVERIFY(DM->tmrWaktu.isActive());
        QCOMPARE(sharedConnection().connectionName(), TDM::connectionName());
        // ServerDate holds the server's date at midnight. ServerTime holds only a time, placed on
        // the zero date, so the two values are read separately.
        QCOMPARE(ServerDate, QDateTime(scalar(QStringLiteral("select current_date")).toDate(), QTime(0, 0)));
        QCOMPARE(ServerTime.date(), zeroDateTime().date());
        QVERIFY(ServerTime.time().isValid());

        // The shared scratch query takes ^ parameters.
        DM->qry1.close();
        // In a fresh database the prefix JL belongs to the key penjualan. Getting that key back
        // shows the ^prefix parameter was bound.
        DM->qry1.setSql(QStringLiteral("select kunci from nomor_dokumen where prefix = ^prefix"));
        DM->qry1.setParam(QStringLiteral("prefix"), QStringLiteral("JL"));
        DM->qry1.open();
        QCOMPARE(DM->qry1.text(QStringLiteral("kunci")), QStringLiteral("penjualan"));

        DM->zsp.setStoredProcName(QStringLiteral("sp_kode"));
        DM->zsp.closeProc();
        DM->zsp.setParamValue(0, QStringLiteral("pemasukan"));
        DM->zsp.execProc();
        // Parameter 0 takes the document kind and parameter 1 returns its next number. In a fresh
        // database the first pemasukan number is KM0000001.
        QCOMPARE(DM->zsp.paramValue(1).toString(), QStringLiteral("KM0000001"));
    }

    void recreatedInTheSameProcess()
    {
        writeGoodSettings();
        // Round 0 deletes its module itself, and cleanup removes round 1's. The second build must
        // reopen the same named connection cleanly, because init fails the test on any warning.
        for (int round = 0; round < 2; ++round) {
            startDataModule();
            QVERIFY(DM->cnDB.isOpen());
            QCOMPARE(scalar(QStringLiteral("select database()")).toString(), m_db->name());
            if (round == 0)
                delete DM;
        }
        QCOMPARE(recorder().texts(), QStringList());
    }
};

KANDIRA_TEST_MAIN(TestStartup)
#include "tst_startup.moc"

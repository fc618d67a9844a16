// A lost server connection: the session is killed from a second connection
// (the server answers the next statement with "Lost connection" / "Server has
// gone away"), or a private server is stopped and started again.

#include "DbSession.h"
#include "DbTransaction.h"
#include "GlobalUnit.h"
#include "SqlBatch.h"
#include "StoredProc.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Ends the shared connection's session on the server, as a server restart
// or a network drop does.
void killSharedSession()
{
    // connection_id() names the session the shared connection holds right now; since a restore
    // gives a new session, it is read afresh on every call.
    const qint64 id = scalar(QStringLiteral("select connection_id()")).toLongLong();
    // The kill goes out on the separate "killer" connection, so the shared connection learns of
    // the loss only from its next statement, as it would after a real drop.
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("killer")));
    QVERIFY2(q.exec(QStringLiteral("kill connection %1").arg(id)), qPrintable(q.lastError().text()));
}

// The argument follows "from " as it stands, so it may carry a where clause, as in count("probe
// where teks = 'first'").
int count(const QString &table) { return scalar(QStringLiteral("select count(*) from ") + table).toInt(); }

} // namespace

// Every slot shares one fresh database made in initTestCase; init reconnects the shared connection
// and empties probe first, because tests leave it on a killed session, on a chosen server list or
// on the private server.
class TestReconnect : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;

private slots:
    void initTestCase()
    {
        setReconnectWaits({0, 50, 100});
        m_db = new FreshDatabase;
        connectShared(m_db->name());
        // The "killer" connection is a second session on the same database, used only to end the
        // shared session and never killed itself.
        openExtraConnection(QStringLiteral("killer"), m_db->name());
        // The auto_increment id lets rows be inserted with teks alone; the tests count and match
        // rows by teks.
        exec(QStringLiteral("create table probe (id int auto_increment primary key, teks varchar(200))"));
    }
    void cleanupTestCase()
    {
        sharedConnection().close();
        QSqlDatabase::database(QStringLiteral("killer")).close();
        delete m_db;
    }
    void init()
    {
        connectShared(m_db->name());
        // Emptying probe and clearing the recorder lets each test compare row counts from zero and
        // the whole list of messages it caused.
        exec(QStringLiteral("delete from probe"));
        recorder().clear();
    }

    void readIsSentAgainOnANewSessionWithTheSameModes()
    {
        // In SQL this is 'a\b'; with NO_BACKSLASH_ESCAPES the server stores a, backslash, b, which
        // is what the comparison after the kill expects.
        exec(QStringLiteral("insert into probe (teks) values ('a\\b')"));
        const qint64 before = scalar(QStringLiteral("select connection_id()")).toLongLong();
        QSignalSpy restored(&sessionEvents(), &SessionEvents::sessionRestored);
        killSharedSession();

        // This read is the first statement to meet the dead session; being a read, it is sent
        // again on a new session, so connection_id() differs and sql_mode still carries
        // NO_BACKSLASH_ESCAPES.
        auto q = OpenQuery(QStringLiteral("select teks, connection_id() as id, @@SESSION.sql_mode as modes from probe"));
        QCOMPARE(q->text("teks"), QStringLiteral("a\\b"));
        QVERIFY(q->value("id").toLongLong() != before);
        QVERIFY(q->text("modes").contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
        QCOMPARE(recorder().texts(), QStringList{MsgConnectionRestored()});
        QCOMPARE(restored.count(), 1);
        QCOMPARE(restored.first().first().toString(), QStringLiteral("cnDB"));

        // The backslash still goes in as a plain character on the new session.
        ExecSQL(QStringLiteral("insert into probe (teks) values ('c\\')"));
        QCOMPARE(scalar(QStringLiteral("select teks from probe where teks like 'c%'")).toString(), QStringLiteral("c\\"));
    }

    void readBatchIsSentAgain()
    {
        // The kill comes before the batch exists, so its first statement is the one that meets the
        // lost session.
        killSharedSession();
        SqlBatch batch;
        batch << QStringLiteral("select 1 as a") << QStringLiteral("select 2 as b");
        const auto results = batch.exec();
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[1].value(0, QStringLiteral("b")).toInt(), 2);
        QCOMPARE(recorder().texts(), QStringList{MsgConnectionRestored()});
    }

    // Work of a transaction: the server rolled back what ran before the loss,
    // and the runner runs the whole of it again on the new session; the user
    // learns afterwards that the connection was restored.
    void transactionWorkIsRunAgainWhole_data()
    {
        // path picks the statement run right after the kill, probes is the row count expected in
        // probe, and numbers is how far the sp_kode counter must move.
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("probes");
        QTest::addColumn<int>("numbers");
        // Only the second run commits: it inserts 'first' and 'second' and calls sp_kode once, so
        // probe holds 2 rows and the counter moves by 1; with the stored routine row, a second
        // sp_kode call takes the insert's place, giving 1 row and a move of 2.
        QTest::newRow("ExecSQL") << 0 << 2 << 1;
        QTest::newRow("batch") << 1 << 2 << 1;
        QTest::newRow("stored routine") << 2 << 1 << 2;
        QTest::newRow("dataset read under lock") << 3 << 1 << 1;
    }
    void transactionWorkIsRunAgainWhole()
    {
        QFETCH(int, path);
        QFETCH(int, probes);
        QFETCH(int, numbers);
        // The tests expect each committed call of sp_kode for 'penjualan' to raise this number by
        // one, and a rolled-back call to leave it.
        const QString counter = QStringLiteral("select nomor from nomor_dokumen where kunci = 'penjualan'");
        const int numberBefore = scalar(counter).toInt();
        int runs = 0;
        RunInTransaction([&] {
            ++runs;
            ExecSQL(QStringLiteral("insert into probe (teks) values ('first')"));
            ExecSQL(QStringLiteral("call sp_kode('penjualan', @n)"));
            // Only the first run kills the session; the second runs through, which is why runs
            // must end at 2.
            if (runs == 1)
                killSharedSession();
            switch (path) {
            case 0: ExecSQL(QStringLiteral("insert into probe (teks) values ('second')")); break;
            case 1: SqlBatch().add(QStringLiteral("insert into probe (teks) values ('second')"))
                        .add(QStringLiteral("select count(*) from probe")).exec(); break;
            case 2: {
                StoredProc sp;
                sp.setStoredProcName(QStringLiteral("sp_kode"));
                sp.setParamValue(0, QStringLiteral("penjualan"));
                sp.execProc();
                break;
            }
            // for update makes this a locking read, which statementKinds marks as not repeatable,
            // so it may not be resent alone.
            case 3: OpenQuery(QStringLiteral("select * from probe for update")); break;
            }
        });
        QCOMPARE(runs, 2);
        QCOMPARE(recorder().texts(), QStringList{MsgConnectionRestored()});
        QCOMPARE(count(QStringLiteral("probe")), probes);
        QCOMPARE(count(QStringLiteral("probe where teks = 'first'")), 1);
        QCOMPARE(scalar(counter).toInt(), numberBefore + numbers);
        QVERIFY(!DbTransaction::active());
    }

    // A session lost at every attempt: nothing is stored, and the user
    // learns that the data was not saved.
    void transactionWorkLostEveryTimeIsNotSaved()
    {
        const QString counter = QStringLiteral("select nomor from nomor_dokumen where kunci = 'penjualan'");
        const int numberBefore = scalar(counter).toInt();
        int runs = 0;
        // With the second argument 3, the block runs three times, each losing its session, before
        // RunInTransaction gives up with EAbort.
        QVERIFY_THROWS_EXCEPTION(EAbort, RunInTransaction([&] {
            ++runs;
            ExecSQL(QStringLiteral("insert into probe (teks) values ('first')"));
            ExecSQL(QStringLiteral("call sp_kode('penjualan', @n)"));
            killSharedSession();
            ExecSQL(QStringLiteral("insert into probe (teks) values ('second')"));
        }, 3));
        QCOMPARE(runs, 3);
        // One message is shown for the whole call, not one per lost run.
        QCOMPARE(recorder().texts(), QStringList{MsgNotSavedConnectionLost()});
        QCOMPARE(count(QStringLiteral("probe")), 0);
        // All three runs were rolled back, so neither probe nor the counter changed.
        QCOMPARE(scalar(counter).toInt(), numberBefore);

        // Saving again works on the new session.
        RunInTransaction([] { ExecSQL(QStringLiteral("insert into probe (teks) values ('again')")); });
        QCOMPARE(count(QStringLiteral("probe")), 1);
        QVERIFY(!DbTransaction::active());
    }

    // A transaction without the runner can not be run again: the user learns
    // that it was not saved.
    void plainTransactionWorkIsNotSaved()
    {
        // The lambda is called at once so that t leaves scope while EAbort passes through it,
        // before the checks below run.
        QVERIFY_THROWS_EXCEPTION(EAbort, [] {
            DbTransaction t;
            ExecSQL(QStringLiteral("insert into probe (teks) values ('first')"));
            killSharedSession();
            ExecSQL(QStringLiteral("insert into probe (teks) values ('second')"));
            t.commit();
        }());
        QCOMPARE(recorder().texts(), QStringList{MsgNotSavedConnectionLost()});
        QCOMPARE(count(QStringLiteral("probe")), 0);
        QVERIFY(!DbTransaction::active());
    }

    // Several servers in the settings: the first that answers is taken, and
    // a lost session moves on to the next one.
    void serverListConnectsToTheFirstThatAnswers_data()
    {
        // servers is the comma-separated list handed to ConnectDB; expected is the entry
        // currentServer() must report.
        QTest::addColumn<QString>("servers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one server") << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.1");
        // The blank after the comma is not part of the name, since the expected server is matched
        // exactly.
        QTest::newRow("first away") << QStringLiteral("127.0.0.9, 127.0.0.1") << QStringLiteral("127.0.0.1");
        QTest::newRow("first answers") << QStringLiteral("127.0.0.1,127.0.0.9") << QStringLiteral("127.0.0.1");
        // Empty entries from leading, doubled and trailing commas are passed over.
        QTest::newRow("empty entries") << QStringLiteral(",127.0.0.9,,127.0.0.1,") << QStringLiteral("127.0.0.1");
    }
    void serverListConnectsToTheFirstThatAnswers()
    {
        QFETCH(QString, servers);
        QFETCH(QString, expected);
        const ServerSettings s = testServer();
        QSqlDatabase conn = sharedConnection();
        QVERIFY(ConnectDB(conn, servers, s.user, s.password, m_db->name(), s.port));
        QCOMPARE(currentServer(), expected);
        QVERIFY(isServerReady(conn));
        QCOMPARE(scalar(QStringLiteral("select 1")).toInt(), 1);
        QVERIFY(recorder().texts().isEmpty());
    }

    void lostCommitIsReportedAsUncertain()
    {
        {
            DbTransaction t;
            ExecSQL(QStringLiteral("insert into probe (teks) values ('x')"));
            killSharedSession();
            // The session is lost between the insert and the commit, so the commit itself meets
            // the dead session and must end in EAbort.
            QVERIFY_THROWS_EXCEPTION(EAbort, t.commit());
        }
        QCOMPARE(recorder().texts(), QStringList{MsgCommitUncertain()});
        // The server rolled back the open transaction when the session was killed, so the row is
        // absent.
        QCOMPARE(count(QStringLiteral("probe")), 0);
    }

    void writeOutsideTransactionIsNotSentAgain()
    {
        killSharedSession();
        // A write outside a transaction is not resent on the new session, so the user is told its
        // effect is uncertain.
        QVERIFY_THROWS_EXCEPTION(EAbort, ExecSQL(QStringLiteral("insert into probe (teks) values ('once')")));
        QCOMPARE(recorder().texts(), QStringList{MsgWriteUncertain()});
        QCOMPARE(count(QStringLiteral("probe")), 0);
    }

    void otherErrorsAreUntouched()
    {
        // An ordinary SQL error keeps its own exception type and adds no message.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ExecSQL(QStringLiteral("select * from no_such_table")));
        QVERIFY(recorder().texts().isEmpty());
    }

    void statementKinds_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("repeatable");
        QTest::newRow("select") << "select 1" << true;
        QTest::newRow("leading blanks and comment") << "  /* x */\n SELECT a from b" << true;
        QTest::newRow("bracketed") << "(select 1) union (select 2)" << true;
        QTest::newRow("show") << "show tables" << true;
        QTest::newRow("set") << "set @a = 1" << true;
        QTest::newRow("locking read") << "select * from kas where idkas=1 for update" << false;
        QTest::newRow("shared lock") << "select * from kas lock in share mode" << false;
        QTest::newRow("insert") << "insert into probe values (1)" << false;
        QTest::newRow("call") << "call sp_kode('penjualan', @n)" << false;
        QTest::newRow("update") << "update kas set saldo=0" << false;
        QTest::newRow("empty") << "" << false;
    }
    void statementKinds()
    {
        QFETCH(QString, sql);
        QFETCH(bool, repeatable);
        QCOMPARE(isRepeatableStatement(sql), repeatable);
    }

    // A real stop and start of the server: while it is away each action ends
    // with one clear message, and the first action after it is back works.
    void serverAwayThenBack()
    {
        PrivateServer server;
        // The private server gets its own database and user, so the shared connection can be
        // pointed at it.
        server.admin(QStringLiteral("create database kt_private; create user 'k'@'127.0.0.1' identified by 'pw';"
                                    " grant all on kt_private.* to 'k'@'127.0.0.1';"));
        QSqlDatabase conn = sharedConnection();
        QVERIFY(ConnectDB(conn, QStringLiteral("127.0.0.1"), QStringLiteral("k"), QStringLiteral("pw"),
                          QStringLiteral("kt_private"), server.port()));
        QCOMPARE(scalar(QStringLiteral("select 1")).toInt(), 1);

        server.stop();
        // With the server stopped, a read can not be resent anywhere and ends in EAbort with the
        // unreachable message.
        QVERIFY_THROWS_EXCEPTION(EAbort, OpenQuery(QStringLiteral("select 1")));
        QCOMPARE(recorder().texts(), QStringList{MsgServerUnreachable()});
        QVERIFY_THROWS_EXCEPTION(EAbort, RunInTransaction([] { ExecSQL(QStringLiteral("select 1")); }));
        // The recorder is not cleared between the two actions, so it now holds two equal messages,
        // one per action.
        QCOMPARE(recorder().texts(), QStringList(2, MsgServerUnreachable()));
        QVERIFY(!DbTransaction::active());

        server.start();
        // Clearing the recorder after start shows that the reconnect below adds no message at all.
        recorder().clear();
        auto q = OpenQuery(QStringLiteral("select @@SESSION.sql_mode as modes"));
        QVERIFY(q->text("modes").contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
        QVERIFY(recorder().texts().isEmpty());
    }
};

KANDIRA_TEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"

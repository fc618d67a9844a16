// Statement builders, quoting, converters, message texts and the locale.

#include "ColumnBounds.h"
#include "DbTransaction.h"
#include "FormatSettings.h"
#include "GlobalUnit.h"
#include "IniFile.h"
#include "ScriptProcessor.h"
#include "SqlBatch.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Kandira;
using namespace Kandira::Test;

// Qt Test class whose slots share one database created in initTestCase. Tables keep rows from slot
// to slot, so tests that count rows read a "before" count first instead of expecting absolute
// numbers.
class TestGlobalUnit : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    QSqlDatabase m_conn;

private slots:
    void initTestCase()
    {
        // The database object is made first, then the shared connection is opened to it by name.
        // cleanupTestCase undoes these two steps in reverse order.
        m_db = new FreshDatabase;
        m_conn = connectShared(m_db->name());
        // The auto_increment id lets hostileValuesAreStoredByteExact find its own row through
        // last_insert_id(), because rows from other data rows stay in the table.
        exec(QStringLiteral("create table probe (id int auto_increment primary key, teks varchar(200))"));
        // Made before any bounds are asked for: the schema is read once.
        exec(QStringLiteral("create table number_probe (amount decimal(19,4), small decimal(5,2), whole int, "
                            "positive int unsigned, big bigint, tiny tinyint, floating double)"));
    }
    void cleanupTestCase()
    {
        // The connection is closed before the database it points at is deleted.
        m_conn.close();
        delete m_db;
    }
    // Runs before every slot, so recorder().lastText() and texts() only see messages raised by the
    // current test.
    void init() { recorder().clear(); }

    void insertExample()
    {
        // Department 3 is inserted first so that the jabatan row built below has a department to
        // refer to.
        exec(QStringLiteral("insert into departement (iddepartement, namadepartement) values (3, 'Toko')"));
        QString sql;
        InsertRecord(QStringLiteral("jabatan"), {"jabatan", "iddepartement"}, {"Kasir", "3"}, true, sql);
        QCOMPARE(sql, QStringLiteral(" insert into `jabatan` \r\n (`jabatan`,`iddepartement`) \r\n VALUES \r\n ('Kasir','3') "));
    }

    void insertBreaksLineAfterFiftyCharacters()
    {
        QString sql;
        const QString long40 = QString(40, QLatin1Char('a'));
        // 40 + 1 = 41 (not over 50), + 40 = 81: the break comes before the fourth item.
        // The statement text is handed back before it runs (and fails: no such columns).
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
            InsertRecord(QStringLiteral("probe"), {"a", "b", "c", "d"}, {long40, "x", long40, "y"}, false, sql));
        // Both lists break at the same place, before the fourth item, even though the column names
        // are short. The values meet the break the same way: 40 + 1 + 40 = 81 is over 50, so
        // "\r\n" is written before y.
        QCOMPARE(sql, QStringLiteral(" insert into `probe` \r\n (`a`,`b`,`c`,\r\n`d`) \r\n VALUES \r\n (")
                          + long40 + QStringLiteral(",x,") + long40 + QStringLiteral(",\r\ny) "));
    }

    void builderGuardsLeaveTextUnchanged_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("insert: blank table") << 0;
        QTest::newRow("insert: 3 columns, 2 values") << 1;
        QTest::newRow("update: no columns") << 2;
        QTest::newRow("delete: 2 keys, 1 value") << 3;
    }
    // Each row gives a builder input it refuses: a table name of only spaces, three columns with
    // two values, an empty set list, or two keys with one value. Passing needs no exception and
    // the out parameter still holding its earlier text, so a refusal leaves sql untouched rather
    // than cleared.
    void builderGuardsLeaveTextUnchanged()
    {
        QFETCH(int, which);
        QString sql = QStringLiteral("unchanged");
        switch (which) {
        case 0: InsertRecord(QStringLiteral("   "), {"a"}, {"1"}, true, sql); break;
        case 1: InsertRecord(QStringLiteral("probe"), {"a", "b", "c"}, {"1", "2"}, true, sql); break;
        case 2: UpdateRecord(QStringLiteral("probe"), {}, {}, {"id"}, {"1"}, true, sql); break;
        case 3: DeleteRecord(QStringLiteral("probe"), {"a", "b"}, {"1"}, true, sql); break;
        }
        QCOMPARE(sql, QStringLiteral("unchanged"));
    }

    void updateAndDeleteTexts()
    {
        exec(QStringLiteral("insert into probe (id, teks) values (5, 'x')"));
        QString sql;
        UpdateRecord(QStringLiteral("probe"), {"teks"}, {"O'Brien"}, {"id"}, {"5"}, true, sql);
        QCOMPARE(sql, QStringLiteral(" update `probe` set \r\n `teks`='O''Brien'\r\n where `id`='5'"));
        QCOMPARE(scalar(QStringLiteral("select teks from probe where id=5")).toString(), QStringLiteral("O'Brien"));
        DeleteRecord(QStringLiteral("probe"), {"id"}, {"5"}, true, sql);
        QCOMPARE(sql, QStringLiteral(" delete from `probe` \r\n where `id`='5'"));
        // A count of zero shows the delete statement was run, not only returned as text.
        QCOMPARE(scalar(QStringLiteral("select count(*) from probe where id=5")).toInt(), 0);
    }

    void hostileValuesAreStoredByteExact_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << QStringLiteral("O'Brien");
        QTest::newRow("backslash") << QStringLiteral("C:\\new\\table");
        QTest::newRow("escaped quote") << QStringLiteral("a\\'b");
        QTest::newRow("trailing backslash") << QStringLiteral("end\\");
        QTest::newRow("sql fragment") << QStringLiteral("x'); drop table probe; -- ");
        QTest::newRow("double quotes") << QStringLiteral("\"quoted\" \\\" text");
        QTest::newRow("unicode") << QStringLiteral("Roti Manis – ñ 日本 🍞");
        // Lookups below compare with = rather than like, so % and _ here must match only
        // themselves.
        QTest::newRow("percent and underscore") << QStringLiteral("100%_off");
    }
    void hostileValuesAreStoredByteExact()
    {
        QFETCH(QString, value);
        QString sql;
        InsertRecord(QStringLiteral("probe"), {"teks"}, {value}, true, sql);
        // The id is read straight after the insert on the same connection. Each later check goes
        // through this id, because earlier data rows left their own rows in probe.
        const QVariant id = scalar(QStringLiteral("select last_insert_id()"));
        QCOMPARE(scalar(QStringLiteral("select teks from probe where id=") + QuotedStr(id.toString())).toString(), value);
        // Found again by the same literal, and the table is still there.
        QCOMPARE(scalar(QStringLiteral("select count(*) from probe where teks=") + QuotedStr(value)).toInt(), 1);
        // The update is keyed on teks itself, so the value must also survive as a where literal.
        // For "end\" the new text is "end\end\", which puts a backslash in the middle of the
        // value.
        UpdateRecord(QStringLiteral("probe"), {"teks"}, {value + value}, {"teks"}, {value}, true, sql);
        QCOMPARE(scalar(QStringLiteral("select teks from probe where id=") + QuotedStr(id.toString())).toString(), value + value);
        // The row is deleted by id so the next data row starts from a table that does not hold
        // this value.
        DeleteRecord(QStringLiteral("probe"), {"id"}, {id.toString()}, true, sql);
        QCOMPARE(scalar(QStringLiteral("select count(*) from probe where id=") + QuotedStr(id.toString())).toInt(), 0);
    }

    // What a number column holds, read from the schema, agrees with the
    // server: a value outside is one the server refuses as out of range
    // (1264). No column is taken to hold more than 15 digits, which a
    // double carries exactly, so a BIGINT is bounded below its own limit.
    void columnBoundsAgreeWithTheServer_data()
    {
        // holds is ColumnBounds' own verdict; serverRefuses is whether the real insert is turned
        // down.
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("holds");
        QTest::addColumn<bool>("serverRefuses");
        QTest::newRow("decimal(19,4), 15 digits") << "amount" << 999999999999999.0 << true << false;
        // decimal(19,4) leaves 19 - 4 = 15 digits before the point, so 1e15 (16 digits) is out for
        // both sides.
        QTest::newRow("decimal(19,4), 16 digits") << "amount" << 1e15 << false << true;
        QTest::newRow("decimal(19,4), below zero") << "amount" << -999999999999999.0 << true << false;
        QTest::newRow("decimal(19,4), 23 digits") << "amount" << 99999999999999999999999.0 << false << true;
        QTest::newRow("decimal(5,2), top") << "small" << 999.99 << true << false;
        // 999.994 rounds to 999.99 at two places and fits. 999.996 on the next row rounds to
        // 1000.00, which needs four integer digits where decimal(5,2) allows three.
        QTest::newRow("decimal(5,2), rounded down") << "small" << 999.994 << true << false;
        QTest::newRow("decimal(5,2), rounded up beyond") << "small" << 999.996 << false << true;
        QTest::newRow("int, top") << "whole" << 2147483647.0 << true << false;
        QTest::newRow("int, one more") << "whole" << 2147483648.0 << false << true;
        QTest::newRow("int, bottom") << "whole" << -2147483648.0 << true << false;
        QTest::newRow("int, one less") << "whole" << -2147483649.0 << false << true;
        // 2147483647.5 rounds up to 2147483648, one past the int top, so both sides refuse it.
        QTest::newRow("int, rounded up beyond") << "whole" << 2147483647.5 << false << true;
        QTest::newRow("int unsigned, below zero") << "positive" << -1.0 << false << true;
        QTest::newRow("int unsigned, top") << "positive" << 4294967295.0 << true << false;
        QTest::newRow("bigint, 15 digits") << "big" << 999999999999999.0 << true << false;
        QTest::newRow("bigint, 16 digits") << "big" << 1e15 << false << false;
        QTest::newRow("bigint, beyond") << "big" << 1e19 << false << true;
        QTest::newRow("tinyint, one more") << "tiny" << 128.0 << false << true;
        // A double column has no digit bound here: 1e300 is accepted by both.
        QTest::newRow("double") << "floating" << 1e300 << true << false;
    }
    void columnBoundsAgreeWithTheServer()
    {
        QFETCH(QString, column);
        QFETCH(double, value);
        QFETCH(bool, holds);
        QFETCH(bool, serverRefuses);
        QCOMPARE(ColumnBounds(QStringLiteral("number_probe"), column).holds(value), holds);
        try {
            // The value is written with four decimals ('f', 4), so the server sees the same figure
            // ColumnBounds rounded, e.g. 999.9960.
            ExecSQL(QStringLiteral("insert into number_probe (") + column + QStringLiteral(") values (")
                    + QString::number(value, 'f', 4) + QLatin1Char(')'));
            QVERIFY(!serverRefuses);
        } catch (const EDatabaseError &e) {
            QVERIFY2(serverRefuses, qPrintable(e.message()));
            // Only error 1264 counts as the expected refusal. Any other server error makes this
            // comparison fail.
            QCOMPARE(e.errorCode(), 1264);
        }
    }

    void columnBoundsRefusalTexts()
    {
        const NumberBounds amount = ColumnBounds(QStringLiteral("number_probe"), QStringLiteral("amount"));
        // The limit is printed with dots between thousands: fifteen nines, the top of
        // decimal(19,4) under the 15-digit cap.
        QCOMPARE(amount.refusal(QStringLiteral("Harga"), 1e16), QStringLiteral("Harga tidak boleh melebihi 999.999.999.999.999!"));
        const NumberBounds days = ColumnBounds(QStringLiteral("number_probe"), QStringLiteral("whole")).nonNegative();
        QVERIFY(!days.holds(-1));
        QCOMPARE(days.refusal(QStringLiteral("Jumlah Hari"), -1), QStringLiteral("Jumlah Hari tidak boleh kurang dari 0!"));
        QCOMPARE(days.refusal(QStringLiteral("Jumlah Hari"), 3e9), QStringLiteral("Jumlah Hari tidak boleh melebihi 2.147.483.647!"));
        // A column the schema does not have bounds nothing.
        QVERIFY(!ColumnBounds(QStringLiteral("number_probe"), QStringLiteral("nothing")).known);
        // With no schema entry there is no bound, so even 1e300 is held.
        QVERIFY(ColumnBounds(QStringLiteral("number_probe"), QStringLiteral("nothing")).holds(1e300));
    }

    void converters()
    {
        // Only 1 maps to true: 0, 2 and -1 all map to false.
        QCOMPARE(IntToBool(1), true);
        for (int v : {0, 2, -1})
            QCOMPARE(IntToBool(v), false);
        QCOMPARE(BoolToInt(true), 1);
        QCOMPARE(BoolToInt(false), 0);
        // Output is zero-padded with a 24-hour clock, the form MySQL reads as a datetime literal.
        QCOMPARE(SqlDateTime(QDate(2024, 5, 1), QTime(14, 5, 9)), QStringLiteral("2024-05-01 14:05:09"));
        QCOMPARE(SqlDate(QDate(2024, 5, 1)), QStringLiteral("2024-05-01"));
        const QString pw = QStringLiteral("rahasia123");
        QVERIFY(InvertChars(pw) != pw);
        QCOMPARE(InvertChars(pw).size(), pw.size());
        // Each character c becomes 255 - c, so 'r' (114) becomes 141. Applying the function twice
        // gives back the input, and an empty string stays empty.
        QCOMPARE(InvertChars(pw).at(0).unicode(), ushort(255 - 'r'));
        QCOMPARE(InvertChars(InvertChars(pw)), pw);
        QCOMPARE(InvertChars(QString()), QString());
    }

    void raiseDBErrorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("18") << 18 << QStringLiteral("Database can not connected.");
        QTest::newRow("1048") << 1048 << QStringLiteral("Data is null");
        QTest::newRow("1062") << 1062 << QStringLiteral("Duplication of Data");
        // Codes 18, 1048 and 1062 get fixed texts. The 1451 row gets the general form, with the
        // server message after "Pesan :" and the code after "Kode :".
        QTest::newRow("1451") << 1451 << QStringLiteral("Error \nPesan : server says no\nKode : 1451");
    }
    void raiseDBErrorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        // RaiseDBError records a warning message and throws EAbort, not the EDatabaseError it was
        // given.
        QVERIFY_THROWS_EXCEPTION(EAbort, RaiseDBError(EDatabaseError(code, QStringLiteral("server says no"))));
        QCOMPARE(recorder().lastText(), text);
        QCOMPARE(recorder().shown().last().icon, MsgIcon::Warning);
    }

    void databaseErrorCarriesNumber()
    {
        try {
            // One statement inserts two rows with id 1. The server's duplicate-key number 1062
            // must arrive on the EDatabaseError that ExecSQL throws. QFAIL is reached only if no
            // exception was thrown.
            ExecSQL(QStringLiteral("insert into probe (id, teks) values (1, 'a'), (1, 'b')"));
            QFAIL("duplicate accepted");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.errorCode(), 1062);
        }
    }

    void localeFormats()
    {
        // Money uses a dot between thousands, a comma before decimals and an "Rp. " prefix.
        // Negatives are shown in parentheses.
        QCOMPARE(formatCurrency(1250), QStringLiteral("Rp. 1.250,00"));
        QCOMPARE(formatCurrency(-1250), QStringLiteral("(Rp. 1.250,00)"));
        QCOMPARE(formatAmount(1234567), QStringLiteral("1.234.567"));
        // parseNumber reads the same convention back: "1.250,5" gives 1250.5.
        QCOMPARE(parseNumber(QStringLiteral("1.250,5")), 1250.5);
        QCOMPARE(formatDate(QStringLiteral("dd MMMM yyyy"), QDate(2024, 8, 7)), QStringLiteral("07 August 2024"));
        QCOMPARE(formatDate(QStringLiteral("dd MMM yyyy"), QDate(2024, 8, 7)), QStringLiteral("07 Agt 2024"));
        // The short date format puts the day first with hyphens: 7 August 2024 becomes 07-08-2024.
        QCOMPARE(formatDate(formatSettings().shortDateFormat, QDate(2024, 8, 7)), QStringLiteral("07-08-2024"));
        QCOMPARE(MsgConfirmDelete, QStringLiteral("Are you sure you want to delete record?"));
        QCOMPARE(MsgDataUsed, QStringLiteral("Data is used, Can not deleted."));
    }

    void iniFileFromWindows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("setting.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written by the Windows program: CRLF, 8-bit complemented password, odd spacing and case.
        f.write("[Database]\r\nServer = 192.168.1.5\r\nusername=kasir\r\npassword=" + InvertChars(QStringLiteral("p@ss")).toLatin1()
                + "\r\ndatabasename=kandira\r\n\r\n[other]\r\nport=1\r\n");
        f.close();
        IniFile ini(path);
        // Section and key names are matched whatever their case, and spaces around '=' are dropped
        // from the value.
        QCOMPARE(ini.readString(QStringLiteral("database"), QStringLiteral("server")), QStringLiteral("192.168.1.5"));
        QCOMPARE(InvertChars(ini.readString(QStringLiteral("database"), QStringLiteral("password"))), QStringLiteral("p@ss"));
        // port exists only under [other], so the default 3306 comes back. Keys do not leak between
        // sections.
        QCOMPARE(ini.readInteger(QStringLiteral("database"), QStringLiteral("port"), 3306), 3306);

        ini.writeString(QStringLiteral("database"), QStringLiteral("port"), QStringLiteral("3307"));
        QVERIFY(ini.save());
        // The saved file is closed to group and others, since it holds the password.
        QVERIFY(!(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        const QByteArray bytes = back.readAll();
        // The new key is appended at the end of its own section, before the blank line and
        // [other]. CRLF endings are kept and the other section is left as it was.
        QVERIFY(bytes.contains("databasename=kandira\r\nport=3307\r\n\r\n[other]\r\nport=1\r\n"));
        QVERIFY(bytes.contains(InvertChars(QStringLiteral("p@ss")).toLatin1()));
    }

    void scriptProcessorSplitsOutsideLiterals()
    {
        // Semicolons inside single or double quotes do not split. "-- c;" is dropped up to the end
        // of its line, the empty statement from ";;" is dropped, and each piece is trimmed, so "
        // d" becomes "d".
        QCOMPARE(ScriptProcessor::split(QStringLiteral("a ';' b; -- c;\n d \";\";;")),
                 QStringList({QStringLiteral("a ';' b"), QStringLiteral("d \";\"")}));
    }

    // A batch is one request: every result comes back in order, and a
    // statement failing after good ones is an error, not a success.
    void batchStepsThroughEveryResult()
    {
        const int before = scalar(QStringLiteral("select count(*) from probe")).toInt();
        SqlBatch ok;
        // @b set by the first statement is seen by the third, so all three run in one session.
        ok << QStringLiteral("set @b := 41") << QStringLiteral("insert into probe (teks) values ('b1'), ('b2')")
           << QStringLiteral("select @b + 1 as jawab, 'x' as teks");
        const auto results = ok.exec();
        QCOMPARE(results.size(), 3);
        QCOMPARE(results[1].rowsAffected, 2);
        QVERIFY(results[2].isSelect);
        // The alias is jawab but it is looked up as JAWAB: column names are matched without regard
        // to case.
        QCOMPARE(results[2].value(0, QStringLiteral("JAWAB")).toInt(), 42);

        try {
            DbTransaction tx;
            SqlBatch bad;
            bad << QStringLiteral("insert into probe (teks) values ('b3')")
                << QStringLiteral("insert into no_such_table values (1)")
                << QStringLiteral("insert into probe (teks) values ('b4')");
            bad.exec();
            tx.commit();
            QFAIL("a failed statement inside a batch was taken for success");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.errorCode(), 1146);
        }
        QCOMPARE(scalar(QStringLiteral("select count(*) from probe")).toInt(), before + 2);
        QCOMPARE(scalar(QStringLiteral("select 7")).toInt(), 7); // the connection is still usable
    }

    // Another workstation holds the row: the first attempt times out (1205),
    // everything it did is rolled back, and the whole work runs again once
    // the other side has committed.
    void transactionRetriedAfterLockWaitTimeout()
    {
        // InnoDB gives row locks, so the peer can hold id 1 while id 2 stays free.
        exec(QStringLiteral("create table kunci (id int primary key, n int) engine=InnoDB"));
        exec(QStringLiteral("insert into kunci values (1, 0), (2, 0)"));
        // A one-second lock wait makes the blocked update end quickly with 1205.
        exec(QStringLiteral("set session innodb_lock_wait_timeout = 1"));
        // The second connection plays the other workstation. Its open transaction keeps id 1
        // locked until it commits.
        QSqlDatabase other = openExtraConnection(QStringLiteral("lock-peer"), m_db->name());
        QSqlQuery peer(other);
        QVERIFY(peer.exec(QStringLiteral("begin")));
        QVERIFY(peer.exec(QStringLiteral("update kunci set n = n + 10 where id = 1")));

        int attempts = 0;
        // First attempt: id 2 is updated, the update of id 1 times out, and everything is rolled
        // back. The second attempt commits the peer before touching id 1. Hence id 1 = 0 + 10 + 1
        // = 11, and id 2 = 1, not 2.
        RunInTransaction([&] {
            ++attempts;
            ExecSQL(QStringLiteral("update kunci set n = n + 1 where id = 2"));
            if (attempts == 2)
                QVERIFY(peer.exec(QStringLiteral("commit")));
            ExecSQL(QStringLiteral("update kunci set n = n + 1 where id = 1"));
        });
        QCOMPARE(attempts, 2);
        QCOMPARE(scalar(QStringLiteral("select n from kunci where id = 1")).toInt(), 11);
        QCOMPARE(scalar(QStringLiteral("select n from kunci where id = 2")).toInt(), 1);
        // The session default is restored so later slots do not inherit the one-second wait.
        exec(QStringLiteral("set session innodb_lock_wait_timeout = default"));
    }

    void transactionRollsBackOnException()
    {
        const int before = scalar(QStringLiteral("select count(*) from probe")).toInt();
        try {
            // The exception unwinds tx without a commit, so the half-written row is rolled back.
            DbTransaction tx;
            ExecSQL(QStringLiteral("insert into probe (teks) values ('half-written')"));
            ExecSQL(QStringLiteral("insert into no_such_table values (1)"));
            tx.commit();
        } catch (const EDatabaseError &) {
        }
        QCOMPARE(scalar(QStringLiteral("select count(*) from probe")).toInt(), before);
        {
            // The inner block destroys tx right after commit. This shows that destruction after a
            // commit keeps the row.
            DbTransaction tx;
            ExecSQL(QStringLiteral("insert into probe (teks) values ('whole')"));
            tx.commit();
        }
        QCOMPARE(scalar(QStringLiteral("select count(*) from probe")).toInt(), before + 1);
    }
};

KANDIRA_TEST_MAIN(TestGlobalUnit)
#include "tst_globalunit.moc"

// Rows read from the server: every column type comes out of the program's
// own row reader exactly as the database driver gives it.

#include "DbSession.h"
#include "RowReader.h"
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlRecord>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// One cell of a result, with the cells of all rows laid end to end in row-major order. The
// variant's type id and null flag are kept apart from the value, so a difference in either one
// fails its own comparison.
struct Cell {
    int type;
    bool null;
    QVariant value;
};

// Runs sql on the shared connection and flattens every row into cells, one per column. With
// ownReader true it reads through RowReader, and otherwise straight from the QSqlQuery as the
// driver delivers it. direct, when given, is set only on the RowReader path.
QVector<Cell> cellsOf(const QString &sql, bool ownReader, bool *direct = nullptr)
{
    QSqlQuery q = runStatement(sharedConnection(), sql);
    QVector<Cell> out;
    if (ownReader) {
        RowReader reader(q);
        if (direct)
            *direct = reader.readsDirectly();
        while (reader.next())
            for (int c = 0; c < reader.columnCount(); ++c)
                out.append({reader.value(c).typeId(), reader.value(c).isNull(), reader.value(c)});
    } else {
        // This is the reference path: values come from q.value(c), and the column count from the
        // query's record.
        while (q.next())
            for (int c = 0; c < q.record().count(); ++c)
                out.append({q.value(c).typeId(), q.value(c).isNull(), q.value(c)});
    }
    return out;
}

} // namespace

// One fresh database serves the whole class. Its connection is the shared one that cellsOf runs
// on.
class TestRows : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    QSqlDatabase m_conn;

private slots:
    void initTestCase()
    {
        m_db = new FreshDatabase;
        m_conn = connectShared(m_db->name());
    }
    void cleanupTestCase()
    {
        m_conn.close();
        delete m_db;
    }

    // Each row pairs a column type with SQL expressions that are inserted unquoted, so string
    // values carry their own quotes. For example, "text" inserts repeat('x', 70000 div 7), a
    // 10000-character string.
    void valuesAsTheDriverGivesThem_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("int") << "int" << QStringList{"0", "-2147483648", "2147483647"};
        QTest::newRow("int unsigned") << "int unsigned" << QStringList{"0", "4294967295"};
        QTest::newRow("tinyint") << "tinyint" << QStringList{"-128", "1", "127"};
        QTest::newRow("smallint unsigned") << "smallint unsigned" << QStringList{"65535"};
        QTest::newRow("bigint") << "bigint" << QStringList{"-9223372036854775808", "9223372036854775807"};
        QTest::newRow("decimal") << "decimal(18,4)" << QStringList{"1250000.5", "-0.0001", "0", "99999999999999.9999"};
        QTest::newRow("double") << "double" << QStringList{"1e308", "-2.5e-300", "0.1", "123456789.125"};
        QTest::newRow("float") << "float" << QStringList{"3.14", "-0"};
        QTest::newRow("date") << "date" << QStringList{"'2026-12-13'", "'1000-01-01'"};
        QTest::newRow("datetime") << "datetime" << QStringList{"'2026-12-13 10:20:30'", "'2026-01-01 00:00:00'"};
        QTest::newRow("datetime(3)") << "datetime(3)" << QStringList{"'2026-12-13 10:20:30.123'"};
        QTest::newRow("timestamp") << "timestamp null" << QStringList{"'2026-01-02 03:04:05'"};
        QTest::newRow("time") << "time" << QStringList{"'12:34:56'", "'00:00:00'"};
        QTest::newRow("year") << "year" << QStringList{"2026"};
        QTest::newRow("varchar") << "varchar(40)" << QStringList{"'Roti Tawar'", "''", "'Kue ñ 漢字 🍞'", "'a''b\\\\c'"};
        QTest::newRow("text") << "text" << QStringList{"repeat('x', 70000 div 7)"};
        QTest::newRow("blob") << "blob" << QStringList{"x'00ff10'", "''"};
        QTest::newRow("enum") << "enum('Tunai','Kredit')" << QStringList{"'Kredit'"};
        QTest::newRow("bit") << "bit(8)" << QStringList{"b'101'"};
        QTest::newRow("bigint unsigned") << "bigint unsigned" << QStringList{"18446744073709551615"};
    }
    // For each data row the table cells is rebuilt with v of that type, and the listed values are
    // inserted followed by one null. The same select is then read both ways. Each row gives three
    // cells (v, n and the 0/1 missing flag), so "int" yields 4 rows and 12 cells.
    void valuesAsTheDriverGivesThem()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, values);
        exec(QStringLiteral("drop table if exists cells"));
        // n numbers the rows in insertion order, so "order by n" returns them in the order the
        // values are listed.
        exec(QStringLiteral("create table cells (n int auto_increment primary key, v %1)").arg(column));
        for (const QString &v : values + QStringList{"null"})
            exec(QStringLiteral("insert into cells (v) values (%1)").arg(v));
        const QString sql = QStringLiteral("select v, n, v is null as missing from cells order by n");

        // expected comes from the driver path, and actual from RowReader, over the identical
        // statement.
        const QVector<Cell> expected = cellsOf(sql, false);
        const QVector<Cell> actual = cellsOf(sql, true);
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(actual[i].type, expected[i].type);
            QCOMPARE(actual[i].null, expected[i].null);
            QCOMPARE(actual[i].value, expected[i].value);
        }
    }

    // The lists' and reports' usual columns take the fast path.
    void readsCommonResultsDirectly()
    {
        // Starts false, so the check below passes only if the reader reports that it reads
        // directly.
        bool direct = false;
        cellsOf(QStringLiteral("select 1 as n, 'a' as s, cast(2.5 as decimal(9,2)) as d, curdate() as t, now() as w"),
                true, &direct);
        QVERIFY(direct);
    }
};

KANDIRA_TEST_MAIN(TestRows)
#include "tst_rows.moc"

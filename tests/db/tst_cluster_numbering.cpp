// Document numbers on a cluster: each node issues the numbers of its own
// residue (auto_increment_offset modulo auto_increment_increment, as Galera
// sets them per node) from a counter row of its own, always above every
// number issued before; a single server (increment 1) counts as it always has.
// A node is played by a session with those two variables set.

#include "DatabaseSupport.h"
#include "GlobalUnit.h"

#include <QSet>

#include <memory>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

QString issue(int increment, int offset)
{
    exec(QStringLiteral("set session auto_increment_increment = %1, auto_increment_offset = %2").arg(increment).arg(offset));
    exec(QStringLiteral("call sp_kode('penjualan', @n)"));
    return scalar(QStringLiteral("select @n")).toString();
}

} // namespace

class TestClusterNumbering : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<FreshDatabase>();
        connectShared(m_db->name());
    }
    void cleanupTestCase()
    {
        sharedConnection().close();
        m_db.reset();
    }
    void init()
    {
        exec(QStringLiteral("set session auto_increment_increment = 1, auto_increment_offset = 1"));
        exec(QStringLiteral("delete from nomor_dokumen_simpul"));
        exec(QStringLiteral("update nomor_dokumen set nomor = 0"));
    }

    void nextNumber_data()
    {
        QTest::addColumn<int>("increment");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("singleCounter");  // the kind's row in nomor_dokumen
        QTest::addColumn<QStringList>("nodeRows"); // "offset:last number"
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("ownRowAfter");      // its own row afterwards, -1: none
        QTest::newRow("one server") << 1 << 1 << 5 << QStringList() << "JL0000006" << -1;
        QTest::newRow("one server after a cluster") << 1 << 1 << 5 << QStringList{"2:17", "1:13"} << "JL0000018" << 13;
        QTest::newRow("node 2 of 3, first number") << 3 << 2 << 0 << QStringList() << "JL0000002" << 2;
        QTest::newRow("node 2 of 3 above node 1") << 3 << 2 << 0 << QStringList{"1:7"} << "JL0000008" << 8;
        QTest::newRow("node 3 of 3 above its own") << 3 << 3 << 0 << QStringList{"3:9", "1:4"} << "JL0000012" << 12;
        QTest::newRow("node 1 above the single counter") << 3 << 1 << 5 << QStringList() << "JL0000007" << 7;
        QTest::newRow("two nodes left, offsets changed") << 2 << 2 << 0 << QStringList{"1:7", "2:8", "3:9"} << "JL0000010" << 10;
        QTest::newRow("beyond seven digits") << 3 << 1 << 9999999 << QStringList() << "JL10000000" << 10000000;
    }
    void nextNumber()
    {
        QFETCH(int, increment);
        QFETCH(int, offset);
        QFETCH(int, singleCounter);
        QFETCH(QStringList, nodeRows);
        QFETCH(QString, expected);
        QFETCH(int, ownRowAfter);
        exec(QStringLiteral("update nomor_dokumen set nomor = %1 where kunci = 'penjualan'").arg(singleCounter));
        for (const QString &row : nodeRows)
            exec(QStringLiteral("insert into nomor_dokumen_simpul (kunci, simpul, nomor) values ('penjualan', %1, %2)")
                     .arg(row.section(QLatin1Char(':'), 0, 0), row.section(QLatin1Char(':'), 1, 1)));

        QCOMPARE(issue(increment, offset), expected);
        const QVariant own = scalar(QStringLiteral("select nomor from nomor_dokumen_simpul "
                                                   "where kunci = 'penjualan' and simpul = %1").arg(offset));
        QCOMPARE(own.isNull() ? -1 : own.toInt(), ownRowAfter);
        // Only a single server moves the kind's shared row.
        const int shared = scalar(QStringLiteral("select nomor from nomor_dokumen where kunci = 'penjualan'")).toInt();
        QCOMPARE(shared, increment == 1 ? expected.mid(2).toInt() : singleCounter);
    }

    // Three nodes taking turns unevenly, then one gone: every number once,
    // each node's numbers in its own residue while the cluster keeps its size.
    void nodesNeverIssueTheSameNumber()
    {
        QSet<QString> issued;
        const int pattern[] = {1, 2, 2, 3, 1, 1, 1, 3, 2, 3, 3, 1};
        for (int node : pattern) {
            const QString n = issue(3, node);
            QVERIFY2(!issued.contains(n), qPrintable(n));
            QCOMPARE(n.mid(2).toInt() % 3, node % 3);
            issued << n;
        }
        for (int node : {2, 1, 1, 2}) { // node 3 gone: two nodes, offsets 1 and 2
            const QString n = issue(2, node);
            QVERIFY2(!issued.contains(n), qPrintable(n));
            issued << n;
        }
        QCOMPARE(issued.size(), 16);
    }

    void unknownKindIsRefused()
    {
        exec(QStringLiteral("set session auto_increment_increment = 3, auto_increment_offset = 2"));
        try {
            exec(QStringLiteral("call sp_kode('tidak_ada', @n)"));
            QFAIL("an unknown kind got a number");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("unknown document key 'tidak_ada'")), qPrintable(e.message()));
        }
        QCOMPARE(rows(QStringLiteral("nomor_dokumen_simpul")), 0);
    }
};

KANDIRA_DOCUMENT_TEST_MAIN(TestClusterNumbering)
#include "tst_cluster_numbering.moc"

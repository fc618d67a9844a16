// The goods and material searches and the lookups by code: which rows they
// find (scope, active flag, literal keywords, the row limit) and what they
// hand to the window that opened them.

#include "CariBahanUnit.h"
#include "CariBarangUnit.h"
#include "MasterTestHelpers.h"

#include <QStatusBar>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Two shops' racks, goods in several racks, an inactive product, codes with
// LIKE's special characters, and two cashiers: one with a rack ticked off.
const QStringList Fixture = {
    "insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang')",
    "insert into rak (idrak, idgudang, nama) values (1, 1, 'Depan'), (2, 1, 'Kasir'), (3, 2, 'Belakang')",
    "insert into kategori_barang (idkategoribarang, kodekategoribarang, kategoribarang) values (1, 'RT', 'Roti')",
    "insert into barang (kodebarang, namabarang, idkategoribarang, hargajual, hargabeli, aktif) values"
    " ('A_1', 'Roti 100% Gandum', 1, 15000, 9000, 1), ('AB1', 'Roti Abon', 1, 12000, 7000, 1),"
    " ('DN1', 'Donat', 1, 8000, 4000, 1), ('OLD', 'Roti Lama', 1, 5000, 2000, 0)",
    "insert into barang_stok (kodebarang, idrak, stok) values ('A_1', 1, 4), ('A_1', 3, 10),"
    " ('AB1', 1, 2), ('AB1', 2, 6), ('DN1', 2, 9), ('OLD', 1, 3)",
    "insert into kas (idkas, kas) values (1, 'Kas Toko')",
    "insert into `user` (iduser, uname) values (1, 'ani'), (2, 'budi')",
    "insert into kasir (idkasir, namakasir, iduser, idkas) values (1, 'Ani', 1, 1), (2, 'Budi', 2, 1)",
    "insert into kasir_rak_detail (idkasir, idrak, status) values (1, 1, 1), (1, 2, 0), (2, 2, 1)",
    "insert into barang_mentah (kodebarangmentah, namabarang, hargabeli, aktif) values"
    " ('TPG', 'Tepung', 11000, 1), ('GUL', 'Gula', 14000, 1), ('RAG', 'Ragi lama', 3000, 0)",
    "insert into barang_mentah_stok (kodebarangmentah, idrak, stok) values ('TPG', 1, 5), ('TPG', 3, 20),"
    " ('GUL', 3, 7), ('RAG', 3, 1)",
};

// Records every goods row the search hands over, so a test can check how many rows arrived and
// which ones.
struct GoodsOpener : GoodsAcceptor {
    QList<ChosenGoods> got;
    void AcceptChosenGoods(const ChosenGoods &g) override { got << g; }
};
// Records every material row the search hands over, in the same way as GoodsOpener.
struct MaterialOpener : MaterialAcceptor {
    QList<ChosenMaterial> got;
    void AcceptChosenMaterial(const ChosenMaterial &m) override { got << m; }
};

// Runs `steps` in the next modal search window and closes it afterwards,
// also when a check in the steps failed, so a failure never blocks the run.
void inSearch(const std::function<void(TfrmCari *)> &steps)
{
    // The callback copies `steps` by value. inSearch returns before the window opens, because each
    // test calls the Show procedure only afterwards, so a captured reference to the parameter
    // would no longer exist.
    onNextModal([steps](QWidget *w) {
        // The guard becomes null if the steps delete the window, for example when Enter closes it.
        // The close below then skips a widget that is gone.
        QPointer<QWidget> window(w);
        // If the modal window is not a search window, the cast gives null and the steps are
        // skipped. The window is still closed below, so the run does not hang.
        auto *f = qobject_cast<TfrmCari *>(w);
        if (f) {
            QApplication::setActiveWindow(f);
            // Offscreen a window may never report itself active; the steps then
            // drive it all the same, so the wait only gives it the chance.
            (void)QTest::qWaitForWindowActive(f);
            steps(f);
        }
        // A window that the steps already closed, such as after Enter on a row, needs nothing
        // more.
        if (window && window->isVisible())
            window->close();
    });
}

// Uses the same "code@rack" form as shownRows, so rows that were handed over and rows that were
// shown compare against the same expected strings. For example, AB1 in rack 2 gives "AB1@2".
QString describe(const ChosenGoods &g)
{
    return QStringLiteral("%1@%2").arg(g.kodebarang).arg(g.idrak);
}

// "code@rack" of every row the open search window shows.
QStringList shownRows(TfrmCari *f)
{
    QStringList out;
    // Goods results have a kodebarang column and material results do not. The code is therefore
    // read from kodebarangmentah when that column is absent.
    const bool goods = f->qryCari->hasField(QStringLiteral("kodebarang"));
    // Rows are taken in the order the query returned them, so every expected list also checks the
    // sort order.
    for (int i = 0; i < f->qryCari->rowCount(); ++i)
        out << QStringLiteral("%1@%2")
                   .arg(f->qryCari->valueAt(i, f->qryCari->fieldIndex(goods ? "kodebarang" : "kodebarangmentah")).toString())
                   .arg(f->qryCari->valueAt(i, f->qryCari->fieldIndex("idrak")).toInt());
    return out;
}

} // namespace

// All tests share one database, and the fixture is loaded once. A test that adds rows must remove
// them again, or later results change.
class TestGoodsSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshDatabase> db;
    // The connection stays open for the whole class. It is closed before the database object is
    // destroyed.
    QSqlDatabase conn;

private slots:
    void initTestCase()
    {
        // The database is created first, then connected, and only then filled with the fixture
        // rows.
        db = std::make_unique<FreshDatabase>();
        conn = connectShared(db->name());
        for (const QString &sql : Fixture)
            exec(sql);
    }
    void cleanupTestCase()
    {
        // Leftover child forms are closed, then their deferred deletes are flushed, so no form
        // still holds the connection when it closes.
        CloseChildForms(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        conn.close();
        db.reset();
    }
    // Each test starts with an empty message record, so texts() shows only that test's messages.
    void init() { recorder().clear(); }

    void goodsSearchFindsRows_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("idkasir"); // -1: every rack
        QTest::addColumn<QStringList>("expected");
        // One row per product and rack, by code ('_' sorts after letters);
        // the inactive product never.
        QTest::newRow("all racks, no keyword") << "Kode Barang" << "" << -1
            << QStringList{"AB1@1", "AB1@2", "A_1@1", "A_1@3", "DN1@2"};
        // '_' and '%' are taken literally: "A_1" does not find "AB1".
        QTest::newRow("underscore literal") << "Kode Barang" << "A_1" << -1 << QStringList{"A_1@1", "A_1@3"};
        // "100%" is matched only in "Roti 100% Gandum". Read as a wildcard, it would also match
        // names such as "Roti Abon".
        QTest::newRow("percent literal") << "Nama Barang" << "100%" << -1 << QStringList{"A_1@1", "A_1@3"};
        QTest::newRow("name fragment") << "Nama Barang" << "abon" << -1 << QStringList{"AB1@1", "AB1@2"};
        // The label chooses the searched column. "Donat" is DN1's name, not its code, so a code
        // search finds nothing.
        QTest::newRow("code searched, not name") << "Kode Barang" << "Donat" << -1 << QStringList{};
        // Ani has rack 1 ticked and rack 2 unticked.
        QTest::newRow("cashier ticked racks") << "Kode Barang" << "" << 1 << QStringList{"AB1@1", "A_1@1"};
        // Budi has only rack 2 ticked. Only products stocked in rack 2 appear: AB1 and DN1.
        QTest::newRow("other cashier") << "Nama Barang" << "" << 2 << QStringList{"AB1@2", "DN1@2"};
        // Cashier 0 has no kasir_rak_detail rows, so the cashier scope finds no rack and no rows.
        QTest::newRow("no cashier row") << "Kode Barang" << "" << 0 << QStringList{};
    }
    void goodsSearchFindsRows()
    {
        QFETCH(QString, label);
        QFETCH(QString, keyword);
        QFETCH(int, idkasir);
        QFETCH(QStringList, expected);
        // Only the -1 marker means every rack. Cashier 0 still takes the cashier scope and shows
        // its empty result.
        const GoodsSearchScope scope = idkasir < 0 ? GoodsSearchScope::allRacks() : GoodsSearchScope::cashier(idkasir);
        QStringList seen;
        QString title, shownLabel;
        // The steps are registered before ShowCariBarang because that call blocks while the modal
        // window is open. The results are copied into locals and compared once it returns.
        inSearch([&](TfrmCari *f) {
            title = f->windowTitle();
            shownLabel = f->lblCari->text();
            // Types the keyword key by key, as a user would, into the search edit.
            QTest::keyClicks(f->edtCari, keyword);
            f->btnOK->click();
            seen = shownRows(f);
        });
        GoodsOpener opener;
        ShowCariBarang(&opener, label, scope);
        QCOMPARE(title, QStringLiteral("Cari Barang"));
        QCOMPARE(shownLabel, label);
        QCOMPARE(seen, expected);
        // Searching alone hands nothing over. Only Enter on a row reaches the opener.
        QVERIFY(opener.got.isEmpty());
    }

    // Enter on a row hands it over, rack by id, and closes the search.
    void enterHandsTheRowOver()
    {
        QPointer<QWidget> window;
        int found = 0;
        inSearch([&](TfrmCari *f) {
            window = f;
            found = f->qryCari->rowCount(); // searched at once for the starting keyword
            // The grid needs focus so that the key clicks below go to it and not to the search
            // edit.
            f->dbgCari->setFocus();
            // The rows come in the order AB1@1, AB1@2. Down moves from the first row to the
            // second, so AB1 in rack 2 ("Kasir", stock 6) is handed over.
            QTest::keyClick(f->dbgCari, Qt::Key_Down);
            QTest::keyClick(f->dbgCari, Qt::Key_Return);
        });
        GoodsOpener opener;
        // The fourth argument is the starting keyword. "Abon" matches only AB1's name, which is in
        // two racks.
        ShowCariBarang(&opener, QStringLiteral("Nama Barang"), GoodsSearchScope::allRacks(), QStringLiteral("Abon"));
        QCOMPARE(found, 2);
        QCOMPARE(opener.got.size(), 1);
        const ChosenGoods g = opener.got.first();
        QCOMPARE(describe(g), QStringLiteral("AB1@2"));
        QCOMPARE(g.namabarang, QStringLiteral("Roti Abon"));
        QCOMPARE(g.rak, QStringLiteral("Kasir"));
        QCOMPARE(g.kategoribarang, QStringLiteral("Roti"));
        QCOMPARE(g.stok, 6.0);
        QCOMPARE(g.hargajual, 12000.0);
        QCOMPARE(g.hargabeli, 7000.0);
        // Flushing deferred deletes makes the null guard prove the window was deleted, not just
        // hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }

    // Enter on an empty result closes without handing anything over.
    void enterOnEmptyResultClosesOnly()
    {
        bool closed = false;
        inSearch([&](TfrmCari *f) {
            // The guard is checked inside the steps, right after Enter, because inSearch closes
            // the window afterwards in any case.
            QPointer<TfrmCari> window(f);
            f->dbgCari->setFocus();
            QTest::keyClick(f->dbgCari, Qt::Key_Return);
            // Either a deleted window or a hidden one counts as closed.
            closed = !window || !window->isVisible();
        });
        GoodsOpener opener;
        // "ZZZ" matches no code, so the grid is empty when Enter is pressed.
        ShowCariBarang(&opener, QStringLiteral("Kode Barang"), GoodsSearchScope::allRacks(), QStringLiteral("ZZZ"));
        QVERIFY(closed);
        QVERIFY(opener.got.isEmpty());
    }

    void lookupByExactCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("idkasir");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("every rack") << "A_1" << -1 << QStringList{"A_1@1", "A_1@3"};
        // The code is compared for equality, so "A%" matches no code even though A_1 starts with
        // A.
        QTest::newRow("exact, not like") << "A%" << -1 << QStringList{};
        // OLD has stock in rack 1 but is inactive, so it is never returned.
        QTest::newRow("inactive") << "OLD" << -1 << QStringList{};
        // AB1 is also stocked in rack 2, but Ani has rack 2 unticked, so only rack 1 is returned.
        QTest::newRow("cashier's ticked rack only") << "AB1" << 1 << QStringList{"AB1@1"};
        // A quote in the code finds nothing, and the lookup still returns an empty list without
        // failing.
        QTest::newRow("quote in code") << "x'y" << -1 << QStringList{};
    }
    void lookupByExactCode()
    {
        QFETCH(QString, code);
        QFETCH(int, idkasir);
        QFETCH(QStringList, expected);
        QStringList seen;
        // The lookup returns its rows directly, with no window, one ChosenGoods per rack.
        for (const ChosenGoods &g : LookupGoodsByCode(code, idkasir < 0 ? GoodsSearchScope::allRacks()
                                                                         : GoodsSearchScope::cashier(idkasir)))
            seen << describe(g);
        QCOMPARE(seen, expected);
    }

    // A search that finds more rows than it shows says so.
    void longResultIsCutOffAndSaysSo()
    {
        // Adds 1001 active products named "Massal" with codes built from a number sequence. The
        // test relies on this count exceeding SearchRowLimit.
        exec("insert into barang (kodebarang, namabarang, idkategoribarang, hargajual, aktif)"
             " select concat('M', lpad(seq, 5, '0')), 'Massal', 1, 1000, 1 from seq_1_to_1001");
        // Each product gets a stock row in rack 3, because the search lists one row per product
        // and rack.
        exec("insert into barang_stok (kodebarang, idrak, stok) select kodebarang, 3, 1 from barang"
             " where namabarang = 'Massal'");
        int shown = 0;
        bool cut = false;
        QString status;
        inSearch([&](TfrmCari *f) {
            shown = f->qryCari->rowCount();
            cut = f->resultCutOff();
            status = f->findChild<QLabel *>(QStringLiteral("lblHasil"))->text();
        });
        // There is no opener. The steps only read the result, and nothing is handed over.
        ShowCariBarang(nullptr, QStringLiteral("Nama Barang"), GoodsSearchScope::allRacks(), QStringLiteral("Massal"));
        // The bulk rows are deleted before the checks. A failed comparison then still leaves the
        // shared database as the other tests expect it.
        exec("delete from barang where namabarang = 'Massal'");
        // The window shows exactly the limit, not every matching row, and reports that the result
        // was cut off.
        QCOMPARE(shown, SearchRowLimit);
        QVERIFY(cut);
        QVERIFY(status.contains(QString::number(SearchRowLimit)));
    }

    void materialSearch_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("expected");
        // A material in two racks is listed once per rack; inactive never.
        QTest::newRow("all") << "Kode Bahan" << "" << QStringList{"GUL@3", "TPG@1", "TPG@3"};
        QTest::newRow("name") << "Nama Bahan" << "tepung" << QStringList{"TPG@1", "TPG@3"};
        // "GU" is a code fragment that matches only GUL.
        QTest::newRow("code") << "Kode Bahan" << "GU" << QStringList{"GUL@3"};
        // RAG is named "Ragi lama" but is inactive, so nothing is found.
        QTest::newRow("inactive") << "Nama Bahan" << "Ragi" << QStringList{};
    }
    void materialSearch()
    {
        QFETCH(QString, label);
        QFETCH(QString, keyword);
        QFETCH(QStringList, expected);
        QStringList seen;
        QString title;
        inSearch([&](TfrmCari *f) {
            title = f->windowTitle();
            // Sets the keyword in one step instead of typing it. The search still runs only when
            // OK is clicked.
            f->edtCari->setText(keyword);
            f->btnOK->click();
            seen = shownRows(f);
        });
        MaterialOpener opener;
        ShowCariBahan(&opener, label);
        QCOMPARE(title, QStringLiteral("Cari Bahan"));
        QCOMPARE(seen, expected);
    }

    void materialHandOverAndLookup()
    {
        // Without Down, Enter takes the first row. "Gula" finds only GUL in rack 3.
        inSearch([&](TfrmCari *f) {
            f->dbgCari->setFocus();
            QTest::keyClick(f->dbgCari, Qt::Key_Return);
        });
        MaterialOpener opener;
        ShowCariBahan(&opener, QStringLiteral("Nama Bahan"), QStringLiteral("Gula"));
        QCOMPARE(opener.got.size(), 1);
        QCOMPARE(opener.got.first().kodebarangmentah, QStringLiteral("GUL"));
        QCOMPARE(opener.got.first().namabarang, QStringLiteral("Gula"));
        QCOMPARE(opener.got.first().hargabeli, 14000.0);

        // Checks the lookup by code without a window. TPG is in two racks, so it gives two rows.
        // RAG is inactive. "T_G" is taken literally and does not match TPG.
        QCOMPARE(LookupMaterialByCode(QStringLiteral("TPG")).size(), 2);
        QCOMPARE(LookupMaterialByCode(QStringLiteral("RAG")).size(), 0);
        QCOMPARE(LookupMaterialByCode(QStringLiteral("T_G")).size(), 0);
    }
};

KANDIRA_TEST_MAIN(TestGoodsSearch)
#include "tst_goods_search.moc"

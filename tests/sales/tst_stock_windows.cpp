// The intake, count and purchase windows driven from the keyboard as the
// storeman does; results are read from the database and the widgets.

#include "PembelianBahanUnit.h"
#include "PenyesuaianStokUnit.h"
#include "ProdukMasukUnit.h"
#include "StockFixture.h"
#include "TestSupport.h"

#include "CariBarangUnit.h"
#include "GlobalUnit.h"

#include <QApplication>
#include <QPointer>
#include <QSqlQuery>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Thin wrappers over the support helpers, so test bodies read as the keys a user presses.
QWidget *focused() { return keyTarget(); }
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { pressKey(key, modifiers); }
void type(const QString &text) { typeKeys(text); }

// Down in a drop-down list `steps` times, from its first row.
void pick(QComboBox *combo, int steps)
{
    // Fails at once if focus is not on this drop-down, so a helper whose Enter presses went astray
    // stops here instead of picking in another widget.
    QCOMPARE(focused(), combo);
    // Home goes to the first row, so `steps` counts from there whatever was selected before.
    press(Qt::Key_Home);
    for (int i = 0; i < steps; ++i)
        press(Qt::Key_Down);
}

// Drops the routine and recreates it with the same parameters, so the save's call still matches
// and fails only on the SIGNAL.
void breakRoutine(const QString &name, const QString &parameters)
{
    exec(QStringLiteral("DROP PROCEDURE %1").arg(name));
    exec(QStringLiteral("CREATE PROCEDURE %1(%2) SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'forced failure'")
             .arg(name, parameters));
}

// The success message the recorder must hold last after a good save; a failed save must never
// record it.
const QString Saved = QStringLiteral("Your data has been saved successfully.");

} // namespace

class TestStockWindows : public QObject {
    Q_OBJECT
    StockShop shop;
    // A QPointer becomes null when the window is destroyed, so cleanup's delete is then a delete
    // of null.
    QPointer<TfrmLineDocument> w;

    // Opens a window as its menu entry does, without the modal loop.
    template <class Form>
    Form *open()
    {
        auto *f = new Form;
        w = f;
        // Prepare runs before show, as it would when the window is opened from its menu entry.
        f->Prepare();
        f->show();
        QApplication::setActiveWindow(f);
        // Only warns, so a window that does not become active still lets the test run, and later
        // focus checks report it.
        if (!QTest::qWaitForWindowActive(f))
            qWarning("window not active");
        // Focus starts on the code input, so the first typed keys form a code.
        f->codeInput()->setFocus();
        return f;
    }
    // Each cast is null when the open window is of another type.
    TfrmProdukMasuk *intake() { return qobject_cast<TfrmProdukMasuk *>(w); }
    TfrmTransPenyesuaianStok *count() { return qobject_cast<TfrmTransPenyesuaianStok *>(w); }
    TfrmTransPembelianBahan *purchase() { return qobject_cast<TfrmTransPembelianBahan *>(w); }

    // Intake: code, Enter, the rack `rackSteps` down, Enter, quantity,
    // Enter through both prices, the days option and its input, to "Add".
    void intakeLine(const QString &code, int rackSteps, const QString &jumlah, const QString &days = QString())
    {
        intake()->edtKodeBarang->setFocus();
        type(code);
        press(Qt::Key_Return);
        pick(intake()->edtAsalRak, rackSteps);
        // Enter on the rack moves focus to the quantity, so the typed quantity lands there.
        press(Qt::Key_Return);
        type(jumlah);
        press(Qt::Key_Return); // selling price
        press(Qt::Key_Return); // cost price
        press(Qt::Key_Return); // the chosen expiry option
        press(Qt::Key_Return); // its input
        // Days are typed over the selected value only when given; otherwise the window's own shelf
        // life stays.
        if (!days.isEmpty()) {
            intake()->edtJumlahHari->selectAll();
            type(days);
        }
        press(Qt::Key_Return); // "Add"
        // The first Enter reaches "Add" and the second presses it.
        press(Qt::Key_Return); // adds
    }

    // Count: code, Enter, the rack, Enter, the counted stock, Enter, the
    // reason `reasonSteps` down, Enter, a note, Enter.
    void countLine(const QString &code, int rackSteps, const QString &stokbaru, int reasonSteps = 0)
    {
        count()->edtKodeBarang->setFocus();
        type(code);
        press(Qt::Key_Return);
        pick(count()->edtAsalRak, rackSteps);
        press(Qt::Key_Return);
        type(stokbaru);
        press(Qt::Key_Return);
        // With reasonSteps 3, countTwelveToNine stores the reason "Koreksi Input".
        pick(count()->cbbalasan, reasonSteps);
        press(Qt::Key_Return);
        type(QStringLiteral("hitung"));
        press(Qt::Key_Return);
    }

    // Purchase: code, Enter, quantity, Enter, price, Enter, the rack, Enter.
    void purchaseLine(const QString &code, const QString &jumlah, const QString &harga, int rackSteps = 0)
    {
        purchase()->edtKodeBahan->setFocus();
        // selectAll makes the typed code replace whatever the previous line left in the input.
        purchase()->edtKodeBahan->selectAll();
        type(code);
        press(Qt::Key_Return);
        type(jumlah);
        press(Qt::Key_Return);
        // The looked-up price is selected, so the typed price replaces it instead of being
        // appended to it.
        purchase()->edtHargaBeli->selectAll();
        type(harga);
        press(Qt::Key_Return);
        pick(purchase()->edtAsalRak, rackSteps);
        press(Qt::Key_Return);
    }

    // Saving goes through a mouse click on the save button.
    void save() { QTest::mouseClick(w->btnSimpan, Qt::LeftButton); }

private slots:
    void init()
    {
        shop.start();
        // Clearing the recorder makes lastText and texts reflect only this test's messages.
        recorder().clear();
    }
    void cleanup()
    {
        // Called before the window is deleted and the database finished.
        cancelModalActions();
        delete w;
        shop.finish();
    }

    void intakeLookupFillsTheLine();
    void intakeShelfLife_data();
    void intakeShelfLife();
    void intakeTwoRacksStoredSameRackRefused();
    void intakeRefusesLine_data();
    void intakeRefusesLine();
    void intakeSearchHandsTheRackById();
    void intakeRetypedCodeMustBeLookedUpAgain();
    void intakeFailureHalfWayKeepsTheLines();

    void countTwelveToNine();
    void countTwoRacksAndAnEmptyOne();
    void countRefusesLine_data();
    void countRefusesLine();
    void countSearchCoversAllRacks();
    void countFailureHalfWayKeepsTheLines();

    void purchaseWorkedExample();
    void purchaseDeleteTakesEveryRackOfTheMaterial();
    void purchaseSaveChecks_data();
    void purchaseSaveChecks();
    void purchaseFailureHalfWayKeepsTheLines();
    void purchaseNumbersBeyondTheirColumnsAreRefused_data();
    void purchaseNumbersBeyondTheirColumnsAreRefused();

    void menuOpensTheWindows_data();
    void menuOpensTheWindows();
};

// ---- Produk Masuk ---------------------------------------------------------------------

void TestStockWindows::intakeLookupFillsTheLine()
{
    open<TfrmProdukMasuk>();
    QCOMPARE(intake()->windowTitle(), QStringLiteral("Produk Masuk"));
    QCOMPARE(intake()->dtTanggal->date(), QDate::currentDate());
    // The code is typed in lower case and shown upper case. Prices show dots between thousands,
    // and RT01 offers two racks with Rak A first.
    type("rt01");
    press(Qt::Key_Return);
    QCOMPARE(intake()->edtKodeBarang->text(), QStringLiteral("RT01"));
    QCOMPARE(intake()->edtNamabarang->text(), QStringLiteral("Roti Tawar"));
    QCOMPARE(intake()->edtHargaJual->text(), QStringLiteral("10.000"));
    QCOMPARE(intake()->edtHargaPokok->text(), QStringLiteral("7.000"));
    QCOMPARE(intake()->edtAsalRak->count(), 2);
    QCOMPARE(intake()->edtAsalRak->currentText(), QStringLiteral("Rak A"));
    QCOMPARE(focused(), intake()->edtAsalRak);
    // An inactive product is found too.
    intake()->edtKodeBarang->setFocus();
    intake()->edtKodeBarang->selectAll();
    type("OLD");
    press(Qt::Key_Return);
    QCOMPARE(intake()->edtNamabarang->text(), QStringLiteral("Roti Lama"));
    intake()->edtKodeBarang->setFocus();
    intake()->edtKodeBarang->selectAll();
    type("NONE");
    press(Qt::Key_Return);
    // An unknown code shows "Data not found" and empties the name left by the earlier lookup.
    QCOMPARE(recorder().lastText(), QStringLiteral("Data not found"));
    QCOMPARE(intake()->edtNamabarang->text(), QString());
}

void TestStockWindows::intakeShelfLife_data()
{
    QTest::addColumn<bool>("byDays");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("expiry");
    QTest::newRow("3 days from 10 March") << true << 3 << QDate(2026, 3, 13);
    QTest::newRow("20 March is 10 days") << false << 10 << QDate(2026, 3, 20);
}

void TestStockWindows::intakeShelfLife()
{
    QFETCH(bool, byDays);
    QFETCH(int, days);
    QFETCH(QDate, expiry);
    open<TfrmProdukMasuk>();
    // The intake date is 10 March, so the expected expiries in the rows hold.
    intake()->dtTanggal->setDate(QDate(2026, 3, 10));
    // Entry by days is the option chosen when the window opens.
    QVERIFY(intake()->edtJumlahHari->isEnabled());
    QVERIFY(!intake()->edtTanggalExpired->isEnabled());
    // By days, typing the count recomputes the expiry. By date, choosing that option with Space
    // swaps which input is enabled, and setting a date recomputes the days.
    if (byDays) {
        intake()->edtJumlahHari->setFocus();
        intake()->edtJumlahHari->selectAll();
        type(QString::number(days));
        QCOMPARE(intake()->edtTanggalExpired->date(), expiry);
    } else {
        intake()->rbTanggal->setFocus();
        press(Qt::Key_Space);
        QVERIFY(intake()->edtTanggalExpired->isEnabled());
        QVERIFY(!intake()->edtJumlahHari->isEnabled());
        press(Qt::Key_Return);
        QCOMPARE(focused(), intake()->edtTanggalExpired);
        intake()->edtTanggalExpired->setDate(expiry);
        QCOMPARE(intake()->edtJumlahHari->value(), days);
    }
}

void TestStockWindows::intakeTwoRacksStoredSameRackRefused()
{
    open<TfrmProdukMasuk>();
    // Rack step 0 is Rak A (id 1) and step 1 is rack 2; the third line goes to Rak A again and is
    // refused.
    intakeLine("RT01", 0, "30", "3");
    intakeLine("RT01", 1, "12");
    QCOMPARE(w->linesModel()->count(), 2);
    QCOMPARE(focused(), intake()->edtKodeBarang);
    intakeLine("RT01", 0, "5");
    QCOMPARE(recorder().lastText(), QStringLiteral("Duplication of Data"));
    QCOMPARE(w->linesModel()->count(), 2);
    // The refused line's inputs stay for a correction.
    QCOMPARE(intake()->edtstok->text(), QStringLiteral("5"));

    recorder().clear();
    save();
    QCOMPARE(recorder().lastText(), Saved);
    QCOMPARE(StockShop::count("produk_masuk"), 1);
    QSqlQuery q(sharedConnection());
    QVERIFY(q.exec("select idrak, jumlah, hargajual, hargapokok, jumlahhari_expired, date(tanggal_expired)"
                   " from produk_masuk_detail order by idrak"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 30);
    QCOMPARE(q.value(2).toDouble(), 10000.0);
    QCOMPARE(q.value(3).toDouble(), 7000.0);
    QCOMPARE(q.value(4).toInt(), 3);
    // This test leaves the window's date at today, so 3 days expire three days after today.
    QCOMPARE(q.value(5).toDate(), QDate::currentDate().addDays(3));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toInt(), 12);
    // 50 + 30 = 80 on rack 1 and 20 + 12 = 32 on rack 2.
    QCOMPARE(StockShop::stock("RT01", 1), 80);
    QCOMPARE(StockShop::stock("RT01", 2), 32);
    // Empty, dated today, ready for the next intake.
    QCOMPARE(w->linesModel()->count(), 0);
    QCOMPARE(intake()->edtKodeBarang->text(), QString());
    QCOMPARE(intake()->edtstok->text(), QString());
    QCOMPARE(intake()->dtTanggal->date(), QDate::currentDate());
    QCOMPARE(focused(), intake()->edtKodeBarang);
}

void TestStockWindows::intakeRefusesLine_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("jumlah");
    QTest::addColumn<QString>("message");
    // RT04 is inserted with no barang_stok row, so its rack list is empty and Add refuses for want
    // of a rack.
    QTest::newRow("product on no rack") << "RT04" << "5" << "Asal Rak/Penyimpanan must be filled.";
    QTest::newRow("quantity 0") << "RT01" << "0" << "Stok Masuk must be filled.";
    QTest::newRow("no quantity") << "RT01" << "" << "Stok Masuk must be filled.";
    // A lone minus sign gives no quantity, so it is refused like an empty one.
    QTest::newRow("a sign is not taken") << "RT01" << "-" << "Stok Masuk must be filled.";
}

void TestStockWindows::intakeRefusesLine()
{
    QFETCH(QString, code);
    QFETCH(QString, jumlah);
    exec("INSERT INTO barang (kodebarang, namabarang, hargajual, hargabeli, aktif) VALUES ('RT04', 'Roti Baru', 1, 1, 1)");
    open<TfrmProdukMasuk>();
    type(code);
    press(Qt::Key_Return);
    // The quantity is set directly and Add is clicked with the mouse, bypassing the Enter chain.
    intake()->edtstok->setText(jumlah);
    QTest::mouseClick(w->BtnTambah, Qt::LeftButton);
    QTEST(recorder().lastText(), "message");
    QCOMPARE(w->linesModel()->count(), 0);
    // Saving with no line warns and stores nothing.
    save();
    QCOMPARE(recorder().lastText(), QStringLiteral("Record detail must be filled."));
    QCOMPARE(StockShop::number("produk_masuk"), 0);
}

void TestStockWindows::intakeSearchHandsTheRackById()
{
    // Two racks whose names begin alike, the longer one first.
    exec("INSERT INTO rak (idrak, idgudang, nama, keterangan) VALUES (4, 1, 'A10', ''), (5, 1, 'A1', '')");
    exec("INSERT INTO barang_stok (kodebarang, idrak, stok) VALUES ('RT02', 4, 0), ('RT02', 5, 0)");
    open<TfrmProdukMasuk>();
    int rows = -1;
    // The handler runs when the search window opens modally; it searches for RT02 and picks the
    // third result.
    onNextModal([&](QWidget *m) {
        auto *f = qobject_cast<TfrmCariBarang *>(m);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->edtCari->setFocus();
        type("RT02");
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        rows = f->qryCari->rowCount();
        f->dbgCari->setFocus();
        f->dbgCari->setCurrentIndex(f->dbgCari->model()->index(2, 0)); // RT02 on A1 (id 5)
        press(Qt::Key_Return);
    });
    // F1 opens the search from the intake window.
    press(Qt::Key_F1);
    QCOMPARE(rows, 3); // every rack, not only a cashier's
    // QTRY waits for the window to take the search result. The id 5 shows the rack came by id: A1
    // matched by name could have landed on A10.
    QTRY_COMPARE(intake()->edtAsalRak->currentText(), QStringLiteral("A1"));
    QCOMPARE(intake()->edtAsalRak->idrak(), 5);
    QCOMPARE(intake()->edtKodeBarang->text(), QStringLiteral("RT02"));
    // After a search pick, focus goes on to the quantity.
    QTRY_COMPARE(w->focusWidget(), intake()->edtstok);
}

void TestStockWindows::intakeRetypedCodeMustBeLookedUpAgain()
{
    open<TfrmProdukMasuk>();
    type("RT01");
    press(Qt::Key_Return);
    intake()->edtKodeBarang->setFocus();
    // Editing the looked-up code by one character turns RT01 into RT02 without a lookup.
    press(Qt::Key_Backspace);
    type("2");
    // The rack, price and name of RT01 are gone with its code.
    QCOMPARE(intake()->edtNamabarang->text(), QString());
    QCOMPARE(intake()->edtAsalRak->idrak(), 0);
    intake()->edtstok->setText("3");
    // The first Add only looks RT02 up and adds nothing; the second Add stores it with RT02's own
    // selling price of 15000.
    QTest::mouseClick(w->BtnTambah, Qt::LeftButton);
    // Add looked RT02 up and stopped, so the user sees what goes in.
    QCOMPARE(w->linesModel()->count(), 0);
    QCOMPARE(intake()->edtNamabarang->text(), QStringLiteral("Roti Coklat"));
    QTest::mouseClick(w->BtnTambah, Qt::LeftButton);
    QCOMPARE(w->linesModel()->count(), 1);
    QCOMPARE(w->linesModel()->value(0, "kodebarang").toString(), QStringLiteral("RT02"));
    QCOMPARE(w->linesModel()->value(0, "hargajual").toDouble(), 15000.0);
}

void TestStockWindows::intakeFailureHalfWayKeepsTheLines()
{
    breakRoutine("sp_update_stok_produk", "IN p_no VARCHAR(20), IN p_tanda VARCHAR(1)");
    open<TfrmProdukMasuk>();
    intakeLine("RT01", 0, "30");
    save();
    QVERIFY(recorder().lastText().contains(QStringLiteral("forced failure")));
    QVERIFY(!recorder().texts().contains(Saved));
    QCOMPARE(w->linesModel()->count(), 1);
    QCOMPARE(StockShop::count("produk_masuk"), 0);
    QCOMPARE(StockShop::count("produk_masuk_detail"), 0);
    QCOMPARE(StockShop::stock("RT01", 1), 50);
    QCOMPARE(StockShop::number("produk_masuk"), 0);
}

// ---- Penyesuaian Stok -----------------------------------------------------------------

void TestStockWindows::countTwelveToNine()
{
    // RT01 on rack 2 is set to 12, so the window must show 50 for Rak A and then 12 once rack 2 is
    // picked.
    exec("UPDATE barang_stok SET stok = 12 WHERE kodebarang = 'RT01' AND idrak = 2");
    open<TfrmTransPenyesuaianStok>();
    QCOMPARE(count()->windowTitle(), QStringLiteral("Penyesuaian Stok"));
    type("RT01");
    press(Qt::Key_Return);
    QCOMPARE(count()->edtstoklama->text(), QStringLiteral("50"));
    pick(count()->edtAsalRak, 1);
    QCOMPARE(count()->edtstoklama->text(), QStringLiteral("12"));
    press(Qt::Key_Return);
    type("9");
    press(Qt::Key_Return);
    // Three steps down from the first reason stores "Koreksi Input", as the saved row shows.
    pick(count()->cbbalasan, 3);
    press(Qt::Key_Return);
    type("rak basah");
    // Enter after the note adds the line; nothing else is pressed.
    press(Qt::Key_Return);
    QCOMPARE(w->linesModel()->count(), 1);
    QCOMPARE(w->linesModel()->value(0, "stoklama").toInt(), 12);
    // Inputs empty for the next product.
    QCOMPARE(count()->edtKodeBarang->text(), QString());
    QCOMPARE(count()->edtstoklama->text(), QString());
    // -1 means no reason is selected, so the next line must have its reason chosen again.
    QCOMPARE(count()->cbbalasan->currentIndex(), -1);
    QCOMPARE(count()->edtCatatan->toPlainText(), QString());

    save();
    QCOMPARE(recorder().lastText(), Saved);
    QSqlQuery q(sharedConnection());
    QVERIFY(q.exec("select d.stoklama, d.stokbaru, d.keterangan, d.catatan, p.iduser from penyesuaian p"
                   " join penyesuaian_detail d on d.nopenyesuaian = p.nopenyesuaian"
                   " where d.kodebarang = 'RT01' and d.idrak = 2")
            && q.next());
    QCOMPARE(q.value(0).toInt(), 12);
    QCOMPARE(q.value(1).toInt(), 9);
    QCOMPARE(q.value(2).toString(), QStringLiteral("Koreksi Input"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("rak basah"));
    // iduser 1 is the user the window saves the count under.
    QCOMPARE(q.value(4).toInt(), 1);
    QCOMPARE(StockShop::stock("RT01", 2), 9);
    QCOMPARE(StockShop::stock("RT01", 1), 50);
    QCOMPARE(w->linesModel()->count(), 0);
}

void TestStockWindows::countTwoRacksAndAnEmptyOne()
{
    open<TfrmTransPenyesuaianStok>();
    // A count of 0 is taken, and a second count of rack 2 is refused. Saving then sets rack 1 to 0
    // and rack 2 to 15.
    countLine("RT01", 0, "0");
    countLine("RT01", 1, "15");
    QCOMPARE(w->linesModel()->count(), 2);
    countLine("RT01", 1, "16");
    QCOMPARE(recorder().lastText(), QStringLiteral("Duplication of Data"));
    save();
    QCOMPARE(recorder().lastText(), Saved);
    QCOMPARE(StockShop::stock("RT01", 1), 0);
    QCOMPARE(StockShop::stock("RT01", 2), 15);
    QCOMPARE(StockShop::count("penyesuaian_detail"), 2);
}

void TestStockWindows::countRefusesLine_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stokbaru");
    QTest::addColumn<int>("reasonSteps"); // -1: no reason chosen
    QTest::addColumn<QString>("message");
    QTest::newRow("no code") << "" << "5" << 0 << "Goods Code must be filled.";
    QTest::newRow("no count") << "RT01" << "" << 0 << "New Qty must be filled.";
    QTest::newRow("a sign is not taken") << "RT01" << "-" << 0 << "New Qty must be filled.";
    QTest::newRow("no reason") << "RT01" << "5" << -1 << "Information must be filled.";
}

void TestStockWindows::countRefusesLine()
{
    QFETCH(QString, code);
    QFETCH(QString, stokbaru);
    QFETCH(int, reasonSteps);
    open<TfrmTransPenyesuaianStok>();
    if (!code.isEmpty()) {
        type(code);
        press(Qt::Key_Return);
    }
    count()->edtstokbaru->setFocus();
    type(stokbaru);
    if (reasonSteps >= 0)
        count()->cbbalasan->setCurrentIndex(reasonSteps);
    QTest::mouseClick(w->BtnTambah, Qt::LeftButton);
    QTEST(recorder().lastText(), "message");
    QCOMPARE(w->linesModel()->count(), 0);
    // Delete with no line to delete gives its own message.
    QTest::mouseClick(w->BtnHapus, Qt::LeftButton);
    QCOMPARE(recorder().lastText(), QStringLiteral("Record must be filled."));
}

void TestStockWindows::countSearchCoversAllRacks()
{
    open<TfrmTransPenyesuaianStok>();
    int rows = -1;
    // The handler searches for "Bolu" and picks the first result.
    onNextModal([&](QWidget *m) {
        auto *f = qobject_cast<TfrmCariBarang *>(m);
        QVERIFY(f);
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->edtCari->setFocus();
        type("Bolu");
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        rows = f->qryCari->rowCount();
        f->dbgCari->setFocus();
        f->dbgCari->setCurrentIndex(f->dbgCari->model()->index(0, 0));
        press(Qt::Key_Return);
    });
    // F2 opens the search from the count window.
    press(Qt::Key_F2);
    // Bolu Pandan lies on rack C only, which no cashier may sell from.
    QCOMPARE(rows, 1);
    QTRY_COMPARE(count()->edtKodeBarang->text(), QStringLiteral("RT03"));
    QCOMPARE(count()->edtAsalRak->currentText(), QStringLiteral("Rak C"));
    // The stock shown, 10, is what RT03 holds on rack C.
    QCOMPARE(count()->edtstoklama->text(), QStringLiteral("10"));
}

void TestStockWindows::countFailureHalfWayKeepsTheLines()
{
    // Every UPDATE on barang_stok fails, so saving the count reaches the server and then rolls
    // back.
    exec("CREATE TRIGGER no_stock_today BEFORE UPDATE ON barang_stok FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'forced failure'");
    open<TfrmTransPenyesuaianStok>();
    countLine("RT01", 0, "7");
    save();
    QVERIFY(recorder().lastText().contains(QStringLiteral("forced failure")));
    // The window keeps the line after the failure, so the count can be saved again; nothing
    // reached the tables or the numbering.
    QCOMPARE(w->linesModel()->count(), 1);
    QCOMPARE(StockShop::count("penyesuaian"), 0);
    QCOMPARE(StockShop::count("penyesuaian_detail"), 0);
    QCOMPARE(StockShop::stock("RT01", 1), 50);
    QCOMPARE(StockShop::number("penyesuaian"), 0);
}

// ---- Pembelian Bahan Baku ---------------------------------------------------------------

void TestStockWindows::purchaseWorkedExample()
{
    open<TfrmTransPembelianBahan>();
    QCOMPARE(purchase()->windowTitle(), QStringLiteral("Pembelian Bahan Baku"));
    // The header from the keyboard: date, document number, supplier, account, note.
    purchase()->edTanggal->setFocus();
    // Enter on the date moves to the document number. A typed supplier name and account name then
    // select their entries: supplier 1 and account 2, as the saved row shows.
    press(Qt::Key_Return);
    type("INV-77");
    press(Qt::Key_Return);
    QCOMPARE(focused(), purchase()->cbbSupplier);
    type("CV Sumber Rejeki");
    press(Qt::Key_Return);
    type("Kas Besar");
    press(Qt::Key_Return);
    type("tepung bulanan");
    press(Qt::Key_Return);
    QCOMPARE(focused(), purchase()->edtKodeBahan);

    purchaseLine("TPG", "10", "12000");
    purchaseLine("GLA", "5", "3000");
    QCOMPARE(w->linesModel()->count(), 2);
    // 10 × 12000 + 5 × 3000 = 135000, shown with a dot between thousands.
    QCOMPARE(purchase()->lblTotal->text(), QStringLiteral("135.000"));

    save();
    QCOMPARE(recorder().lastText(), Saved);
    QSqlQuery q(sharedConnection());
    QVERIFY(q.exec("select nobukti, catatan, total, idkas, idsupplier, tanggal from pembelian") && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("INV-77"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("tepung bulanan"));
    QCOMPARE(q.value(2).toDouble(), 135000.0);
    QCOMPARE(q.value(3).toInt(), 2);
    QCOMPARE(q.value(4).toInt(), 1);
    QCOMPARE(q.value(5).toDate(), QDate::currentDate());
    // 500000 − 135000 = 365000.
    QCOMPARE(StockShop::saldo(2), 365000.0);
    QCOMPARE(StockShop::materialStock("TPG", 1), 15);
    QCOMPARE(StockShop::materialStock("GLA", 1), 7);
    // The lines go, the header's choices stay for the next purchase.
    QCOMPARE(w->linesModel()->count(), 0);
    QCOMPARE(purchase()->lblTotal->text(), QStringLiteral("0"));
    QCOMPARE(purchase()->edTanggal->date(), QDate::currentDate());
    QCOMPARE(purchase()->cbbSupplier->keyValue().toInt(), 1);
    QCOMPARE(purchase()->cbbKas->keyValue().toInt(), 2);
    QCOMPARE(purchase()->edNoNota->text(), QStringLiteral("INV-77"));
    QCOMPARE(purchase()->edCatatan->text(), QStringLiteral("tepung bulanan"));
}

void TestStockWindows::purchaseDeleteTakesEveryRackOfTheMaterial()
{
    open<TfrmTransPembelianBahan>();
    purchaseLine("TPG", "10", "12000", 0);
    purchaseLine("GLA", "5", "3000");
    // TPG is bought again on the second rack, so two lines carry the same material.
    purchaseLine("TPG", "4", "12000", 1);
    QCOMPARE(w->linesModel()->count(), 3);
    purchase()->dbgDetail->setFocus();
    purchase()->dbgDetail->setCurrentIndex(w->linesModel()->index(0, 0));
    // Deleting one TPG line removes both, leaving GLA at 5 × 3000 = 15000.
    press(Qt::Key_Delete);
    QCOMPARE(w->linesModel()->count(), 1);
    QCOMPARE(w->linesModel()->value(0, "kodebarangmentah").toString(), QStringLiteral("GLA"));
    QCOMPARE(purchase()->lblTotal->text(), QStringLiteral("15.000"));
}

void TestStockWindows::purchaseSaveChecks_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<bool>("kas");
    QTest::addColumn<bool>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("no supplier") << false << true << true << "Supplier must be filled.";
    QTest::newRow("no account") << true << false << true << "Alokasi Kas must be filled.";
    QTest::newRow("no lines") << true << true << false << "Item detail must be filled.";
}

void TestStockWindows::purchaseSaveChecks()
{
    QFETCH(bool, supplier);
    QFETCH(bool, kas);
    QFETCH(bool, line);
    open<TfrmTransPembelianBahan>();
    // The header choices are set by key value rather than typed, so each row leaves exactly one
    // check failing.
    if (supplier)
        purchase()->cbbSupplier->setKeyValue(1);
    if (kas)
        purchase()->cbbKas->setKeyValue(2);
    if (line)
        purchaseLine("TPG", "1", "12000");
    save();
    QTEST(recorder().lastText(), "message");
    QCOMPARE(StockShop::count("pembelian"), 0);
    QCOMPARE(StockShop::saldo(2), 500000.0);
}

// A line's price and the purchase's total are bounded by their columns: the
// price when the line is added, the total when the purchase is saved, each
// before anything reaches the server.
void TestStockWindows::purchaseNumbersBeyondTheirColumnsAreRefused_data()
{
    QTest::addColumn<QString>("jumlah");
    QTest::addColumn<QString>("harga");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("message");
    // A price of 10^15 is one more than the bound, so the line is refused and no line is added. A
    // quantity of 999999 at 999999999999 gives 999,998,999,999,000,001, far past the bound, so
    // that line is taken and the total is refused at save.
    QTest::newRow("price") << "1" << "1000000000000000" << 0
                           << "Harga Beli tidak boleh melebihi 999.999.999.999.999!";
    QTest::newRow("total") << "999999" << "999999999999" << 1 << "TOTAL tidak boleh melebihi 999.999.999.999.999!";
}

void TestStockWindows::purchaseNumbersBeyondTheirColumnsAreRefused()
{
    QFETCH(QString, jumlah);
    QFETCH(QString, harga);
    QFETCH(int, lines);
    open<TfrmTransPembelianBahan>();
    purchase()->cbbSupplier->setKeyValue(1);
    purchase()->cbbKas->setKeyValue(2);
    purchaseLine("TPG", jumlah, harga);
    QCOMPARE(w->linesModel()->count(), lines);
    save();
    // The first recorded message is read, because in the price row the save that follows records a
    // second one.
    QTEST(recorder().texts().value(0), "message");
    QCOMPARE(StockShop::count("pembelian"), 0);
    QCOMPARE(StockShop::saldo(2), 500000.0);
}

void TestStockWindows::purchaseFailureHalfWayKeepsTheLines()
{
    // The cash routine is the purchase save's last step, so everything before it must roll back.
    breakRoutine("sp_update_saldo_kas", "IN p_idkas INT, IN p_jumlah DECIMAL(19,4), IN p_tanda VARCHAR(1)");
    open<TfrmTransPembelianBahan>();
    purchase()->cbbSupplier->setKeyValue(1);
    purchase()->cbbKas->setKeyValue(2);
    purchaseLine("TPG", "10", "12000");
    save();
    QVERIFY(recorder().lastText().contains(QStringLiteral("forced failure")));
    QCOMPARE(w->linesModel()->count(), 1);
    QCOMPARE(StockShop::count("pembelian"), 0);
    QCOMPARE(StockShop::count("pembelian_detail"), 0);
    QCOMPARE(StockShop::materialStock("TPG", 1), 5);
    QCOMPARE(StockShop::saldo(2), 500000.0);
    QCOMPARE(StockShop::number("pembelian"), 0);
}

// ---- Show procedures --------------------------------------------------------------------

void TestStockWindows::menuOpensTheWindows_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("title");
    QTest::newRow("Produk Masuk") << 0 << "Produk Masuk";
    QTest::newRow("Penyesuaian Stok") << 1 << "Penyesuaian Stok";
    QTest::newRow("Pembelian Bahan") << 2 << "Pembelian Bahan Baku";
}

void TestStockWindows::menuOpensTheWindows()
{
    QFETCH(int, which);
    QString title;
    bool codeFocused = false;
    // The handler runs when the window opens modally: it records the title and whether the code
    // input has focus, then Escape closes the window.
    onNextModal([&](QWidget *m) {
        title = m->windowTitle();
        auto *f = qobject_cast<TfrmLineDocument *>(m);
        QVERIFY(f);
        codeFocused = f->focusWidget() == f->codeInput();
        press(Qt::Key_Escape); // closes without a question
    });
    // The column "which" indexes this list, in the order of the data rows.
    const QList<void (*)()> show{ShowProdukMasuk, ShowPenyesuaianStok, ShowPembelianBahan};
    show[which]();
    QTEST(title, "title");
    QVERIFY(codeFocused);
    // No message was recorded, so Escape on an empty window asks nothing.
    QVERIFY(recorder().texts().isEmpty());
}

// Supplies main for this window test class.
KANDIRA_TEST_MAIN(TestStockWindows)
#include "tst_stock_windows.moc"

// The till and its payment window, driven from the keyboard as a cashier
// does; results are read from the widgets and from the database.

#include "Messages.h"
#include "PenjualanKasirBayarUnit.h"
#include "PrintJob.h"
#include "ReceiptPrinterSupport.h"
#include "PenjualanKasirUnit.h"
#include "SalesFixture.h"
#include "TestSupport.h"

#include "FormatSettings.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QTemporaryDir>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Short local names for the support helpers, so that each test body reads as the keys a cashier
// presses and the places those keys are expected to land.
QWidget *focused() { return keyTarget(); }
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { pressKey(key, modifiers); }
void type(const QString &text) { typeKeys(text); }

} // namespace

// Each slot runs against a shop filled anew by init() and a till opened for it, and cleanup()
// tears both down again. The helpers drive the till from the keyboard. A modal window such as
// payment or search is handled by a callback that is registered with onNextModal before the key
// that opens it, because that key does not return until the modal has closed. The recorder
// collects every message, answer and shown report, and the assertions read from it.
class TestPenjualanKasir : public QObject {
    Q_OBJECT
    SalesShop shop;
    // A QPointer turns null when the widget is destroyed, so QVERIFY(w) after closing shows that
    // the window was hidden and not freed, and the delete in cleanup() is harmless if the window
    // is already gone.
    QPointer<TfrmTransPenjualanKasir> w;
    // One directory serves the whole test object; the fake printer file inside it is recreated by
    // useReceiptPrinter() whenever a slot needs one.
    QTemporaryDir m_dir;

    // A file stands in for the USB receipt printer (or the system printer).
    void useReceiptPrinter(bool thermal)
    {
        // Removing and then recreating the file empty keeps bytes from an earlier slot out of
        // printed(). The QFile temporary closes again at the end of its statement, and opening it
        // WriteOnly is what creates the file.
        QFile::remove(usbDevice());
        QFile(usbDevice()).open(QIODevice::WriteOnly);
        ReceiptPrinter p;
        // Both kinds get the same device path, but only the UsbDevice kind is expected to write to
        // it. In the drawer test the System kind leaves the file without image or pulses and shows
        // a report preview instead.
        p.kind = thermal ? ReceiptPrinter::Kind::UsbDevice : ReceiptPrinter::Kind::System;
        p.device = usbDevice();
        setWorkstationPrinter(p);
    }
    QString usbDevice() const { return m_dir.filePath(QStringLiteral("lp0")); }
    // What the printer received since the last call.
    DecodedReceipt printed()
    {
        // Waiting, reading everything and then truncating to zero means each call returns only
        // what was written since the previous call, so two calls in one slot separate the sale's
        // output from the F6 reprint.
        WaitForReceiptPrinter();
        QFile f(usbDevice());
        f.open(QIODevice::ReadWrite);
        const QByteArray bytes = f.readAll();
        f.resize(0);
        return DecodeEscPos(bytes);
    }

    // Opens the till as "Kasir Toko" does, without its modal loop.
    void open()
    {
        // A fresh window for each slot, with PrepareSale before show as the menu does;
        // closingAsksAndReopeningStartsEmpty calls PrepareSale again on the same window to start a
        // new sale. Key events need an active window, hence the activation and the wait.
        w = new TfrmTransPenjualanKasir;
        w->setObjectName(QStringLiteral("frmTransPenjualanKasir"));
        w->PrepareSale();
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The first keys of every test are a product code.
        w->edtKodeBarang->setFocus();
    }

    // Code, Enter, quantity, Enter, price as looked up, Enter, the discount
    // option, Enter, the discount, Enter.
    void ringUp(const QString &code, const QString &jumlah, const QString &persen = QString(),
                const QString &nominal = QString())
    {
        // A desktop gives the till back its activation when a dialog closes;
        // the offscreen platform does not.
        QVERIFY(reactivate(w));
        // Return after the code looks it up. Return after the quantity moves on, and the next
        // Return keeps the looked-up price. Worked example: ringUp("RT01", "3", "10") gives 3 ×
        // 10.000 less 10 % per unit, which is 27.000.
        w->edtKodeBarang->setFocus();
        type(code);
        press(Qt::Key_Return);
        type(jumlah);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        // When an amount is given it wins over a percentage: the radio is switched and only the
        // amount is typed.
        if (!nominal.isEmpty())
            w->rbDiskonNominal->setChecked(true);
        press(Qt::Key_Return);
        // An empty percentage types nothing, so the line carries no discount.
        type(nominal.isEmpty() ? persen : nominal);
        press(Qt::Key_Return);
    }

    // F9, then customer UMUM, cash terms, the amount paid and Save by mouse;
    // `print` answers "Cetak Nota?".
    void paySale(const QString &bayar, MsgAnswer print)
    {
        // bayar and print are copied into the callback because it runs inside the modal loop
        // opened by F9. The print answer is queued before the click so that the "Cetak Nota?"
        // question gets it.
        onNextModal([&, bayar, print](QWidget *m) {
            auto *pay = qobject_cast<TfrmTransPenjualanKasirBayar *>(m);
            QVERIFY(pay);
            pay->cbbPelanggan->setText(QStringLiteral("UMUM"));
            pay->cbbTermin->setText(QStringLiteral("TUNAI"));
            pay->edtBayar->setText(bayar);
            recorder().answerNext(print);
            QTest::mouseClick(pay->btnSimpan, Qt::LeftButton);
            // If Save was refused, the window is still up; rejecting it ends the modal loop so
            // that press(F9) returns and the test can check that the sale was kept.
            if (pay->isVisible())
                pay->reject();
        });
        press(Qt::Key_F9);
    }

    // Cells are read by field name through columnOf, and their display text comes formatted, for
    // example "27.000" or "10,00".
    QString cell(int row, const QString &field)
    {
        return w->lines()->index(row, w->lines()->columnOf(field)).data().toString();
    }

private slots:
    void init()
    {
        // Every slot gets a fresh database, so each one that checks a note number sees the first
        // sale as JL0000001.
        shop.start();
        open();
    }
    void cleanup()
    {
        // Modal callbacks that never fired are dropped so that they cannot catch the next slot's
        // windows. The window goes next, and then pending printer work is awaited and the printer
        // reset, all before the database is finished.
        cancelModalActions();
        delete w;
        WaitForReceiptPrinter();
        setWorkstationPrinter(ReceiptPrinter());
        shop.finish();
    }

    void fillsTheScreenAsTheWindowManagerMaximises();
    void lookupFillsTheLineInputs();
    void workedExampleLine();
    void amountDiscountShowsItsPercentage();
    void sameProductFromTwoRacksButNotTwiceFromOne();
    void f2SearchesTheCashiersRacks();
    // Each _data slot supplies rows to the slot of the same name, and QtTest runs that slot once
    // per row.
    void quantityAgainstStock_data();
    void quantityAgainstStock();
    void codeNotSellableHere_data();
    void codeNotSellableHere();
    void retypedCodeMustBeLookedUpAgain();
    void delRemovesALine();
    void gridEditsGoThroughTheSameChecks();
    void discountBoundsAndPriceChange();
    void payWithoutLinesWarns();
    void payment_data();
    void payment();
    void oversellAtSaveIsRefusedAndKeepsTheSale();
    void closingAsksAndReopeningStartsEmpty();
    void receiptIsShownAfterTheSale();
    void failedPrintKeepsTheSale();
    void f6ReprintsTheLastSale();
    void drawerOpensAfterASalePaidAtTheCounter_data();
    void drawerOpensAfterASalePaidAtTheCounter();
    void f7OpensTheDrawerForItsRight_data();
    void f7OpensTheDrawerForItsRight();
    void printerAwayKeepsTheSale();
    void scannerBurstIsACode_data();
    void scannerBurstIsACode();
};

void TestPenjualanKasir::lookupFillsTheLineInputs()
{
    // The fixture makes user 1 the current user, and cashier "KASIR 1" belongs to user 1.
    QCOMPARE(w->Label_kasir->text(), QStringLiteral("KASIR 1"));
    QCOMPARE(w->dtTanggal->date(), QDate::currentDate());
    type("rt01"); // upper case whatever is typed
    QCOMPARE(w->edtKodeBarang->text(), QStringLiteral("RT01"));
    press(Qt::Key_Return);
    QCOMPARE(w->edtNamabarang->text(), QStringLiteral("Roti Tawar"));
    // Prices show with a dot for thousands. RT01 also lies on rack B with 20, but the lookup fills
    // in rack A and its stock of 50.
    QCOMPARE(w->edtHarga->text(), QStringLiteral("10.000"));
    QCOMPARE(w->edtRak->text(), QStringLiteral("Rak A"));
    QCOMPARE(w->Label_Stok->text(), QStringLiteral("50"));
    QCOMPARE(focused(), w->edtJumlah);
}

void TestPenjualanKasir::workedExampleLine()
{
    // 3 × 10.000 = 30.000. The 10 % comes to 1.000 per unit, which is what the nominal column
    // holds (not 3.000), and 30.000 − 3 × 1.000 = 27.000. The second line adds 2 × 15.000 for a
    // total of 57.000.
    ringUp("RT01", "3", "10");
    // A line that goes in cleanly shows no message at all.
    QVERIFY(recorder().texts().isEmpty());
    QCOMPARE(w->lines()->count(), 1);
    QCOMPARE(cell(0, "discountitem_nominal"), QStringLiteral("1.000"));
    QCOMPARE(cell(0, "discountitem_persentase"), QStringLiteral("10,00"));
    QCOMPARE(cell(0, "subtotal"), QStringLiteral("27.000"));
    QCOMPARE(cell(0, "namabarang"), QStringLiteral("Roti Tawar"));
    QCOMPARE(cell(0, "rak"), QStringLiteral("Rak A"));
    QCOMPARE(w->lblGrandTotal->text(), QStringLiteral("27.000"));
    // The inputs are empty again, ready for the next code.
    QCOMPARE(focused(), w->edtKodeBarang);
    QVERIFY(w->edtKodeBarang->text().isEmpty() && w->edtJumlah->text().isEmpty());
    ringUp("RT02", "2");
    QCOMPARE(w->lblGrandTotal->text(), QStringLiteral("57.000"));
}

void TestPenjualanKasir::amountDiscountShowsItsPercentage()
{
    // The same steps as ringUp, stopped midway to watch the discount inputs switch.
    w->edtKodeBarang->setFocus();
    type("RT01");
    press(Qt::Key_Return);
    type("1");
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    w->rbDiskonNominal->setChecked(true);
    // Choosing an amount disables the percentage input and enables the amount input.
    QVERIFY(!w->edtDiskonPersentase->isEnabled() && w->edtDiskonNominal->isEnabled());
    press(Qt::Key_Return);
    QCOMPARE(focused(), w->edtDiskonNominal);
    // The percentage follows while the amount is typed, before any Enter: 1.500 of 10.000 is 15,00
    // %. The line's subtotal is then 10.000 − 1.500 = 8.500.
    type("1500");
    QCOMPARE(w->edtDiskonPersentase->text(), QStringLiteral("15,00"));
    press(Qt::Key_Return);
    QCOMPARE(cell(0, "subtotal"), QStringLiteral("8.500"));
}

void TestPenjualanKasir::sameProductFromTwoRacksButNotTwiceFromOne()
{
    // The first line comes from rack A, which is where the plain lookup of RT01 lands.
    ringUp("RT01", "1");
    // Rack B, as the goods search hands it over.
    ChosenGoods rackB;
    rackB.kodebarang = QStringLiteral("RT01");
    rackB.namabarang = QStringLiteral("Roti Tawar");
    rackB.idrak = 2;
    rackB.rak = QStringLiteral("Rak B");
    rackB.stok = 20;
    rackB.hargajual = 10000;
    // Handing over the chosen goods stands in for picking them in the search window, and focus
    // goes straight to the quantity.
    w->AcceptChosenGoods(rackB);
    QCOMPARE(focused(), w->edtJumlah);
    type("2");
    // The four Returns are quantity, price, discount option and an empty discount, which adds the
    // rack B line.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QCOMPARE(w->lines()->count(), 2);
    // RT01 from rack A again: the same product and rack are refused, while the first line keeps
    // its quantity of 1.
    ringUp("RT01", "5");
    QCOMPARE(recorder().lastText(), QStringLiteral("Duplication of Data"));
    QCOMPARE(w->lines()->count(), 2);
    QCOMPARE(cell(0, "jumlahitem"), QStringLiteral("1"));
    // The inputs keep what was typed.
    QCOMPARE(w->edtKodeBarang->text(), QStringLiteral("RT01"));
    QCOMPARE(w->edtJumlah->text(), QStringLiteral("5"));
}

void TestPenjualanKasir::f2SearchesTheCashiersRacks()
{
    int rows = -1;
    QString label;
    // The search window runs in its own modal loop, so its result is gathered into these locals.
    // The row count is read after the search, then the second row (Down from row 0) is handed over
    // with Return.
    onNextModal([&](QWidget *m) {
        auto *f = qobject_cast<TfrmCariBarang *>(m);
        QVERIFY(f);
        label = f->lblCari->text();
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->edtCari->setFocus();
        type("Roti");
        press(Qt::Key_Return); // to the search button
        press(Qt::Key_Return); // searches
        rows = f->qryCari->rowCount();
        f->dbgCari->setFocus();
        f->dbgCari->setCurrentIndex(f->dbgCari->model()->index(0, 0));
        press(Qt::Key_Down);
        press(Qt::Key_Return);
    });
    press(Qt::Key_F2);
    QCOMPARE(label, QStringLiteral("Nama Barang"));
    // Roti Tawar on racks A and B, Roti Coklat on A; not the inactive one, not rack C.
    QCOMPARE(rows, 3);
    // QTRY_ polls, so these checks hold even if the chosen row reaches the till only after the
    // search window's loop has ended.
    QTRY_COMPARE(w->edtRak->text(), QStringLiteral("Rak B"));
    QCOMPARE(w->edtKodeBarang->text(), QStringLiteral("RT01"));
    QCOMPARE(w->Label_Stok->text(), QStringLiteral("20"));
    QTRY_COMPARE(w->focusWidget(), w->edtJumlah);
}

void TestPenjualanKasir::quantityAgainstStock_data()
{
    // An empty warning means the line is accepted silently. RT02 on rack A holds exactly 4, so 5
    // is refused, 4 passes, and both 0 and nothing count as a missing quantity.
    QTest::addColumn<QString>("jumlah");
    QTest::addColumn<QString>("warning");
    // RT02 on rack A holds 4.
    QTest::newRow("above the stock") << "5" << "Penjualan tidak boleh melebihi Stok Persediaan!";
    QTest::newRow("equal to the stock") << "4" << "";
    QTest::newRow("zero") << "0" << "Jumlah must be filled.";
    QTest::newRow("empty") << "" << "Jumlah must be filled.";
}

void TestPenjualanKasir::quantityAgainstStock()
{
    QFETCH(QString, jumlah);
    QFETCH(QString, warning);
    // ringUp presses on through the remaining Returns after a refusal; the refused line is still
    // absent and focus ends back on the quantity.
    ringUp("RT02", jumlah);
    QCOMPARE(recorder().lastText(), warning);
    QCOMPARE(w->lines()->count(), warning.isEmpty() ? 1 : 0);
    if (!warning.isEmpty())
        QCOMPARE(focused(), w->edtJumlah);
}

void TestPenjualanKasir::codeNotSellableHere_data()
{
    // Three different reasons end in the same "Data not found": a product with aktif 0, a product
    // stocked only on rack C, where the cashier's tick is off, and a code with no product.
    QTest::addColumn<QString>("code");
    QTest::newRow("inactive product") << "OLD";
    QTest::newRow("only on a rack without access") << "RT03";
    QTest::newRow("unknown code") << "ZZ99";
}

void TestPenjualanKasir::codeNotSellableHere()
{
    QFETCH(QString, code);
    // The code is looked up with Return, and after a failure the name stays empty and the cashier
    // stays on the code.
    type(code);
    press(Qt::Key_Return);
    QCOMPARE(recorder().lastText(), QStringLiteral("Data not found"));
    QVERIFY(w->edtNamabarang->text().isEmpty());
    QCOMPARE(focused(), w->edtKodeBarang);
}

void TestPenjualanKasir::retypedCodeMustBeLookedUpAgain()
{
    type("RT01");
    press(Qt::Key_Return);
    QCOMPARE(w->edtRak->text(), QStringLiteral("Rak A"));
    // Back to the code and change it without Enter: the looked-up item is gone.
    w->edtKodeBarang->setFocus();
    // Backspace and "2" turn RT01 into RT02 without a lookup, which clears the name and the rack.
    press(Qt::Key_Backspace);
    type("2");
    QVERIFY(w->edtNamabarang->text().isEmpty() && w->edtRak->text().isEmpty());
    w->edtJumlah->setFocus();
    type("1");
    // Enter from the discount input tries to add the line, and it is refused because the name is
    // empty.
    w->edtDiskonPersentase->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(recorder().lastText(), QStringLiteral("Nama Produk must be filled."));
    QCOMPARE(w->lines()->count(), 0);
    QCOMPARE(focused(), w->edtKodeBarang);
}

void TestPenjualanKasir::delRemovesALine()
{
    // After 10.000 + 15.000, deleting the first row leaves RT02 alone at 15.000. The second Delete
    // removes the row that is left, and the total then shows empty text rather than "0"; neither
    // Delete asks for confirmation.
    ringUp("RT01", "1");
    ringUp("RT02", "1");
    w->dbgPenjualan->setFocus();
    w->dbgPenjualan->setCurrentIndex(w->lines()->index(0, 0));
    press(Qt::Key_Delete);
    QCOMPARE(w->lines()->count(), 1);
    QCOMPARE(cell(0, "kodebarang"), QStringLiteral("RT02"));
    QCOMPARE(w->lblGrandTotal->text(), QStringLiteral("15.000"));
    press(Qt::Key_Delete);
    QCOMPARE(w->lines()->count(), 0);
    QCOMPARE(w->lblGrandTotal->text(), QString());
    QVERIFY(recorder().texts().isEmpty());
}

void TestPenjualanKasir::gridEditsGoThroughTheSameChecks()
{
    // RT02 with quantity 2 and 10 % off. Each edit selects the field's cell on row 0, types into
    // it, commits with Return and waits until no line editor holds the focus.
    ringUp("RT02", "2", "10");
    auto edit = [&](const QString &field, const QString &text) {
        w->dbgPenjualan->setFocus();
        w->dbgPenjualan->setCurrentIndex(w->lines()->index(0, w->lines()->columnOf(field)));
        // Typing on a cell opens its editor with what is typed (F2 is the
        // till's search key here).
        type(text.left(1));
        type(text.mid(1)); // into the editor the first key opened
        press(Qt::Key_Return);
        // The item view commits an editor's value on its next turn of the loop.
        QTRY_VERIFY(!qobject_cast<QLineEdit *>(focused()));
    };
    // Rack A holds 4 RT02, so the grid refuses 5 and 0 with the same messages as the inputs and
    // keeps 2, then takes 4.
    edit("jumlahitem", "5");
    QCOMPARE(recorder().lastText(), QStringLiteral("Penjualan tidak boleh melebihi Stok Persediaan!"));
    QCOMPARE(cell(0, "jumlahitem"), QStringLiteral("2"));
    edit("jumlahitem", "0");
    QCOMPARE(recorder().lastText(), QStringLiteral("Jumlah must be filled."));
    QCOMPARE(cell(0, "jumlahitem"), QStringLiteral("2"));
    edit("jumlahitem", "4");
    QCOMPARE(cell(0, "jumlahitem"), QStringLiteral("4"));
    // A new price: the 10 % stays, its amount follows.
    edit("hargajual", "20.000");
    QCOMPARE(cell(0, "hargajual"), QStringLiteral("20.000"));
    QCOMPARE(cell(0, "discountitem_nominal"), QStringLiteral("2.000"));
    QCOMPARE(cell(0, "subtotal"), QStringLiteral("72.000"));
    QCOMPARE(w->lblGrandTotal->text(), QStringLiteral("72.000"));
}

void TestPenjualanKasir::discountBoundsAndPriceChange()
{
    // 101 % is refused and no line is added.
    ringUp("RT01", "1", "101");
    // The percentage input takes at most three digits before the comma.
    QCOMPARE(recorder().lastText(), QStringLiteral("Diskon tidak boleh melebihi 100%!"));
    QCOMPARE(w->lines()->count(), 0);
    w->edtDiskonPersentase->clear();
    w->rbDiskonNominal->setChecked(true);
    w->edtDiskonNominal->setFocus();
    // 12.000 of discount on a 10.000 price is refused.
    type("12000");
    press(Qt::Key_Return);
    QCOMPARE(recorder().lastText(), QStringLiteral("Diskon tidak boleh melebihi Harga!"));
    QCOMPARE(w->lines()->count(), 0);
    // Rp 1.000 stays when the price changes; the percentage follows.
    w->edtDiskonNominal->setFocus();
    // Ctrl+A selects the old value so the typing replaces it. 1.000 of 10.000 is 10,00 %. When the
    // price becomes 8.000, 1.000 of 8.000 is 12,50 %, and the line adds at 8.000 − 1.000 = 7.000.
    press(Qt::Key_A, Qt::ControlModifier);
    type("1000");
    QCOMPARE(w->edtDiskonPersentase->text(), QStringLiteral("10,00"));
    w->edtHarga->setFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    type("8000");
    QCOMPARE(w->edtDiskonPersentase->text(), QStringLiteral("12,50"));
    w->edtDiskonNominal->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(cell(0, "subtotal"), QStringLiteral("7.000"));
}

void TestPenjualanKasir::payWithoutLinesWarns()
{
    // The callback only notes whether any modal appeared. The short wait gives a payment window
    // time to show, so !opened shows that F9 stopped at the warning.
    bool opened = false;
    onNextModal([&](QWidget *m) {
        opened = true;
        static_cast<QDialog *>(m)->reject();
    });
    press(Qt::Key_F9);
    QCOMPARE(recorder().lastText(), QStringLiteral("detail penjualan must be filled."));
    QCOMPARE(focused(), w->edtKodeBarang);
    QTest::qWait(50);
    QVERIFY(!opened);
}

void TestPenjualanKasir::payment_data()
{
    // Every row rings up the same 75.000. jumlahtotal stays 75.000 in all of them, and the cash
    // account grows by what was kept, which is never more than the net: paid 100.000 on 75.000
    // adds 75.000, paid 50.000 adds 50.000 and leaves the sale unpaid with change −25.000. 10 %
    // off gives 75.000 − 7.500 = 67.500 net.
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QString>("diskon");
    QTest::addColumn<QString>("bayar");
    QTest::addColumn<QString>("bersih");
    QTest::addColumn<QString>("kembali");
    QTest::addColumn<int>("lunas");
    QTest::addColumn<double>("kas");
    QTest::addColumn<QDate>("jatuhtempo");
    const QDate today = QDate::currentDate();
    // 75.000: three Bolu-priced loaves of Roti Coklat at 25.000.
    QTest::newRow("paid 100.000 on 75.000") << "TUNAI" << "" << "100000" << "75.000" << "25.000" << 1 << 75000.0 << today;
    QTest::newRow("10 % off, paid exactly") << "TUNAI" << "10" << "67500" << "67.500" << "0" << 1 << 67500.0 << today;
    QTest::newRow("paid 50.000 on 75.000") << "TUNAI" << "" << "50000" << "75.000" << "-25.000" << 0 << 50000.0 << today;
    // The 30 HARI term (30 days in the fixture) leaves the sale unpaid even with 100.000 paid, and
    // it is due 30 days from today.
    QTest::newRow("30 days") << "30 HARI" << "" << "100000" << "75.000" << "25.000" << 0 << 75000.0 << today.addDays(30);
}

void TestPenjualanKasir::payment()
{
    QFETCH(QString, termin);
    QFETCH(QString, diskon);
    QFETCH(QString, bayar);
    // RT01 is rung up at 10.000; the price edit below turns the line into 3 × 25.000.
    ringUp("RT01", "3");
    // The grid's price is edited to 25.000: 75.000 in all.
    w->lines()->setData(w->lines()->index(0, 2), 25000.0);
    QCOMPARE(w->lblGrandTotal->text(), QStringLiteral("75.000"));

    QString shownNet, shownChange, grandTotal, kas;
    // The grand total and the cash account are read as the payment window opens; the account is
    // "Kas Toko", the cashier's account in the fixture. The window is then walked by keyboard:
    // customer, terms, note discount, amount paid, change and Save. Net and change are read right
    // after the amount is typed, before any Enter.
    onNextModal([&](QWidget *m) {
        auto *pay = qobject_cast<TfrmTransPenjualanKasirBayar *>(m);
        QVERIFY(pay);
        grandTotal = pay->edtGrandTotal->text();
        kas = pay->edtKas->text();
        QCOMPARE(focused(), pay->cbbPelanggan);
        type("UMUM");
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), pay->cbbTermin);
        type(termin);
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), pay->edtDiscountNota_Persentase);
        type(diskon);
        press(Qt::Key_Return);
        QCOMPARE(focused(), pay->edtBayar);
        type(bayar);
        shownNet = pay->edtTotalBersih->text();
        shownChange = pay->edtKembali->text();
        press(Qt::Key_Return);
        QCOMPARE(focused(), pay->edtKembali);
        QCOMPARE(pay->edtKembali->text(), shownChange);
        // Queued ahead, this answer goes to the next question the window asks, which the final
        // message check shows to be "Cetak Nota?".
        recorder().answerNext(MsgAnswer::Cancel); // "Cetak Nota?"
        press(Qt::Key_Return);
        QCOMPARE(focused(), pay->btnSimpan);
        press(Qt::Key_Return);
    });
    press(Qt::Key_F9);
    QCOMPARE(grandTotal, QStringLiteral("75.000"));
    QCOMPARE(kas, QStringLiteral("Kas Toko"));
    QTEST(shownNet, "bersih");
    QTEST(shownChange, "kembali");
    QCOMPARE(recorder().texts(), (QStringList{"Cetak Nota?", MsgSaved}));

    // One sale row and one detail row, for 3 × RT01 from rack 1. Stock on rack A drops from 50 to
    // 47, and the balance of cash account 1 starts from the fixture's 0.
    QCOMPARE(SalesShop::count("penjualan"), 1);
    QTEST(scalar("select statuslunas from penjualan").toInt(), "lunas");
    QTEST(scalar("select jatuhtempo from penjualan").toDate(), "jatuhtempo");
    QCOMPARE(scalar("select jumlahtotal from penjualan").toDouble(), 75000.0);
    // The paid amount is stored as typed, parsed to a number.
    QCOMPARE(scalar("select jumlahbayar from penjualan").toDouble(), parseNumber(bayar));
    QTEST(SalesShop::saldo(), "kas");
    QCOMPARE(scalar("select concat(nonotajual, ' ', kodebarang, ' ', jumlahitem, ' ', idrak) from penjualan_detail")
                 .toString(),
             QStringLiteral("JL0000001 RT01 3 1"));
    QCOMPARE(SalesShop::stock("RT01", 1), 47);
    // Ready for the next customer.
    QCOMPARE(w->lines()->count(), 0);
    QCOMPARE(w->lblGrandTotal->text(), QString());
}

void TestPenjualanKasir::oversellAtSaveIsRefusedAndKeepsTheSale()
{
    // All 4 RT02 on rack A. The stock is then lowered behind the till's back, so only the check
    // made at save time can catch it.
    ringUp("RT02", "4");
    QCOMPARE(w->lines()->count(), 1);
    // Another till sells one of the four meanwhile.
    exec("UPDATE barang_stok SET stok = 3 WHERE kodebarang = 'RT02' AND idrak = 1");
    paySale(QStringLiteral("60000"), MsgAnswer::Ok);
    // The refusal names the product, the rack and the stock now held. Nothing is stored, stock and
    // balance are unchanged, and the line stays for the cashier; paySale's reject closes the
    // payment window.
    QCOMPARE(recorder().lastText(),
             QStringLiteral("Penjualan tidak boleh melebihi Stok Persediaan!\nRT02 - Roti Coklat (Rak A): Stok 3"));
    QCOMPARE(SalesShop::count("penjualan"), 0);
    QCOMPARE(SalesShop::stock("RT02", 1), 3);
    QCOMPARE(SalesShop::saldo(), 0.0);
    QCOMPARE(w->lines()->count(), 1);
}

void TestPenjualanKasir::closingAsksAndReopeningStartsEmpty()
{
    // Escape asks, and Cancel keeps the till open. The second Escape has no answer queued, and the
    // window then hides.
    ringUp("RT01", "1");
    recorder().answerNext(MsgAnswer::Cancel);
    press(Qt::Key_Escape);
    QCOMPARE(recorder().lastText(), QStringLiteral("Are you sure you want to exit from Cashier?"));
    QVERIFY(w->isVisible());
    press(Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(w); // hidden, not freed
    // Calling PrepareSale on the same hidden window starts a new, empty sale.
    w->PrepareSale();
    QCOMPARE(w->lines()->count(), 0);
    QCOMPARE(w->lblGrandTotal->text(), QString());
}

void TestPenjualanKasir::receiptIsShownAfterTheSale()
{
    // 27.000 + 15.000 = 42.000, paid with 50.000. Answering Ok shows the receipt as a preview,
    // with one dataset row per sale line.
    ringUp("RT01", "3", "10");
    ringUp("RT02", "1");
    paySale(QStringLiteral("50000"), MsgAnswer::Ok);
    QCOMPARE(recorder().texts(), (QStringList{"Cetak Nota?", MsgSaved}));
    QCOMPARE(recorder().reports().size(), 1);
    const RecordingPrompt::ShownReport r = recorder().reports().first();
    QCOMPARE(r.templateName, QStringLiteral("NotaJualToko"));
    QCOMPARE(r.datasetName, QStringLiteral("Nota"));
    QCOMPARE(r.mode, ReportMode::Preview);
    QCOMPARE(r.rows, 2);
    for (const char *column : {"nonotajual", "tanggal", "jumlahtotal", "total_bersih", "uname", "Kas", "termin",
                               "pelanggan", "kodebarang", "jumlahitem", "hargajual", "discountitem_nominal", "idrak",
                               "subtotal", "namabarang"})
        QVERIFY2(r.columns.contains(QString::fromLatin1(column)), column);
    QVERIFY(r.html.contains(QStringLiteral("JL0000001")));
    QVERIFY(r.html.contains(QStringLiteral("Roti Coklat")));
}

void TestPenjualanKasir::failedPrintKeepsTheSale()
{
    ringUp("RT01", "2");
    // The receipt's statement fails, after the sale has been stored.
    exec("ALTER TABLE `user` CHANGE uname nama_login VARCHAR(50) NOT NULL");
    paySale(QStringLiteral("20000"), MsgAnswer::Ok);
    QCOMPARE(recorder().texts().size(), 3);
    QVERIFY(recorder().texts().at(1).startsWith(QStringLiteral("Nota JL0000001 tidak dapat dicetak; penjualan sudah tersimpan.")));
    QCOMPARE(recorder().lastText(), MsgSaved);
    QCOMPARE(SalesShop::count("penjualan"), 1);
    QCOMPARE(SalesShop::stock("RT01", 1), 48);
    QCOMPARE(SalesShop::saldo(), 20000.0);
    QCOMPARE(w->lines()->count(), 0);
}

void TestPenjualanKasir::f6ReprintsTheLastSale()
{
    // Without a sale F6 shows nothing. The two sales decline their receipts, so the F6 reprint is
    // the only report and names the second note.
    press(Qt::Key_F6); // no sale yet: nothing to show
    QCOMPARE(recorder().reports().size(), 0);
    ringUp("RT01", "1");
    paySale(QStringLiteral("10000"), MsgAnswer::Cancel);
    ringUp("RT02", "1");
    paySale(QStringLiteral("15000"), MsgAnswer::Cancel);
    QCOMPARE(recorder().reports().size(), 0);
    press(Qt::Key_F6);
    QCOMPARE(recorder().reports().size(), 1);
    QVERIFY(recorder().reports().first().html.contains(QStringLiteral("JL0000002")));
    press(Qt::Key_F5); // no behaviour
    QCOMPARE(recorder().reports().size(), 1);
}

// Maximised rather than sized to the screen (a title bar would push the key
// hints off a 1366x768 screen); the grid's columns fill its width, each with
// a title.
void TestPenjualanKasir::fillsTheScreenAsTheWindowManagerMaximises()
{
    // The maximum height beyond the current one shows the size is not fixed, and the status bar
    // must lie wholly inside the window.
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    QVERIFY(w->maximumSize().height() > w->height()); // not pinned to its first size
    QVERIFY(w->StatusBar1->isVisible());
    QVERIFY(w->rect().contains(QRect(w->StatusBar1->mapTo(w, QPoint(0, 0)), w->StatusBar1->size())));
    const QHeaderView *header = w->dbgPenjualan->horizontalHeader();
    int width = 0;
    QStringList titles;
    // Visible section widths must add up to the viewport width exactly, so the grid has no gap and
    // needs no horizontal scroll.
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c)) {
            width += header->sectionSize(c);
            titles << w->dbgPenjualan->model()->headerData(c, Qt::Horizontal).toString();
        }
    QCOMPARE(width, w->dbgPenjualan->viewport()->width());
    QVERIFY2(!titles.contains(QString()), qPrintable(titles.join(QLatin1Char('|'))));
    QCOMPARE(titles.mid(titles.size() - 2), QStringList({"Subtotal", "Rak"}));
}

// The drawer opens with the receipt (its pulse first) or alone when no
// receipt is wanted, only when money was handed over; F6 never opens it.
void TestPenjualanKasir::drawerOpensAfterASalePaidAtTheCounter_data()
{
    // The answer is kept as an int for the data table and cast back to MsgAnswer in the slot. With
    // pulses the count of drawer pulses expected, the rows read as: paid with receipt gives an
    // image and one pulse; no receipt gives the pulse alone; 0 paid gives a receipt without a
    // pulse; the system printer writes neither to the file and shows a preview report instead.
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<QString>("bayar");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<int>("pulses");
    QTest::newRow("paid, receipt") << true << "20000" << int(MsgAnswer::Ok) << true << 1;
    QTest::newRow("paid, no receipt") << true << "20000" << int(MsgAnswer::Cancel) << false << 1;
    QTest::newRow("nothing paid") << true << "0" << int(MsgAnswer::Ok) << true << 0;
    QTest::newRow("system printer") << false << "20000" << int(MsgAnswer::Ok) << false << 0;
}

void TestPenjualanKasir::drawerOpensAfterASalePaidAtTheCounter()
{
    QFETCH(bool, thermal);
    QFETCH(QString, bayar);
    QFETCH(int, answer);
    QFETCH(bool, receipt);
    QFETCH(int, pulses);
    // The printer is set before the sale so that it takes the receipt and the pulse.
    useReceiptPrinter(thermal);
    ringUp("RT01", "2");
    paySale(bayar, MsgAnswer(answer));
    QCOMPARE(recorder().texts(), (QStringList{"Cetak Nota?", MsgSaved}));
    QCOMPARE(SalesShop::count("penjualan"), 1);
    const DecodedReceipt sale = printed();
    QCOMPARE(!sale.image.isNull(), receipt);
    QCOMPARE(sale.pulses.size(), pulses);
    if (pulses)
        QVERIFY(sale.pulseBeforeImage);
    QCOMPARE(recorder().reports().size(), !thermal && answer == int(MsgAnswer::Ok) ? 1 : 0);

    // The F6 reprint never pulses; a thermal printer gets the image again, and the system printer
    // writes nothing to the file.
    QVERIFY(reactivate(w));
    press(Qt::Key_F6);
    const DecodedReceipt again = printed();
    QCOMPARE(again.image.isNull(), !thermal);
    QCOMPARE(again.pulses.size(), 0);
}

void TestPenjualanKasir::f7OpensTheDrawerForItsRight_data()
{
    // The right is a user_hakakses row for the act_BukaLaciKas menu. Without an ESC/POS printer F7
    // only explains, even when the right is granted.
    QTest::addColumn<bool>("granted");
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<QString>("message");
    QTest::newRow("granted") << true << true << "";
    QTest::newRow("not granted") << false << true << "Anda tidak berhak membuka laci kas.";
    QTest::newRow("no receipt printer")
        << true << false << "Laci kas dibuka oleh printer nota ESC/POS; atur printernya di \"Setting Printer\".";
}

void TestPenjualanKasir::f7OpensTheDrawerForItsRight()
{
    QFETCH(bool, granted);
    QFETCH(bool, thermal);
    QFETCH(QString, message);
    useReceiptPrinter(thermal);
    // One row per matching menu entry; if user_mainmenu lacks that menu, nothing is inserted.
    exec(QStringLiteral("insert into user_hakakses (iduser, idmenu, status) select 1, idmenu, %1 from user_mainmenu "
                        "where menuname = 'act_BukaLaciKas'")
             .arg(granted ? 1 : 0));
    press(Qt::Key_F7);
    const DecodedReceipt d = printed();
    // The message is expected exactly when no pulse is sent, and F7 never prints an image.
    QCOMPARE(recorder().texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(d.pulses.size(), message.isEmpty() ? 1 : 0);
    QVERIFY(d.image.isNull());
}

// A printer that is away: the sale is stored, one message names the
// printer, and F6 prints the receipt once it is back.
void TestPenjualanKasir::printerAwayKeepsTheSale()
{
    // The device sits in a directory that was never created, so it cannot be opened.
    ReceiptPrinter away;
    away.kind = ReceiptPrinter::Kind::UsbDevice;
    away.device = m_dir.filePath(QStringLiteral("unplugged/lp0"));
    setWorkstationPrinter(away);
    ringUp("RT01", "2");
    paySale(QStringLiteral("20000"), MsgAnswer::Ok);
    // The printer message is awaited before counting: the question, the saved message, then the
    // printer message naming the device, while sale and balance are kept.
    WaitForReceiptPrinter();
    QCOMPARE(recorder().texts().size(), 3);
    QCOMPARE(recorder().texts().mid(0, 2), (QStringList{"Cetak Nota?", MsgSaved}));
    QVERIFY(recorder().lastText().startsWith(QStringLiteral("Printer nota %1 tidak ditemukan").arg(away.device)));
    QCOMPARE(SalesShop::count("penjualan"), 1);
    QCOMPARE(SalesShop::saldo(), 20000.0);
    QCOMPARE(w->lines()->count(), 0);

    // With a working printer set up, F6 prints the stored sale.
    useReceiptPrinter(true);
    QVERIFY(reactivate(w));
    press(Qt::Key_F6);
    QVERIFY(!printed().image.isNull());
}

// A burst of keys a few ms apart ending with Enter is a scanned code,
// whatever input has the focus; the same keys typed by hand are typing.
void TestPenjualanKasir::scannerBurstIsACode_data()
{
    // The keys are sent with gapMs between them. Gaps of 5 and 8 ms count as a scan, 150 ms as
    // typing; kode and nama are what the code input and name show afterwards, and messages is
    // every message expected.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    QTest::newRow("scanned in the code input") << "code" << "RT02" << 5 << "RT02" << "Roti Coklat" << none;
    QTest::newRow("scanned in the quantity") << "quantity" << "RT02" << 5 << "RT02" << "Roti Coklat" << none;
    QTest::newRow("scanned in the price") << "price" << "RT02" << 8 << "RT02" << "Roti Coklat" << none;
    // The unknown code is refused with a single message even though focus was in the quantity.
    QTest::newRow("unknown code, said once") << "quantity" << "ZZ99" << 5 << "ZZ99" << "" << QStringList{"Data not found"};
    // Typed by hand it is a quantity: 31.234 loaves, more than rack A holds.
    QTest::newRow("typed by hand in the quantity") << "quantity" << "1234" << 150 << "RT01" << "Roti Tawar"
                                                   << QStringList{"Penjualan tidak boleh melebihi Stok Persediaan!"};
}

void TestPenjualanKasir::scannerBurstIsACode()
{
    QFETCH(QString, where);
    QFETCH(QString, keys);
    QFETCH(int, gapMs);
    QFETCH(QString, kode);
    QFETCH(QString, nama);
    QFETCH(QStringList, messages);
    // Except in the code row, a line is half entered first: RT01 looked up and quantity 3 typed,
    // and in the price row focus has moved on to the price.
    if (where != QLatin1String("code")) {
        type("RT01");
        press(Qt::Key_Return);
        QCOMPARE(focused(), w->edtJumlah);
        type("3");
        if (where == QLatin1String("price")) {
            press(Qt::Key_Return);
            QCOMPARE(focused(), static_cast<QWidget *>(w->edtHarga));
        }
    }
    typeTimed(keys, gapMs);
    QCOMPARE(recorder().texts(), messages);
    QCOMPARE(w->edtKodeBarang->text(), kode);
    QCOMPARE(w->edtNamabarang->text(), nama);
    // The 30 ms split only sorts this table's gaps. A scan must not land in the quantity or the
    // price, and typing appends to the "3" already there, giving 31234, which is refused against
    // stock.
    const bool scanned = gapMs < 30;
    QVERIFY(!w->edtJumlah->text().contains(keys) || !scanned);
    if (where == QLatin1String("price"))
        QCOMPARE(w->edtHarga->text().contains(keys), false);
    if (!scanned)
        QCOMPARE(w->edtJumlah->text(), QStringLiteral("3") + keys);
    // No row adds a line: the scanned codes and the refused quantity all leave the grid empty.
    QCOMPARE(w->lines()->count(), 0);
}

KANDIRA_TEST_MAIN(TestPenjualanKasir)
#include "tst_penjualan_kasir.moc"

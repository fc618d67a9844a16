// The goods-out note window driven from the keyboard: lookups, the Enter
// chain, discount and expiry figures, the stock checks of one rack's lines
// together, the save and the read-only view; results from the widgets and
// from the database.

#include "Messages.h"
#include "ResellerFixture.h"
#include "TambahTransaksiResellerUnit.h"
#include "TestSupport.h"

#include "CurrentUser.h"
#include "FormatSettings.h"

#include <QApplication>
#include <QPointer>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Keys go where the user's keys would: the focus of the active window.
QWidget *focused() { return Test::keyTarget(); }
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { Test::pressKey(key, modifiers); }
void type(const QString &text) { Test::typeKeys(text); }

} // namespace

class TestGoodsOutWindow : public QObject {
    Q_OBJECT
    ResellerShop shop;
    QPointer<TfrmTambahTransaksiReseller> w;

    void open()
    {
        w = new TfrmTambahTransaksiReseller;
        w->setObjectName(QStringLiteral("frmTambahTransaksiReseller"));
        w->prepareAdd(1, QStringLiteral("Budi"));
        w->show();
        QVERIFY(Test::reactivate(w));
        w->edtKodeBarang->setFocus();
    }

    // Code, Enter; quantity, Enter; the price (retyped when given), Enter;
    // Enter on "(%)" into the percentage, the percentage, Enter; Enter on
    // "Jumlah Hari", the day count, Enter adds the line.
    void enterLine(const QString &code, const QString &jumlah, const QString &harga = QString(),
                   const QString &persen = QString(), int hari = 0)
    {
        w->edtKodeBarang->setFocus();
        type(code);
        press(Qt::Key_Return);
        type(jumlah);
        press(Qt::Key_Return);
        if (!harga.isEmpty()) {
            QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
            type(harga);
        }
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        type(persen);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        w->edtJumlahHari->selectAll();
        type(QString::number(hari));
        press(Qt::Key_Return);
    }

    QString cell(int row, const QString &field)
    {
        return w->lines()->index(row, w->lines()->columnOf(field)).data().toString();
    }

private slots:
    void init()
    {
        shop.start();
        open();
    }
    void cleanup()
    {
        cancelModalActions();
        delete w;
        shop.finish();
    }

    void opensEmptyForTheEmployee();
    void lookupFillsTheLineInputs();
    void scannedCodeInTheQuantityIsACode();
    void workedExampleLine();
    void amountDiscountShowsItsPercentage();
    void expiryFollowsDayCountAndDate();
    void quantityAgainstStock_data();
    void quantityAgainstStock();
    void batchesOfOneRackTogether();
    void editedCodeForgetsRackAndStock();
    void codeNotAvailableHere();
    void operatorWithoutCashierTakesFromEveryRack();
    void delRemovesOneBatch();
    void saveWithoutLinesDrawsNoNumber();
    void saveStoresAndStartsAgain();
    void laterTakeDateNamesTheExpiredLine();
    void viewModeShowsTheStoredNote();
};

void TestGoodsOutWindow::opensEmptyForTheEmployee()
{
    QCOMPARE(w->windowTitle(), QStringLiteral("Tambah Transaksi Reseller"));
    QCOMPARE(w->edtKaryawan->text(), QStringLiteral("Budi"));
    QCOMPARE(w->edtTanggal->date(), QDate::currentDate());
    QCOMPARE(w->edtJumlahHari->value(), 0);
    QCOMPARE(w->edtTanggalExpired->date(), QDate::currentDate());
    QVERIFY(w->rbDiskonPersen->isChecked());
    QVERIFY(w->rbJumlahHari->isChecked());
    QVERIFY(!w->edtTanggalExpired->isEnabled());
    QVERIFY(!w->edtNotaReseller->isVisible());
    QVERIFY(w->btnOK->isVisible());
    QCOMPARE(w->btnOK->text(), QStringLiteral("Save"));
    QCOMPARE(w->Label_Stok->text(), QStringLiteral("Stok"));
}

void TestGoodsOutWindow::lookupFillsTheLineInputs()
{
    type("rt01");
    QCOMPARE(w->edtKodeBarang->text(), QStringLiteral("RT01"));
    press(Qt::Key_Return);
    QCOMPARE(w->edtNamaBarang->text(), QStringLiteral("Roti Tawar"));
    QCOMPARE(w->edtHarga->text(), QStringLiteral("10.000"));
    QCOMPARE(w->edtRak->text(), QStringLiteral("Rak A"));
    QCOMPARE(w->Label_Stok->text(), QStringLiteral("50"));
    QCOMPARE(focused(), w->edtJumlah);
}

// A scanner's burst while the quantity has the focus looks the code up and
// leaves the quantity as it was.
void TestGoodsOutWindow::scannedCodeInTheQuantityIsACode()
{
    type("rt01");
    press(Qt::Key_Return);
    type("2");
    Test::typeTimed(QStringLiteral("RT02"), 4);
    QCOMPARE(Test::recorder().texts(), QStringList());
    QCOMPARE(w->edtKodeBarang->text(), QStringLiteral("RT02"));
    QCOMPARE(w->edtNamaBarang->text(), QStringLiteral("Roti Coklat"));
    QVERIFY(!w->edtJumlah->text().contains(QStringLiteral("RT02")));
    QCOMPARE(focused(), w->edtJumlah);
}

void TestGoodsOutWindow::workedExampleLine()
{
    // 10 % on 5.000 is 500 a unit; 3 units make 13.500.
    enterLine("RT01", "3", "5000", "10", 3);
    QCOMPARE(w->lines()->count(), 1);
    QCOMPARE(cell(0, "diskonitem_nominal"), QStringLiteral("500"));
    QCOMPARE(cell(0, "subtotal"), QStringLiteral("13.500"));
    QCOMPARE(cell(0, "rak"), QStringLiteral("Rak A"));
    QCOMPARE(cell(0, "expired_jumlahhari"), QStringLiteral("3"));
    QCOMPARE(w->edtTotal->text(), QStringLiteral("13.500"));
    // The inputs are empty for the next line, the cursor in the code; the
    // shelf life stays for the next batch.
    QCOMPARE(focused(), w->edtKodeBarang);
    QVERIFY(w->edtKodeBarang->text().isEmpty());
    QVERIFY(w->edtRak->text().isEmpty());
    QCOMPARE(w->Label_Stok->text(), QStringLiteral("Stok"));
    QCOMPARE(w->edtJumlahHari->value(), 3);
}

void TestGoodsOutWindow::amountDiscountShowsItsPercentage()
{
    type("RT01");
    press(Qt::Key_Return);
    QCOMPARE(focused(), w->edtJumlah);
    press(Qt::Key_Return);
    QCOMPARE(focused(), w->edtHarga);
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    type("1000");
    QTest::mouseClick(w->rbDiskonNominal, Qt::LeftButton);
    QVERIFY(w->edtDiskonNominal->isEnabled());
    QVERIFY(!w->edtDiskonPersentase->isEnabled());
    w->edtDiskonNominal->setFocus();
    type("250");
    QCOMPARE(w->edtDiskonPersentase->text(), QStringLiteral("25,00"));
}

void TestGoodsOutWindow::expiryFollowsDayCountAndDate()
{
    w->edtTanggal->setDate(QDate(2026, 3, 10));
    w->edtJumlahHari->setValue(3);
    QCOMPARE(w->edtTanggalExpired->date(), QDate(2026, 3, 13));
    QTest::mouseClick(w->rbTanggal, Qt::LeftButton);
    QVERIFY(w->edtTanggalExpired->isEnabled());
    QVERIFY(!w->edtJumlahHari->isEnabled());
    w->edtTanggalExpired->setDate(QDate(2026, 3, 20));
    QCOMPARE(w->edtJumlahHari->value(), 10);
}

void TestGoodsOutWindow::quantityAgainstStock_data()
{
    QTest::addColumn<QString>("jumlah");
    QTest::addColumn<bool>("accepted");
    // RT02 lies 4 on rack A.
    QTest::newRow("equal to the stock") << "4" << true;
    QTest::newRow("one more") << "5" << false;
}

void TestGoodsOutWindow::quantityAgainstStock()
{
    QFETCH(QString, jumlah);
    QFETCH(bool, accepted);
    type("RT02");
    press(Qt::Key_Return);
    type(jumlah);
    press(Qt::Key_Return);
    if (accepted) {
        QVERIFY(recorder().texts().isEmpty());
        QCOMPARE(focused(), w->edtHarga);
    } else {
        QCOMPARE(recorder().lastText(), QStringLiteral("Penjualan tidak boleh melebihi Stok Persediaan!"));
        QCOMPARE(focused(), w->edtJumlah);
    }
}

void TestGoodsOutWindow::batchesOfOneRackTogether()
{
    // Two batches of RT02 from rack A: 3 expiring in 1 day, then 2 more
    // expiring in 2 days is one more than the rack holds.
    enterLine("RT02", "3", QString(), QString(), 1);
    QCOMPARE(w->lines()->count(), 1);
    recorder().clear();
    w->edtKodeBarang->setFocus();
    type("RT02");
    press(Qt::Key_Return);
    type("2");
    press(Qt::Key_Return);
    QCOMPARE(recorder().lastText(), QStringLiteral("Penjualan tidak boleh melebihi Stok Persediaan!"));
    // Typed on to the end anyway, the line is still refused.
    recorder().clear();
    w->edtJumlahHari->setValue(2);
    w->edtJumlahHari->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(recorder().lastText(), QStringLiteral("Penjualan tidak boleh melebihi Stok Persediaan!"));
    QCOMPARE(w->lines()->count(), 1);
    // One fits.
    w->edtJumlah->selectAll();
    w->edtJumlah->setFocus();
    type("1");
    w->edtJumlahHari->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(w->lines()->count(), 2);
    // The same batch twice is one line too many.
    recorder().clear();
    enterLine("RT02", "0", QString(), QString(), 1);
    QVERIFY(!recorder().texts().isEmpty());
    QCOMPARE(w->lines()->count(), 2);
}

void TestGoodsOutWindow::editedCodeForgetsRackAndStock()
{
    type("RT01");
    press(Qt::Key_Return);
    QCOMPARE(w->edtRak->text(), QStringLiteral("Rak A"));
    // Another code typed without Enter: the old rack and stock are gone...
    w->edtKodeBarang->setFocus();
    QTest::keyClick(w->edtKodeBarang, Qt::Key_Backspace);
    type("2");
    QVERIFY(w->edtRak->text().isEmpty());
    QCOMPARE(w->Label_Stok->text(), QStringLiteral("Stok"));
    // ... and the line is not added with them.
    w->edtJumlah->setText("1");
    w->edtHarga->setValue(15000);
    w->edtJumlahHari->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(recorder().lastText(), QStringLiteral("Rak must be filled."));
    QCOMPARE(w->lines()->count(), 0);
}

void TestGoodsOutWindow::codeNotAvailableHere()
{
    // RT03 lies only on rack C, which the operator's cashier may not take from.
    type("RT03");
    press(Qt::Key_Return);
    QCOMPARE(recorder().lastText(), QStringLiteral("Data not found"));
    QVERIFY(w->edtRak->text().isEmpty());
}

void TestGoodsOutWindow::operatorWithoutCashierTakesFromEveryRack()
{
    // The warehouse operator has no cashier row: rack C is open to it.
    CurrentUser = TUser{2, QStringLiteral("gudang"), QString(), QStringLiteral("Orang Gudang")};
    w->prepareAdd(1, QStringLiteral("Budi"));
    w->edtKodeBarang->setFocus();
    type("RT03");
    press(Qt::Key_Return);
    QVERIFY(recorder().texts().isEmpty());
    QCOMPARE(w->edtRak->text(), QStringLiteral("Rak C"));
    QCOMPARE(w->Label_Stok->text(), QStringLiteral("10"));
}

void TestGoodsOutWindow::delRemovesOneBatch()
{
    w->DBAdvGrid1->setFocus();
    press(Qt::Key_Delete);
    QCOMPARE(recorder().lastText(), QStringLiteral("Item detail must be filled."));
    enterLine("RT01", "2", QString(), QString(), 1);
    enterLine("RT01", "3", QString(), QString(), 2);
    QCOMPARE(w->lines()->count(), 2);
    w->DBAdvGrid1->setFocus();
    w->DBAdvGrid1->setCurrentIndex(w->lines()->index(0, 0));
    press(Qt::Key_Delete);
    QCOMPARE(w->lines()->count(), 1);
    QCOMPARE(cell(0, "jumlah"), QStringLiteral("3"));
    QCOMPARE(w->edtTotal->text(), QStringLiteral("30.000"));
}

void TestGoodsOutWindow::saveWithoutLinesDrawsNoNumber()
{
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    QCOMPARE(recorder().lastText(), QStringLiteral("Detail transaksi must be filled."));
    QCOMPARE(focused(), w->edtKodeBarang);
    QCOMPARE(ResellerShop::count("reseller"), 0);
    QCOMPARE(scalar("select nomor from nomor_dokumen where kunci = 'reseller'").toInt(), 0);
}

void TestGoodsOutWindow::saveStoresAndStartsAgain()
{
    enterLine("RT01", "5", QString(), "10", 3);
    enterLine("RT02", "4", QString(), QString(), 2);
    w->edtTanggal->setDate(QDate::currentDate().addDays(-1));
    recorder().clear();
    recorder().answerNext(MsgAnswer::Ok);  // saved
    recorder().answerNext(MsgAnswer::Ok);  // "Cetak Nota?"
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    QCOMPARE(recorder().texts(), (QStringList{MsgSaved, QStringLiteral("Cetak Nota?")}));
    QCOMPARE(w->lastSavedNumber(), QStringLiteral("RE0000001"));
    // The note went to the preview.
    QCOMPARE(recorder().reports().size(), 1);
    QCOMPARE(recorder().reports().first().templateName, QStringLiteral("NotaReseller"));
    QCOMPARE(recorder().reports().first().datasetName, QStringLiteral("Nota"));
    QCOMPARE(recorder().reports().first().rows, 2);
    // Stored, moved.
    QCOMPARE(scalar("select total from reseller").toDouble(), 5 * 9000.0 + 4 * 15000);
    QCOMPARE(scalar("select date(tanggal) from reseller").toDate(), QDate::currentDate().addDays(-1));
    QCOMPARE(ResellerShop::stock("RT01", 1), 45);
    QCOMPARE(ResellerShop::stock("RT02", 1), 0);
    QCOMPARE(ResellerShop::held(1, "RT01"), 5);
    QCOMPARE(ResellerShop::held(1, "RT02"), 4);
    // Empty for the next note of the same employee, dated today.
    QCOMPARE(w->lines()->count(), 0);
    QCOMPARE(w->edtTotal->text(), QStringLiteral("0"));
    QCOMPARE(w->edtTanggal->date(), QDate::currentDate());
    QCOMPARE(w->edtKaryawan->text(), QStringLiteral("Budi"));
    QVERIFY(w->isVisible());
}

// A take date moved past a line's expiry after the line was added: the line
// is selected and named at once, the day counts follow the new date, and
// Save refuses with the same text and draws no number.
void TestGoodsOutWindow::laterTakeDateNamesTheExpiredLine()
{
    const QDate today = QDate::currentDate();
    enterLine("RT01", "2", QString(), QString(), 1);
    enterLine("RT02", "1", QString(), QString(), 3);
    QCOMPARE(w->lines()->count(), 2);
    recorder().clear();
    const QString named = QStringLiteral("Expired Date tidak boleh sebelum Tanggal Ambil!\nRT01 - Roti Tawar (Rak A, Exp. %1)")
                              .arg(today.addDays(1).toString(QStringLiteral("dd-MM-yyyy")));

    w->edtTanggal->setDate(today.addDays(2));
    QCOMPARE(recorder().texts(), QStringList{named});
    QCOMPARE(w->DBAdvGrid1->currentIndex().row(), 0);
    QCOMPARE(cell(0, "expired_jumlahhari"), QStringLiteral("-1"));
    QCOMPARE(cell(1, "expired_jumlahhari"), QStringLiteral("1"));

    recorder().clear();
    w->DBAdvGrid1->setCurrentIndex(w->lines()->index(1, 0));
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    QCOMPARE(recorder().texts(), QStringList{named});
    QCOMPARE(w->DBAdvGrid1->currentIndex().row(), 0);
    QCOMPARE(ResellerShop::count("reseller"), 0);
    QCOMPARE(scalar("select nomor from nomor_dokumen where kunci = 'reseller'").toInt(), 0);

    // A take date the lines allow: no warning, and the stored shelf lives count from it.
    recorder().clear();
    w->edtTanggal->setDate(today.addDays(1));
    QVERIFY(recorder().texts().isEmpty());
    recorder().answerNext(MsgAnswer::Ok);     // saved
    recorder().answerNext(MsgAnswer::Cancel); // "Cetak Nota?"
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    QCOMPARE(recorder().texts(), (QStringList{MsgSaved, QStringLiteral("Cetak Nota?")}));
    QCOMPARE(scalar("select group_concat(kodebarang, ':', expired_jumlahhari order by kodebarang) from reseller_detail")
                 .toString(),
             QStringLiteral("RT01:0,RT02:2"));
}

void TestGoodsOutWindow::viewModeShowsTheStoredNote()
{
    GoodsOutHeader h;
    h.tanggal = QDate(2026, 3, 10);
    h.idkaryawan = 2;
    h.iduser = 1;
    GoodsOutLine l;
    l.kodebarang = "RT01";
    l.idrak = 2;
    l.jumlah = 6;
    l.hargajual = 10000;
    l.discount = Discount::fromAmount(1000, 10000);
    l.expiredTanggal = QDate(2026, 3, 12);
    const QString no = GoodsOutDocument::save(h, {l});
    QVERIFY(w->prepareView(no));
    QCOMPARE(w->edtNotaReseller->text(), no);
    QVERIFY(w->edtNotaReseller->isVisible());
    QCOMPARE(w->edtKaryawan->text(), QStringLiteral("Sinta"));
    QCOMPARE(w->edtTanggal->date(), QDate(2026, 3, 10));
    QCOMPARE(w->lines()->count(), 1);
    QCOMPARE(cell(0, "namabarang"), QStringLiteral("Roti Tawar"));
    QCOMPARE(cell(0, "rak"), QStringLiteral("Rak B"));
    QCOMPARE(cell(0, "expired_jumlahhari"), QStringLiteral("2"));
    QCOMPARE(w->edtTotal->text(), QStringLiteral("54.000"));
    QVERIFY(!w->btnOK->isVisible());
    QVERIFY(!w->grpEntry->isEnabled());
    // Del takes nothing off a stored note.
    w->DBAdvGrid1->setFocus();
    w->DBAdvGrid1->setCurrentIndex(w->lines()->index(0, 0));
    press(Qt::Key_Delete);
    QCOMPARE(w->lines()->count(), 1);
    // Design mode works over the note on screen.
    QTest::keyClick(w, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(recorder().reports().size(), 1);
    QCOMPARE(recorder().reports().first().mode, ReportMode::Design);
    QCOMPARE(recorder().reports().first().rows, 1);
    QVERIFY(!w->prepareView("RE9999999"));
}

KANDIRA_TEST_MAIN(TestGoodsOutWindow)
#include "tst_goods_out_window.moc"

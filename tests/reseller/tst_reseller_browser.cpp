// The reseller browser: position and employee picked by key, the stock and
// both lists following the employee, a goods-out note added, viewed and
// deleted through it (also when settled or already gone), and the day's
// reseller report; results from the widgets and from the database.

#include "Messages.h"
#include "ResellerFixture.h"
#include "ResellerUnit.h"
#include "SetoranDocument.h"
#include "SetoranResellerUnit.h"
#include "TambahTransaksiResellerUnit.h"
#include "TestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Builds one goods-out line on rack 1. RT02 is priced at 15000 and any other code at 10000, and
// expiry is today plus hari days, so a line made with the default 3 matches the settle calls
// below, which pass today plus 3.
GoodsOutLine goods(const QString &kode, int jumlah, int hari = 3)
{
    GoodsOutLine l;
    l.kodebarang = kode;
    l.idrak = 1;
    l.jumlah = jumlah;
    l.hargajual = kode == QLatin1String("RT02") ? 15000 : 10000;
    l.expiredTanggal = QDate::currentDate().addDays(hari);
    return l;
}

// Stores a goods-out note for the employee through the document layer, without the browser, and
// returns the note number it was given. The browser sees the note only once its lists are reread.
QString note(int idkaryawan, const QVector<GoodsOutLine> &lines, const QDate &tanggal = QDate::currentDate())
{
    GoodsOutHeader h;
    h.tanggal = tanggal;
    h.idkaryawan = idkaryawan;
    h.iduser = 1;
    return GoodsOutDocument::save(h, lines);
}

// Reads one field from every row of an open query in display order, so comparisons also check
// sorting. A closed query yields an empty list instead of failing.
QStringList column(Query *q, const QString &field)
{
    QStringList out;
    if (!q->isOpen())
        return out;
    for (int r = 0; r < q->rowCount(); ++r)
        out << q->valueAt(r, q->fieldIndex(field)).toString();
    return out;
}

} // namespace

class TestResellerBrowser : public QObject {
    Q_OBJECT
    ResellerShop shop;
    // Guarded pointer: it turns null if the window is destroyed elsewhere, so the delete in
    // cleanup then acts on null rather than on a dangling pointer.
    QPointer<TfrmDataReseller> w;

    // Refreshes the form before showing it, then requires it to be the active window, since the
    // keyboard clicks in the tests go to the focused widget.
    void open()
    {
        w = new TfrmDataReseller;
        w->setObjectName(QStringLiteral("frmDataReseller"));
        w->RefreshForm();
        w->show();
        QVERIFY(Test::reactivate(w));
    }

    // Position "Reseller" by key, the small button, the first employee (Budi).
    void chooseResellers()
    {
        // Replaces any earlier position. btnOK reloads the employee grid, and its first row
        // becomes the current employee.
        w->edtJabatan->setKeyValue(1);
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
    }

private slots:
    void init()
    {
        // Each test starts from a freshly started fixture, so note and deposit numbers restart at
        // RE0000001 and RS0000001. The rack starts with 50 of RT01, as the deleted rows of
        // deleteNote_data expect.
        shop.start();
        open();
    }
    void cleanup()
    {
        // Queued modal handlers are cancelled before the window goes, so one that was never
        // triggered here cannot act in the next test.
        cancelModalActions();
        delete w;
        shop.finish();
    }

    void opensWithTodayAndTheFirstPage();
    void positionListsItsEmployees();
    void anotherEmployeeRereadsStockAndBothLists();
    void tampilkanWithoutEmployeeWarns();
    void periodIsInclusive();
    void goodsOutAddedThroughTheBrowser();
    void detailShowsTheNoteReadOnly();
    void deleteNote_data();
    void deleteNote();
    void titlesSortWithOneDirectionSwitch();
    void printIsTheDaysReport();
    void depositAddedThroughTheBrowser();
    void deleteDeposit_data();
    void deleteDeposit();
};

void TestResellerBrowser::opensWithTodayAndTheFirstPage()
{
    QCOMPARE(w->windowTitle(), QStringLiteral("Daftar Reseller"));
    QCOMPARE(w->pgcTransaksi->currentIndex(), 0);
    for (DateEdit *d : {w->tgl_awal, w->tgl_akhir, w->tglawal_setoran, w->tglakhir_setoran})
        QCOMPARE(d->date(), QDate::currentDate());
    // With no employee chosen, idkaryawan is 0 and the add, edit and delete buttons stay hidden.
    QVERIFY(!w->btnTambah->isVisible());
    QVERIFY(!w->btnUbah->isVisible());
    QVERIFY(!w->btnHapus->isVisible());
    QCOMPARE(w->idkaryawan(), 0);
}

void TestResellerBrowser::positionListsItsEmployees()
{
    // Budi's note of 10 RT01 shows as his stock once he becomes current. Position 2 has only Anto
    // (id 3), whose stock and note lists come back empty.
    note(1, {goods("RT01", 10)});
    chooseResellers();
    QCOMPARE(column(w->qryDaftar, "nama"), (QStringList{"Budi", "Sinta"}));
    QCOMPARE(w->idkaryawan(), 1);
    QCOMPARE(w->namaKaryawan(), QStringLiteral("Budi"));
    QCOMPARE(column(w->qryStokReseller, "stok"), QStringList{"10"});
    QCOMPARE(column(w->qryStokReseller, "namabarang"), QStringList{"Roti Tawar"});
    // Another position: its employee, none of Budi's goods on screen.
    w->edtJabatan->setKeyValue(2);
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    QCOMPARE(column(w->qryDaftar, "nama"), QStringList{"Anto"});
    QCOMPARE(w->idkaryawan(), 3);
    QCOMPARE(column(w->qryStokReseller, "stok"), QStringList());
    QCOMPARE(column(w->qryTrans, "nonotareseller"), QStringList());
}

void TestResellerBrowser::anotherEmployeeRereadsStockAndBothLists()
{
    const QString budi = note(1, {goods("RT01", 10)});
    const QString sinta = note(2, {goods("RT02", 2)});
    // Sinta took 2 RT02 and deposit RS0000001 settles 1 of them, so her stock later reads 2 - 1 =
    // 1. Budi, the first row, lists only his own note and no deposit.
    shop.settle("RS0000001", 2, "RT02", QDate::currentDate().addDays(3), 15000, 1);
    chooseResellers();
    QCOMPARE(column(w->qryTrans, "nonotareseller"), QStringList{budi});
    QCOMPARE(column(w->qrySetoran, "nonotasetoran"), QStringList());
    // Down to Sinta in the employee grid: her stock, her notes, her deposit.
    w->dbgDaftar->setFocus();
    // Moving the grid's current row is enough to switch employee; no button is pressed before
    // stock, notes and deposits are reread.
    QTest::keyClick(w->dbgDaftar, Qt::Key_Down);
    QCOMPARE(w->idkaryawan(), 2);
    QCOMPARE(column(w->qryStokReseller, "kodebarang"), QStringList{"RT02"});
    QCOMPARE(column(w->qryStokReseller, "stok"), QStringList{"1"});
    QCOMPARE(column(w->qryTrans, "nonotareseller"), QStringList{sinta});
    QCOMPARE(column(w->qrySetoran, "nonotasetoran"), QStringList{"RS0000001"});
    QCOMPARE(column(w->qrySetoran, "kas"), QStringList{"Kas Toko"});
}

void TestResellerBrowser::tampilkanWithoutEmployeeWarns()
{
    // Both the show and the add buttons check the employee first. The warning stops the query from
    // being opened at all.
    QTest::mouseClick(w->btnTampilkanPengambilan, Qt::LeftButton);
    QCOMPARE(recorder().lastText(), QStringLiteral("Nama Karyawan must be filled."));
    QVERIFY(!w->qryTrans->isOpen());
    recorder().clear();
    QTest::mouseClick(w->btnTambahPengambilan, Qt::LeftButton);
    QCOMPARE(recorder().lastText(), QStringLiteral("Karyawan must be filled."));
}

void TestResellerBrowser::periodIsInclusive()
{
    // Notes dated the day before and the day after the range surround notes on its first and last
    // day. Only the two on the boundaries are listed, so both ends count.
    const QDate d(2026, 3, 10);
    const QString before = note(1, {goods("RT01", 1, 30)}, d.addDays(-1));
    const QString first = note(1, {goods("RT01", 1, 30)}, d);
    const QString last = note(1, {goods("RT01", 1, 30)}, d.addDays(2));
    note(1, {goods("RT01", 1, 30)}, d.addDays(3));
    chooseResellers();
    w->tgl_awal->setDate(d);
    w->tgl_akhir->setDate(d.addDays(2));
    QTest::mouseClick(w->btnTampilkanPengambilan, Qt::LeftButton);
    QCOMPARE(column(w->qryTrans, "nonotareseller"), (QStringList{first, last}));
    Q_UNUSED(before);
}

void TestResellerBrowser::goodsOutAddedThroughTheBrowser()
{
    chooseResellers();
    // inNextModal must be armed before the click that opens the dialog. opened proves the handler
    // ran, since a QVERIFY failing inside the lambda only returns from the lambda.
    bool opened = false;
    inNextModal([&](QWidget *m) {
        auto *f = qobject_cast<TfrmTambahTransaksiReseller *>(m);
        QVERIFY(f);
        opened = true;
        QCOMPARE(f->edtKaryawan->text(), QStringLiteral("Budi"));
        f->edtKodeBarang->setFocus();
        QTest::keyClicks(f->edtKodeBarang, "RT01");
        QTest::keyClick(f->edtKodeBarang, Qt::Key_Return);
        QTest::keyClicks(f->edtJumlah, "7");
        f->edtJumlahHari->setValue(2);
        f->edtJumlahHari->setFocus();
        QTest::keyClick(f->edtJumlahHari, Qt::Key_Return);
        QCOMPARE(f->lines()->count(), 1);
        // The first queued answer confirms saving and the second declines printing. btnBatal then
        // closes the dialog.
        recorder().answerNext(MsgAnswer::Ok);
        recorder().answerNext(MsgAnswer::Cancel); // no print
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        QTest::mouseClick(f->btnBatal, Qt::LeftButton);
    });
    QTest::mouseClick(w->btnTambahPengambilan, Qt::LeftButton);
    QVERIFY(opened);
    // 7 taken from a rack of 50 leaves 43. The browser rereads both lists itself, so the new note
    // and a stock of 7 appear without pressing show.
    QCOMPARE(column(w->qryTrans, "nonotareseller"), QStringList{"RE0000001"});
    QCOMPARE(column(w->qryStokReseller, "stok"), QStringList{"7"});
    QCOMPARE(ResellerShop::stock("RT01", 1), 43);
}

void TestResellerBrowser::detailShowsTheNoteReadOnly()
{
    // The total shown is 4 x 10.000 + 1 x 15.000 = 55.000, with a dot as the thousands separator.
    const QString no = note(1, {goods("RT01", 4), goods("RT02", 1)});
    chooseResellers();
    QCOMPARE(w->currentNota(), no);
    bool opened = false;
    inNextModal([&](QWidget *m) {
        auto *f = qobject_cast<TfrmTambahTransaksiReseller *>(m);
        QVERIFY(f);
        opened = true;
        QVERIFY(!f->isAddMode());
        QCOMPARE(f->edtNotaReseller->text(), no);
        QCOMPARE(f->lines()->count(), 2);
        QCOMPARE(f->edtTotal->text(), QStringLiteral("55.000"));
        QVERIFY(!f->btnOK->isVisible());
        f->reject();
    });
    // The detail action opens the same dialog as adding, but not in add mode and without the OK
    // button.
    w->_Detail->trigger();
    QVERIFY(opened);
}

void TestResellerBrowser::deleteNote_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("rack");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("listed");
    // Deleted: the rack goes back to 50 and nothing is held. Not confirmed: 40 on the rack, 10
    // held, note still listed. Settled: 2 of the 10 are settled first, so the refusal names 8 of
    // 10 still held and nothing moves.
    QTest::newRow("deleted") << "" << MsgAnswer::Ok << QStringList{MsgConfirmDelete, MsgDeleted} << 50 << 0 << 0;
    QTest::newRow("not confirmed") << "" << MsgAnswer::Cancel << QStringList{MsgConfirmDelete} << 40 << 10 << 1;
    QTest::newRow("settled")
        << "settled" << MsgAnswer::Ok
        << QStringList{MsgConfirmDelete,
                       QStringLiteral("Nota ini tidak dapat dihapus: barangnya sudah disetor.\n"
                                      "RT01 - Roti Tawar (Exp. %1): reseller masih memegang 8 dari 10 pada nota ini.")
                           .arg(QDate::currentDate().addDays(3).toString("dd-MM-yyyy"))}
        << 40 << 8 << 1;
    // The note is removed without the browser knowing, and its old row still lets the delete be
    // clicked. The rack is restored only once, to 50.
    QTest::newRow("deleted on another workstation")
        << "gone" << MsgAnswer::Ok << QStringList{MsgConfirmDelete, MsgResellerDocumentGone} << 50 << 0 << 0;
}

void TestResellerBrowser::deleteNote()
{
    QFETCH(QString, situation);
    QFETCH(MsgAnswer, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, rack);
    QFETCH(int, held);
    QFETCH(int, listed);
    const QString no = note(1, {goods("RT01", 10)});
    chooseResellers();
    QCOMPARE(w->currentNota(), no);
    // Situations are staged after the browser has read its list, so the delete acts on the row as
    // it was shown before the change.
    if (situation == "settled")
        shop.settle("RS0000001", 1, "RT01", QDate::currentDate().addDays(3), 10000, 2);
    if (situation == "gone")
        GoodsOutDocument::remove(no);
    // Messages recorded while staging are cleared so that texts() holds only what the delete
    // produced.
    recorder().clear();
    recorder().answerNext(answer);
    QTest::mouseClick(w->btnHapusPengambilan, Qt::LeftButton);
    QCOMPARE(recorder().texts(), messages);
    QCOMPARE(ResellerShop::stock("RT01", 1), rack);
    QCOMPARE(ResellerShop::held(1, "RT01"), held);
    // The list and the stock show what is stored.
    QCOMPARE(w->qryTrans->rowCount(), listed);
    // The stock grid is checked against the stored held count: one row with that number, or no row
    // when nothing is held.
    QCOMPARE(column(w->qryStokReseller, "stok"), held ? QStringList{QString::number(held)} : QStringList());
}

void TestResellerBrowser::titlesSortWithOneDirectionSwitch()
{
    // small totals 1 x 10.000 and large 3 x 15.000 = 45.000, so ascending by Total puts small
    // first. In the stock grid, RT01 shows 1 and RT02 shows 3.
    const QString small = note(1, {goods("RT01", 1)});
    const QString large = note(1, {goods("RT02", 3)});
    chooseResellers();
    auto clickTitle = [](DbGrid *grid, int section) {
        QHeaderView *h = grid->horizontalHeader();
        // Clicks five pixels into the section in viewport coordinates, which hits the title even
        // if the header has scrolled.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, 5));
    };
    clickTitle(w->DBAdvGrid2, 2); // "Total", ascending
    QCOMPARE(column(w->qryTrans, "nonotareseller"), (QStringList{small, large}));
    clickTitle(w->DBAdvGrid2, 2); // again: descending
    QCOMPARE(column(w->qryTrans, "nonotareseller"), (QStringList{large, small}));
    // One switch for every grid: the next title, on the stock grid, sorts ascending.
    clickTitle(w->DBAdvGrid1, 3);
    QCOMPARE(column(w->qryStokReseller, "stok"), (QStringList{"1", "3"}));
    clickTitle(w->DBAdvGrid1, 3);
    QCOMPARE(column(w->qryStokReseller, "stok"), (QStringList{"3", "1"}));
}

void TestResellerBrowser::printIsTheDaysReport()
{
    chooseResellers();
    // Before show has been pressed, print refuses with a warning about the order date.
    QTest::mouseClick(w->btnPrintPengambilan, Qt::LeftButton);
    QCOMPARE(recorder().lastText(), QStringLiteral("Tanggal Order must be filled."));
    note(1, {goods("RT01", 10), goods("RT02", 3)});
    // The note is stored after the lists were read, so show must reread them. The report then has
    // one row per item, RT01 and RT02.
    QTest::mouseClick(w->btnTampilkanPengambilan, Qt::LeftButton);
    recorder().clear();
    QTest::mouseClick(w->btnPrintPengambilan, Qt::LeftButton);
    QCOMPARE(recorder().reports().size(), 1);
    const auto r = recorder().reports().first();
    QCOMPARE(r.templateName, QStringLiteral("LapReseller"));
    QCOMPARE(r.datasetName, QStringLiteral("Laporan"));
    QCOMPARE(r.rows, 2);
    for (const char *c : {"kodebarang", "namabarang", "expired_tanggal", "hargajual", "keluar", "terjual", "retur", "sisa"})
        QVERIFY2(r.columns.contains(QString::fromLatin1(c)), c);
    QVERIFY(r.html.contains(QStringLiteral("Budi")));
    // The deposit page asks for a deposit first.
    w->pgcTransaksi->setCurrentIndex(1);
    recorder().clear();
    QTest::mouseClick(w->btnPrintSetoran, Qt::LeftButton);
    QCOMPARE(recorder().lastText(), QStringLiteral("Tanggal Setoran must be filled."));
}

// Budi's 10 of RT01 at 10.000: 7 sold, 50.000 paid of 70.000, stored by the deposit core.
QString sevenSold()
{
    // Setting jumlah on the first collected sold line is what records the sale. The returns are
    // passed on exactly as collected.
    SetoranGoods g = SetoranGoods::collect(1, QDate::currentDate());
    g.terjual[0].jumlah = 7;
    SetoranHeader h;
    h.idkaryawan = 1;
    h.tanggal = QDate::currentDate();
    h.idkas = 1;
    h.iduser = 1;
    h.total_bayar = 50000;
    return SetoranDocument::save({h, g.terjual, g.retur});
}

double receivable()
{
    // ifnull makes an employee with no receivable rows read as 0 rather than null.
    return scalar(QStringLiteral("select ifnull(sum(saldo_piutang), 0) from rek_piutang_karyawan where idkaryawan = 1"))
        .toDouble();
}

void TestResellerBrowser::depositAddedThroughTheBrowser()
{
    note(1, {goods("RT01", 10)});
    chooseResellers();
    w->pgcTransaksi->setCurrentIndex(1);
    bool opened = false;
    inNextModal([&](QWidget *m) {
        auto *f = qobject_cast<TfrmSetoranReseller *>(m);
        QVERIFY(f);
        opened = true;
        QCOMPARE(f->edtKaryawan->keyValue().toInt(), 1);
        // Proses fills the sold lines from what Budi holds. Typing 7 into the grid cell raises the
        // sales total to 7 x 10.000.
        QTest::mouseClick(f->btnProses, Qt::LeftButton);
        QCOMPARE(f->soldLines()->count(), 1);
        typeIntoCell(f->DBAdvGrid1, 0, 5, QStringLiteral("7"));
        QCOMPARE(f->edtTotalJual->text(), QStringLiteral("70.000"));
        f->edtTotalBayar->setFocus();
        Test::typeKeys(QStringLiteral("50000"));
        recorder().answerNext(MsgAnswer::Ok);
        recorder().answerNext(MsgAnswer::Cancel); // no note
        QTest::mouseClick(f->btnSimpan, Qt::LeftButton);
        f->reject();
    });
    QTest::mouseClick(w->btnTambahSetoran, Qt::LeftButton);
    QVERIFY(opened);
    // The browser shows what the deposit left.
    QCOMPARE(column(w->qrySetoran, "nonotasetoran"), QStringList{"RS0000001"});
    // 10 held minus 7 sold leaves 3. Cash shows the 50.000 paid, and the receivable the 20.000
    // left of 70.000.
    QCOMPARE(column(w->qryStokReseller, "stok"), QStringList{"3"});
    QCOMPARE(ResellerShop::saldo(1), 50000.0);
    QCOMPARE(receivable(), 20000.0);
}

void TestResellerBrowser::deleteDeposit_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("held");
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("owed");
    QTest::addColumn<int>("listed");
    // Deleted: all 10 are back with Budi, and cash and receivable are back to 0. Not confirmed:
    // the sale stands, with 3 held, 50.000 cash and 20.000 owed.
    QTest::newRow("deleted") << "" << MsgAnswer::Ok << QStringList{MsgConfirmDelete, MsgDeleted} << 10 << 0.0 << 0.0
                             << 0;
    QTest::newRow("not confirmed") << "" << MsgAnswer::Cancel << QStringList{MsgConfirmDelete} << 3 << 50000.0
                                   << 20000.0 << 1;
    // Reversed once only, however stale the list on this screen.
    QTest::newRow("deleted on another workstation")
        << "gone" << MsgAnswer::Ok << QStringList{MsgConfirmDelete, MsgResellerDocumentGone} << 10 << 0.0 << 0.0 << 0;
}

void TestResellerBrowser::deleteDeposit()
{
    QFETCH(QString, situation);
    QFETCH(MsgAnswer, answer);
    note(1, {goods("RT01", 10)});
    const QString no = sevenSold();
    chooseResellers();
    w->pgcTransaksi->setCurrentIndex(1);
    QCOMPARE(w->currentSetoran(), no);
    // The deposit is deleted through the lower-level call while the screen still lists it.
    if (situation == "gone")
        DeleteSetoranReseller(no);
    recorder().clear();
    recorder().answerNext(answer);
    QTest::mouseClick(w->btnHapusSetoran, Qt::LeftButton);
    // QTEST compares against the current data row's column by name, so held is checked twice: in
    // the database, and as the first stock row, where a missing row would read 0.
    QTEST(recorder().texts(), "messages");
    QTEST(ResellerShop::held(1, "RT01"), "held");
    QTEST(ResellerShop::saldo(1), "cash");
    QTEST(receivable(), "owed");
    QTEST(int(column(w->qrySetoran, "nonotasetoran").size()), "listed");
    QTEST(int(column(w->qryStokReseller, "stok").value(0).toInt()), "held");
}

KANDIRA_TEST_MAIN(TestResellerBrowser)
#include "tst_reseller_browser.moc"

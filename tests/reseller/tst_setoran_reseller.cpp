// The deposit window driven from the keyboard: collecting the goods held,
// typing sold quantities, the settlement following every change, the save
// and its note; results are read from the widgets and from the database.

#include "Messages.h"
#include "SetoranFixture.h"
#include "SetoranResellerUnit.h"
#include "TestSupport.h"

#include "FormatSettings.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <QPointer>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

QWidget *focused() { return QApplication::focusWidget(); }
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { pressKey(key, modifiers); }
void type(const QString &text) { typeKeys(text); }

// Returns the first row whose kodebarang equals kode, or -1 when none does; sell() checks for -1
// before using the row.
int rowOf(const DocumentLinesModel *model, const QString &kode)
{
    for (int r = 0; r < model->count(); ++r)
        if (model->value(r, QStringLiteral("kodebarang")).toString() == kode)
            return r;
    return -1;
}

} // namespace

class TestSetoranReseller : public QObject {
    Q_OBJECT
    SetoranShop shop;
    // A QPointer becomes null when the form is deleted, so cleanup's delete after a test has
    // already deleted the form does nothing.
    QPointer<TfrmSetoranReseller> w;

    // Opens the window as the browser does for Budi, without its modal loop,
    // on the deposit day, and collects his goods with "Proses".
    void open()
    {
        w = new TfrmSetoranReseller;
        w->setObjectName(QStringLiteral("frmSetoranReseller"));
        w->RefreshForm();
        w->choose(2, 1);
        w->show();
        // Activating the window and waiting for it makes the simulated key presses reach this
        // form.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The date is set before Proses because collecting splits batches by their expiry against
        // this date.
        w->edtTanggal->setDate(SetoranShop::depositDay());
        w->btnProses->setFocus();
        // Return on the focused Proses button collects the goods, as a click does.
        press(Qt::Key_Return);
    }

    // Types a sold quantity into the line of `kode` and ends the edit with Enter.
    void sell(const QString &kode, const QString &jumlah)
    {
        DocumentLinesModel *m = w->soldLines();
        const int row = rowOf(m, kode);
        QVERIFY(row >= 0);
        typeIntoCell(w->DBAdvGrid1, row, m->columnOf(QStringLiteral("stok_terjual")), jumlah);
    }

    // Commission, Enter, transport, Enter, paid, Enter: the cursor on Save.
    void settle(const QString &komisi, const QString &transport, const QString &bayar)
    {
        // Selecting all makes the typed text replace the current value rather than extend it.
        w->edtKomisiPersentase->setFocus();
        w->edtKomisiPersentase->selectAll();
        type(komisi);
        press(Qt::Key_Return);
        QCOMPARE(focused(), w->edtTransport);
        type(transport);
        press(Qt::Key_Return);
        QCOMPARE(focused(), w->edtTotalBayar);
        type(bayar);
        press(Qt::Key_Return);
        // Each Enter moves focus to the next input; the checks fail at the first step where that
        // chain breaks.
        QCOMPARE(focused(), static_cast<QWidget *>(w->btnSimpan));
    }

    QString cell(const QString &kode, const QString &field)
    {
        DocumentLinesModel *m = w->soldLines();
        // The text as the model shows it, formatted with dots between thousands, e.g. "14.000".
        return m->index(rowOf(m, kode), m->columnOf(field)).data().toString();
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

    void prosesSplitsTheGoodsHeld();
    void workedExampleSavesCashAndReceivable_data();
    void workedExampleSavesCashAndReceivable();
    void settlementFollowsEveryChange();
    void quantityAboveHeldIsRefusedInTheGrid();
    void quantityHeldMeanwhileIsCheckedAtSave();
    void printAndDesignNote();
    void showProcedureChoosesByKey();
    void expirySymbolFollowsTheCurrentLine();
};

void TestSetoranReseller::prosesSplitsTheGoodsHeld()
{
    // A batch an earlier program left below zero is listed with nothing to settle.
    exec("INSERT INTO reseller_stok (idkaryawan, kodebarang, expired_tanggal, hargajual, stok) VALUES"
         " (1, 'RT02', '2026-03-01', 15000, -1)");
    // Clearing and collecting again makes the form read the batch just inserted.
    w->btnBersihkan->click();
    w->edtTanggal->setDate(SetoranShop::depositDay());
    w->btnProses->click();
    QCOMPARE(recorder().texts(), QStringList());
    // No message is shown, and the returns list three batches: RT01 of the 1st, RT02 of the 9th
    // and the one below zero.
    QCOMPARE(w->returnLines()->count(), 3);
    exec("DELETE FROM reseller_stok WHERE stok < 0");
    w->btnBersihkan->click();
    w->edtTanggal->setDate(SetoranShop::depositDay());
    w->btnProses->setFocus();
    press(Qt::Key_Return);

    QCOMPARE(w->soldLines()->count(), 2);
    QCOMPARE(w->returnLines()->count(), 2);
    QStringList titles;
    for (int c = 0; c < w->soldLines()->columnCount(); ++c)
        titles << w->soldLines()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(titles, (QStringList{"kodebarang", "namabarang", "Expired", "hargajual", "stok_lama", "stok_terjual",
                                  "stok_sisa", "subtotal"}));
    QCOMPARE(cell("RT01", "stok_lama"), QStringLiteral("10"));
    // Left over is held less sold: 10 - 0 = 10 before anything is typed.
    QCOMPARE(cell("RT01", "stok_sisa"), QStringLiteral("10"));
    QVERIFY(rowOf(w->soldLines(), "RT03") >= 0);  // expires on the deposit day
    QVERIFY(rowOf(w->returnLines(), "RT02") >= 0); // expired the day before
    DocumentLinesModel *r = w->returnLines();
    QCOMPARE(r->value(rowOf(r, "RT02"), "stok_retur").toInt(), 4);
    // After Proses the employee and Proses stay locked until Bersihkan clears the form.
    QVERIFY(!w->btnProses->isEnabled());
    QVERIFY(w->btnBersihkan->isEnabled());
    QVERIFY(!w->edtKaryawan->isEnabled());
    QCOMPARE(focused(), static_cast<QWidget *>(w->DBAdvGrid1));
    // Del settles nothing away.
    press(Qt::Key_Delete);
    QCOMPARE(w->soldLines()->count(), 2);
}

void TestSetoranReseller::workedExampleSavesCashAndReceivable_data()
{
    QTest::addColumn<QString>("bayar");
    QTest::addColumn<QString>("hutang");
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("receivable");
    // Budi owed 5.000 before.
    QTest::newRow("10.000 paid") << "10000" << "2.000" << 10000.0 << 7000.0;
    // The debt is 12.000 due less paid: 2.000 owed or -1.000 overpaid; the receivable is 5.000
    // plus it.
    QTest::newRow("13.000 paid") << "13000" << "-1.000" << 13000.0 << 4000.0;
}

void TestSetoranReseller::workedExampleSavesCashAndReceivable()
{
    QFETCH(QString, bayar);
    // 7 x 2.000 = 14.000 sold, leaving 10 - 7 = 3 held.
    sell("RT01", "7");
    QCOMPARE(cell("RT01", "stok_sisa"), QStringLiteral("3"));
    QCOMPARE(cell("RT01", "subtotal"), QStringLiteral("14.000"));
    QCOMPARE(w->edtTotalJual->text(), QStringLiteral("14.000"));
    settle("10", "600", bayar);
    QCOMPARE(w->edtKomisiNominal->text(), QStringLiteral("1.400"));
    QCOMPARE(w->edtTotalSetoran->text(), QStringLiteral("12.000"));
    QTEST(w->edtHutangBayar->text(), "hutang");

    // Answers are queued in order for the two dialogs the save shows: the saved message, then the
    // print question.
    recorder().answerNext(MsgAnswer::Ok);     // saved
    recorder().answerNext(MsgAnswer::Cancel); // no note
    press(Qt::Key_Return);
    QCOMPARE(recorder().texts(), (QStringList{MsgSaved, "Cetak Nota?"}));
    QCOMPARE(w->lastSaved(), QStringLiteral("RS0000001"));
    QTEST(SetoranShop::saldo(1), "cash");
    QTEST(SetoranShop::receivable(1), "receivable");
    QCOMPARE(SetoranShop::held(1, "RT01", "2026-03-13"), 3);
    QCOMPARE(SetoranShop::held(1, "RT02", "2026-03-09"), 0);

    // Ready for the next deposit: no lines, nothing paid, the header open.
    QVERIFY(w->soldLines()->isEmpty());
    QVERIFY(w->returnLines()->isEmpty());
    QCOMPARE(w->edtTotalBayar->text(), QString());
    QCOMPARE(w->edtTotalJual->value(), 0.0);
    // After the reset, 0 sales less the 600 transport still in its input gives -600.
    QCOMPARE(w->edtTotalSetoran->value(), -600.0);
    QVERIFY(w->btnProses->isEnabled());
    QVERIFY(w->edtKaryawan->isEnabled());
}

void TestSetoranReseller::settlementFollowsEveryChange()
{
    sell("RT01", "7");
    settle("10", "600", "10000");
    // A sold quantity changed after the settlement: every figure follows
    // without a key pressed in the settlement inputs.
    sell("RT01", "5");
    // 5 x 2.000 = 10.000; 10 % of it is 1.000; 10.000 - 1.000 - 600 = 8.400 due; 8.400 - 10.000
    // paid = -1.600.
    QCOMPARE(w->edtTotalJual->text(), QStringLiteral("10.000"));
    QCOMPARE(w->edtKomisiNominal->text(), QStringLiteral("1.000"));
    QCOMPARE(w->edtTotalSetoran->text(), QStringLiteral("8.400"));
    QCOMPARE(w->edtHutangBayar->text(), QStringLiteral("-1.600"));
    // The commission given as an amount leads from then on.
    w->edtKomisiNominal->setFocus();
    w->edtKomisiNominal->selectAll();
    type("500");
    // 500 of 10.000 shows as 5,00 % with a decimal comma; 10.000 - 500 - 600 = 8.900 due and 8.900
    // - 10.000 = -1.100, as stored below.
    QCOMPARE(w->edtKomisiPersentase->text(), QStringLiteral("5,00"));
    QCOMPARE(w->edtTotalSetoran->text(), QStringLiteral("8.900"));

    recorder().answerNext(MsgAnswer::Ok);
    recorder().answerNext(MsgAnswer::Cancel);
    w->btnSimpan->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(scalar("select concat_ws('|', total_penjualan*1e0, komisi_persentase*1e0, komisi_nominal*1e0,"
                    " total_setoran*1e0, hutang_bayar*1e0) from reseller_setoran")
                 .toString(),
             QStringLiteral("10000|5|500|8900|-1100"));
}

void TestSetoranReseller::quantityAboveHeldIsRefusedInTheGrid()
{
    sell("RT01", "11");
    // The grid checks the quantity when the edit ends: 11 is above the 10 held, so it is refused
    // with the batch and product named and the cell goes back to 0.
    QCOMPARE(recorder().lastText(), QStringLiteral("Jumlah terjual dan retur tidak boleh melebihi Stok Reseller!\n"
                                                   "RT01 - Roti Tawar (Exp. 13-03-2026): Stok 10"));
    QCOMPARE(cell("RT01", "stok_terjual"), QStringLiteral("0"));
    sell("RT01", "10");
    QCOMPARE(cell("RT01", "stok_sisa"), QStringLiteral("0"));
}

void TestSetoranReseller::quantityHeldMeanwhileIsCheckedAtSave()
{
    sell("RT01", "7");
    // Another workstation settles 5 of the same batch before this save.
    exec("UPDATE reseller_stok SET stok = 5 WHERE idkaryawan = 1 AND kodebarang = 'RT01'"
         " AND expired_tanggal = '2026-03-13'");
    w->btnSimpan->setFocus();
    press(Qt::Key_Return);
    // The save checks held stock in the database and reports the 5 now held, not the 10 the grid
    // read.
    QCOMPARE(recorder().lastText(), QStringLiteral("Jumlah terjual dan retur tidak boleh melebihi Stok Reseller!\n"
                                                   "RT01 - Roti Tawar (Exp. 13-03-2026): Stok 5"));
    QCOMPARE(SetoranShop::count("reseller_setoran"), 0);
    QCOMPARE(SetoranShop::depositsNumbered(), 0);
    // RT02's return is not booked either: the whole save is undone.
    QCOMPARE(SetoranShop::held(1, "RT02", "2026-03-09"), 4);
    // The lines stay for the user to correct.
    QCOMPARE(cell("RT01", "stok_terjual"), QStringLiteral("7"));
}

void TestSetoranReseller::printAndDesignNote()
{
    sell("RT01", "7");
    settle("10", "600", "10000");
    recorder().answerNext(MsgAnswer::Ok);
    recorder().answerNext(MsgAnswer::Ok); // print the note
    press(Qt::Key_Return);
    QCOMPARE(recorder().reports().size(), 1);
    const auto note = recorder().reports().first();
    QCOMPARE(note.templateName, QStringLiteral("NotaSetoran"));
    QCOMPARE(note.datasetName, QStringLiteral("Nota"));
    // 4 rows: two sold lines and two returned lines.
    QCOMPARE(note.rows, 4);
    QVERIFY(note.html.contains(QStringLiteral("RS0000001")));
    QVERIFY(note.html.contains(QStringLiteral("Budi")));

    // Shift+Ctrl+F12 opens the template over the note saved last here.
    press(Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(recorder().reports().size(), 2);
    QCOMPARE(recorder().reports().last().mode, ReportMode::Design);
    QCOMPARE(recorder().reports().last().rows, 4);
    press(Qt::Key_F11, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(recorder().reports().last().mode, ReportMode::Preview);
}

void TestSetoranReseller::showProcedureChoosesByKey()
{
    // The form opened by init is deleted so the modal one is the only form; the QPointer becomes
    // null.
    delete w;
    // A second employee of the same name on the position: the key decides.
    exec("INSERT INTO karyawan (idkaryawan, nik, nama, idjabatan) VALUES (4, 'R04', 'Budi', 2)");
    exec("INSERT INTO reseller_stok (idkaryawan, kodebarang, expired_tanggal, hargajual, stok) VALUES"
         " (4, 'RT02', '2026-03-20', 15000, 3)");
    bool seen = false;
    onNextModal([&](QWidget *m) {
        auto *form = qobject_cast<TfrmSetoranReseller *>(m);
        QVERIFY(form);
        seen = true;
        QCOMPARE(form->edtJabatan->currentText(), QStringLiteral("Reseller"));
        QCOMPARE(form->edtKaryawan->keyValue().toInt(), 4);
        QCOMPARE(form->edtKaryawan->currentText(), QStringLiteral("Budi - R04"));
        form->edtTanggal->setDate(SetoranShop::depositDay());
        QTest::mouseClick(form->btnProses, Qt::LeftButton);
        // Employee 4's only batch is RT02 expiring on the 20th, still sellable on the deposit day.
        QCOMPARE(form->soldLines()->count(), 1);
        QCOMPARE(form->soldLines()->value(0, "kodebarang").toString(), QStringLiteral("RT02"));
        // Escape closes the modal form so ShowSetoranReseller returns.
        QTest::keyClick(form, Qt::Key_Escape);
    });
    ShowSetoranReseller(2, 4);
    QVERIFY(seen);
}

void TestSetoranReseller::expirySymbolFollowsTheCurrentLine()
{
    // A symbol for the 13th of the month only.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    QSqlQuery q(sharedConnection());
    q.prepare(QStringLiteral("INSERT INTO expired_logo (tanggal, logo) VALUES (13, ?)"));
    q.addBindValue(png);
    QVERIFY(q.exec());
    w->btnBersihkan->click();
    w->edtTanggal->setDate(SetoranShop::depositDay());
    // Collecting again after the logo is inserted lets the form read it.
    w->btnProses->click();

    DocumentLinesModel *m = w->soldLines();
    w->DBAdvGrid1->setCurrentIndex(m->index(rowOf(m, "RT01"), 0));
    // RT01 expires on the 13th, so its symbol shows; RT03 expires on the 10th, which has no
    // symbol.
    QVERIFY(!w->imgExpired1->pixmap().isNull());
    w->DBAdvGrid1->setCurrentIndex(m->index(rowOf(m, "RT03"), 0));
    QVERIFY(w->imgExpired1->pixmap().isNull());
}

KANDIRA_TEST_MAIN(TestSetoranReseller)
#include "tst_setoran_reseller.moc"

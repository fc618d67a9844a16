// The cash windows driven as a user does: lists of a period, entry windows
// with their checks and messages, balances read back from the database.

#include "AngsuranTagihanUnit.h"
#include "CashTestHelpers.h"
#include "FormatSettings.h"
#include "KasKeluarDataUnit.h"
#include "KasKeluarUnit.h"
#include "KasMasukDataUnit.h"
#include "KasMasukUnit.h"
#include "MutasiKasDataUnit.h"
#include "MutasiKasUnit.h"
#include "../master/MasterTestHelpers.h"

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Runs `steps` in the next modal window, opened by `open`; a window still
// open afterwards is cancelled, so a failed step never blocks the test.
template <class Window>
bool inModal(const std::function<void()> &open, const std::function<void(Window *)> &steps)
{
    // Stays false when no modal window appears, so the caller can tell a window that never opened
    // from one whose steps all passed.
    bool opened = false;
    onNextModal([&](QWidget *w) {
        opened = true;
        // The steps may close the window themselves, for instance by a Save that closes it. The
        // guard lets reject() run only on a window that still exists and is still shown.
        QPointer<QWidget> window(w);
        steps(qobject_cast<Window *>(w));
        if (window && window->isVisible())
            static_cast<QDialog *>(w)->reject();
    });
    // The handler is registered before open() because the window is expected to appear during that
    // call.
    open();
    // QCOMPARE and QVERIFY inside the steps lambda return only from the lambda.
    // currentTestFailed() is how such a failure reaches the caller's QVERIFY, together with a
    // window that never opened.
    return opened && !QTest::currentTestFailed();
}

void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

// Picks a row of a lookup by typing its name, as a user does.
void pick(DbLookupCombo *lookup, const QString &name)
{
    // The click gives the lookup's edit focus before the name is typed into it.
    QTest::mouseClick(lookup->lineEdit(), Qt::LeftButton);
    retype(lookup->lineEdit(), name);
}

// Builds the exact warning text the windows record, e.g. "Terima dari must be filled."
QString mustBeFilled(const QString &caption) { return caption + QStringLiteral(" must be filled."); }

// Adds an item line to a cash-out voucher as a user does.
void addItemLine(TfrmTransKasKeluar *f, const QString &name, const QString &qty, const QString &price,
                 const QString &discount = QStringLiteral("0"))
{
    // Name and quantity are typed with keyClicks, while price and discount go through retype,
    // because those fields may already hold a value.
    QTest::keyClicks(f->edNamaItem, name);
    QTest::keyClicks(f->edJmlItem, qty);
    retype(f->edHarga, price);
    retype(f->edDiscount, discount);
    // BtnTambah commits the typed fields as a new row of GridDetail.
    click(f->BtnTambah);
}

// A column "withLines": a row for a cash-out voucher without item lines, one with.
void withLinesRows(const char *without, const char *with)
{
    // The first row runs with withLines false and the second with true; the caller supplies both
    // row names.
    QTest::addColumn<bool>("withLines");
    QTest::newRow(without) << false;
    QTest::newRow(with) << true;
}

} // namespace

// Each slot runs on its own database started in init() and closed in cleanup(). From the
// assertions, the fixture holds account 1 "Kas" at 1.000.000, account 2 "Kas Besar" at 500.000 and
// account 3 "Bank" at 0.
class TestCashWindows : public QObject {
    Q_OBJECT

    DatabasePerTest m_database;

private slots:
    void init()
    {
        m_database.start();
        // The fixture is loaded after start() so every test begins from the same balances,
        // whatever the previous test booked.
        cashFixture();
    }
    void cleanup() { m_database.finish(); }

    void cashInAddEditDelete()
    {
        auto *list = new TfrmDataKasMasuk;
        list->show();
        // btnTampilkan loads the period; a fresh fixture has no receipts, so the list is empty.
        click(list->btnTampilkan);
        QCOMPARE(list->qryDaftar->rowCount(), 0);

        // Edit on an empty list opens nothing.
        bool opened = false;
        // A one-off handler that notes any modal window; if Edit did open one, it is rejected at
        // once.
        onNextModal([&](QWidget *w) { opened = true; static_cast<QDialog *>(w)->reject(); });
        click(list->btnUbah);
        QCOMPARE(recorder().texts(), QStringList{mustBeFilled("Master Data")});
        // Gives a window opened later in the event loop time to appear before opened is checked.
        QTest::qWait(50);
        QVERIFY(!opened);
        // Drops the pending handler, which never fired, so it cannot catch the Add window below.
        cancelModalActions();

        recorder().clear();
        // Each Save with a field missing records one warning. The fields are checked in order:
        // Terima dari, Untuk pembayaran, Alokasi Kas, then Jumlah Nominal.
        QVERIFY(inModal<TfrmTransKasMasuk>([&] { click(list->btnTambah); }, [&](TfrmTransKasMasuk *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Transaksi Kas Masuk"));
            QStringList expected;
            click(f->btnSimpan);
            expected << mustBeFilled("Terima dari");
            QTest::keyClicks(f->edtTerimaDari, "Toko Sinar");
            click(f->btnSimpan);
            expected << mustBeFilled("Untuk pembayaran");
            QTest::keyClicks(f->edtUntukPembayaran, "Titipan");
            click(f->btnSimpan);
            expected << mustBeFilled("Alokasi Kas");
            // After the Alokasi Kas warning, focus moves to the account lookup.
            QCOMPARE(f->focusWidget(), f->edtKas);
            pick(f->edtKas, "Kas Besar");
            // The chosen account's balance is shown with dot grouping: 500000 appears as
            // "500.000".
            QCOMPARE(f->kas->saldoLabel->text(), QStringLiteral("500.000"));
            click(f->btnSimpan);
            expected << mustBeFilled("Jumlah Nominal");
            // The amount takes no sign: "-5000" typed is 5000. A negative
            // that reaches it otherwise (a stored one) is refused.
            retype(f->edtJumlahNominal, "-5000");
            QCOMPARE(f->edtJumlahNominal->text(), QStringLiteral("5000"));
            // setText skips the typing filter, so the negative value reaches the check made on
            // Save.
            f->edtJumlahNominal->setText("-5000");
            click(f->btnSimpan);
            expected << QStringLiteral("Jumlah Nominal tidak boleh kurang dari 0!");
            retype(f->edtJumlahNominal, "100000");
            click(f->btnSimpan);
            expected << MsgSaved;
            QCOMPARE(recorder().texts(), expected);
            // Ready for the next receipt.
            QVERIFY(f->isVisible());
            // A new receipt leaves the window open and cleared.
            QCOMPARE(f->edtTerimaDari->text(), QString());
            QCOMPARE(f->edtKas->currentText(), QString());
        }));
        // Kas Besar: 500.000 + 100.000 = 600.000.
        QCOMPARE(saldo(2), 600000.0);
        QCOMPARE(list->qryDaftar->rowCount(), 1);
        QCOMPARE(list->qryDaftar->text("kas"), QStringLiteral("Kas Besar"));

        // The account is found by its key: "Kas Besar", not "Kas", whose name
        // begins the same way. A saved edit closes the window.
        recorder().clear();
        QVERIFY(inModal<TfrmTransKasMasuk>([&] { click(list->btnUbah); }, [&](TfrmTransKasMasuk *f) {
            QCOMPARE(f->edtKas->currentText(), QStringLiteral("Kas Besar"));
            QCOMPARE(f->edtTerimaDari->text(), QStringLiteral("Toko Sinar"));
            // Moving the receipt to Kas takes the old 100.000 off Kas Besar (back to 500.000) and
            // adds the new 150.000 to Kas: 1.000.000 + 150.000 = 1.150.000.
            pick(f->edtKas, "Kas");
            retype(f->edtJumlahNominal, "150000");
            click(f->btnSimpan);
            QCOMPARE(recorder().texts(), QStringList{MsgSaved});
            QVERIFY(!f->isVisible());
        }));
        QCOMPARE((QList<double>{saldo(1), saldo(2)}), (QList<double>{1150000, 500000}));
        QCOMPARE(list->qryDaftar->text("kas"), QStringLiteral("Kas"));
        QCOMPARE(list->qryDaftar->value("jumlahnominal").toDouble(), 150000.0);

        // Delete asks, gives the money back and reads the list again.
        recorder().clear();
        // Only the confirmation text is recorded; the asserts below show the delete goes ahead.
        click(list->btnHapus);
        QCOMPARE(recorder().texts(), QStringList{MsgConfirmDelete});
        // The edited 150.000 comes back off Kas: 1.150.000 − 150.000 = 1.000.000.
        QCOMPARE(saldo(1), 1000000.0);
        QCOMPARE(rows("pemasukan"), 0);
        QCOMPARE(list->qryDaftar->rowCount(), 0);
    }

    // Another workstation deleted the receipt the list still shows: the
    // delete says so, changes nothing and reads the list again.
    void deleteOfAGoneDocument()
    {
        // Stores a 100.000 receipt on account 1 directly, without a window.
        const QString key = KasMasuk::add({QString(), QDate::currentDate(), "", "Toko", "Titipan", 1, 100000, "", 1});
        auto *list = new TfrmDataKasMasuk;
        list->show();
        click(list->btnTampilkan);
        QCOMPARE(list->qryDaftar->rowCount(), 1);
        KasMasukDoc stored;
        QVERIFY(KasMasuk::load(key, stored));
        // Removed behind the list's back, so the list still shows the row when Delete is clicked.
        KasMasuk::remove(stored);
        click(list->btnHapus);
        QCOMPARE(recorder().texts(), (QStringList{MsgConfirmDelete, MsgDocumentChanged}));
        // Still 1.000.000: remove() took back the 100.000, and the refused delete took nothing
        // more.
        QCOMPARE(saldo(1), 1000000.0);
        QCOMPARE(list->qryDaftar->rowCount(), 0);
    }

    void cashOutLinesAndBalanceCheck()
    {
        auto *list = new TfrmDataKasKeluar;
        list->show();
        // Print stays disabled while the list has nothing to print.
        QVERIFY(!list->btnPrint->isEnabled());
        QVERIFY(inModal<TfrmTransKasKeluar>([&] { click(list->btnTambah); }, [&](TfrmTransKasKeluar *f) {
            // The item group is disabled until "Detail" is ticked. Ticking it locks the amount,
            // which then follows the lines' total.
            QVERIFY(!f->grpDetail->isEnabled());
            click(f->cekboxDetail);
            QVERIFY(f->grpDetail->isEnabled());
            QVERIFY(!f->edJumlahBiaya->isEnabled());
            // The discount is per unit. Kabel is 2 x (10.000 − 1.000) = 18.000, and Lampu 1 x
            // 5.000 brings the total to 23.000.
            addItemLine(f, "Kabel", "2", "10000", "1000");
            addItemLine(f, "Lampu", "1", "5000", "0");
            QCOMPARE(f->GridDetail->rowCount(), 2);
            // Column 0 holds the line number.
            QCOMPARE(f->GridDetail->item(0, 0)->text(), QStringLiteral("1"));
            QCOMPARE(f->GridDetail->item(1, 0)->text(), QStringLiteral("2"));
            QCOMPARE(f->GridDetail->item(0, 5)->text(), QStringLiteral("18.000"));
            QCOMPARE(f->edTotal->text(), QStringLiteral("23.000"));
            QCOMPARE(f->edJumlahBiaya->value(), 23000.0);
            QCOMPARE(f->edNamaItem->text(), QString());

            // Line 1 goes, line 2 keeps its number.
            f->GridDetail->setCurrentCell(0, 1);
            // Deleting row 0 leaves Lampu numbered 2, so lines are not renumbered. The amount
            // drops to Lampu's 5.000.
            click(f->BtnHapus);
            QCOMPARE(f->GridDetail->rowCount(), 1);
            QCOMPARE(f->GridDetail->item(0, 0)->text(), QStringLiteral("2"));
            QCOMPARE(f->edJumlahBiaya->value(), 5000.0);

            // Unchecked: no lines, the amount typed again, keeping its value.
            click(f->cekboxDetail);
            QCOMPARE(f->GridDetail->rowCount(), 0);
            QVERIFY(f->edJumlahBiaya->isEnabled());
            QCOMPARE(f->edJumlahBiaya->value(), 5000.0);
            click(f->cekboxDetail);
            // The grid was emptied, so numbering starts again at 1. The line is 3 x (5.000 − 500)
            // = 13.500.
            addItemLine(f, "Lampu", "3", "5000", "500");
            QCOMPARE(f->GridDetail->item(0, 0)->text(), QStringLiteral("1"));
            QCOMPARE(f->edJumlahBiaya->value(), 13500.0);

            recorder().clear();
            QTest::keyClicks(f->edNoNota, "N-17");
            QTest::keyClicks(f->edNamaTrans, "Servis listrik");
            pick(f->cbbBiaya, "Listrik");
            pick(f->cbbKas, "Bank");
            // Bank holds 0, shown in red.
            QCOMPARE(f->kas->saldoLabel->text(), QStringLiteral("0"));
            QVERIFY(f->kas->saldoLabel->styleSheet().contains("red"));
            // 13.500 cannot come out of Bank's 0, so nothing is stored.
            click(f->btnSimpan);
            QCOMPARE(recorder().texts(), QStringList{MsgKasTidakCukup});
            QCOMPARE(rows("pengeluaran"), 0);
            pick(f->cbbKas, "Kas");
            click(f->btnSimpan);
            QCOMPARE(recorder().texts(), (QStringList{MsgKasTidakCukup, MsgSaved}));
        }));
        // 1.000.000 − 13.500 = 986.500.
        QCOMPARE(saldo(1), 986500.0);
        // The casts turn the stored amounts into whole numbers, so the joined string compares
        // without decimals. The voucher number is KK0000001.
        QCOMPARE(scalar("select concat_ws('|', nobukti, nomor_item, nama_item, cast(jumlah as signed), "
                        "cast(harga as signed), cast(discount_item as signed)) from pengeluaran_detail")
                     .toString(),
                 QStringLiteral("KK0000001|1|Lampu|3|5000|500"));
        // iduser 1 is the user the list later shows as "kasir".
        QCOMPARE(scalar("select concat_ws('|', nonota, namatransaksi, idbiaya, idkas, iduser, cast(jumlahbiaya as signed)) "
                        "from pengeluaran")
                     .toString(),
                 QStringLiteral("N-17|Servis listrik|1|1|1|13500"));

        // The list shows the voucher with its names and lines; Edit loads the
        // lines and saving replaces them.
        click(list->btnTampilkan);
        QCOMPARE(list->qryDaftar->rowCount(), 1);
        QCOMPARE(list->qryDaftar->text("biaya"), QStringLiteral("Listrik"));
        QCOMPARE(list->qryDaftar->text("username"), QStringLiteral("kasir"));
        QCOMPARE(list->qryDetail->rowCount(), 1);
        recorder().clear();
        QVERIFY(inModal<TfrmTransKasKeluar>([&] { click(list->btnUbah); }, [&](TfrmTransKasKeluar *f) {
            QVERIFY(f->cekboxDetail->isChecked());
            QCOMPARE(f->GridDetail->rowCount(), 1);
            QTest::keyClicks(f->edNamaItem, "Saklar");
            QTest::keyClicks(f->edJmlItem, "1");
            retype(f->edHarga, "20000");
            // The added line is numbered 2, after the loaded one, and adds 1 x 20.000 to the
            // 13.500.
            click(f->BtnTambah);
            QCOMPARE(f->GridDetail->item(1, 0)->text(), QStringLiteral("2"));
            click(f->btnSimpan);
            QCOMPARE(recorder().texts(), QStringList{MsgSaved});
            QVERIFY(!f->isVisible());
        }));
        // The old 13.500 returns and 33.500 comes off: 1.000.000 − 33.500 = 966.500.
        QCOMPARE(saldo(1), 966500.0);
        // Two lines, not three: saving replaced the stored lines instead of appending to them.
        QCOMPARE(rows("pengeluaran_detail"), 2);
        QCOMPARE(list->qryDetail->rowCount(), 2);
    }

    // The line discount is bounded as the till's, from 0 to the price, for a
    // new line and for a corrected cell alike: a refused one leaves the line,
    // and so the voucher amount, as it was. Column -1 is a new line "Lampu"
    // 1 x 5.000 with the discount typed; the others are cells of the line
    // "Kabel" 2 x 10.000 with 1.000 off (18.000).
    void cashOutLineDiscountIsBounded_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("amount");
        // The same message serves a discount above the price and a price below the discount.
        const QString aboveThePrice = QStringLiteral("Diskon tidak boleh melebihi Harga!");
        QTest::newRow("new line, discount above the price") << -1 << "6000" << aboveThePrice << 18000.0;
        // Accepted: Lampu 1 x (5.000 − 5.000) = 0, so the total stays 18.000.
        QTest::newRow("new line, discount equal to the price") << -1 << "5000" << QString() << 18000.0;
        QTest::newRow("discount cell above the price") << 4 << "10001" << aboveThePrice << 18000.0;
        QTest::newRow("discount cell below zero") << 4 << "-500" << "Diskon tidak boleh kurang dari 0!" << 18000.0;
        // Accepted: Kabel 2 x (10.000 − 10.000) = 0.
        QTest::newRow("discount cell equal to the price") << 4 << "10000" << QString() << 0.0;
        // The new price 900 would fall under the existing 1.000 discount, so it is refused.
        QTest::newRow("price cell below the discount") << 3 << "900" << aboveThePrice << 18000.0;
        // The value is over the 999.999.999.999.999 limit named in the message.
        QTest::newRow("price cell beyond its column") << 3 << "10000000000000000"
                                                      << "Harga tidak boleh melebihi 999.999.999.999.999!" << 18000.0;
    }
    void cashOutLineDiscountIsBounded()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, amount);
        auto *list = new TfrmDataKasKeluar;
        list->show();
        QVERIFY(inModal<TfrmTransKasKeluar>([&] { click(list->btnTambah); }, [&](TfrmTransKasKeluar *f) {
            click(f->cekboxDetail);
            addItemLine(f, "Kabel", "2", "10000", "1000");
            recorder().clear();
            // Column −1 adds a second line; any other column corrects a cell of the Kabel row.
            if (column < 0)
                addItemLine(f, "Lampu", "1", "5000", typed);
            else
                typeIntoCell(f->GridDetail, 0, column, typed);
            // Lets a cell edit commit and run its check before the recorded messages are read.
            QCoreApplication::processEvents();
            QCOMPARE(recorder().texts(), message.isEmpty() ? QStringList() : QStringList{message});
            // Only an accepted new line adds a row; a cell correction never changes the count.
            QCOMPARE(f->GridDetail->rowCount(), column < 0 && message.isEmpty() ? 2 : 1);
            // A new line leaves Kabel's 18.000 alone. For a cell edit, Kabel is the only line, so
            // its total equals the amount.
            QCOMPARE(f->GridDetail->item(0, 5)->text(), formatAmount(column < 0 ? 18000 : amount));
            QCOMPARE(f->edJumlahBiaya->value(), amount);
        }));
    }

    // An edited voucher keeps the date it was stored with whatever "Detail
    // Transaksi" does: its lines unticked, or no lines ticked and unticked.
    void cashOutEditKeepsItsDate_data() { withLinesRows("ticked and unticked", "lines unticked"); }
    void cashOutEditKeepsItsDate()
    {
        QFETCH(bool, withLines);
        // Three days back, so a date reset to today on save would be caught.
        const QDate stored = QDate::currentDate().addDays(-3);
        const QString key = KasKeluar::add({QString(), "N1", stored, "Servis", 1, 1, 1, "", 18000},
                                           withLines ? QVector<KasKeluarLine>{{1, "Kabel", 2, 10000, 1000}}
                                                     : QVector<KasKeluarLine>{});
        auto *list = new TfrmDataKasKeluar;
        list->show();
        // Moves the period start back so the list includes the stored voucher.
        list->xtglawal->setDate(stored);
        click(list->btnTampilkan);
        QVERIFY(inModal<TfrmTransKasKeluar>([&] { click(list->btnUbah); }, [&](TfrmTransKasKeluar *f) {
            QCOMPARE(f->edTanggal->date(), stored);
            // Without lines the box is ticked once here and unticked below; with lines, the single
            // click below unticks it.
            if (!withLines)
                click(f->cekboxDetail);
            click(f->cekboxDetail);
            QCOMPARE(f->GridDetail->rowCount(), 0);
            QCOMPARE(f->edTanggal->date(), stored);
            retype(f->edJumlahBiaya, "25000");
            click(f->btnSimpan);
            QCOMPARE(recorder().texts(), QStringList{MsgSaved});
        }));
        QCOMPARE(scalar("select tanggal from pengeluaran where nobukti='" + key + "'").toDate(), stored);
        QCOMPARE(rows("pengeluaran_detail"), 0);
        // The 18.000 comes back and 25.000 goes out: 1.000.000 − 25.000 = 975.000.
        QCOMPARE(saldo(1), 975000.0);
    }

    // After a new voucher is saved the form waits for the next one: no
    // amount and no lines are left, so a second Save books nothing again.
    void cashOutSecondSaveBooksNothing_data() { withLinesRows("amount typed", "item lines"); }
    void cashOutSecondSaveBooksNothing()
    {
        QFETCH(bool, withLines);
        auto *list = new TfrmDataKasKeluar;
        list->show();
        QVERIFY(inModal<TfrmTransKasKeluar>([&] { click(list->btnTambah); }, [&](TfrmTransKasKeluar *f) {
            QTest::keyClicks(f->edNoNota, "N-1");
            QTest::keyClicks(f->edNamaTrans, "Bensin motor");
            pick(f->cbbBiaya, "Bensin");
            pick(f->cbbKas, "Kas");
            if (withLines) {
                click(f->cekboxDetail);
                // 5 x 10.000 with no discount comes to 50.000, the same as the typed amount.
                addItemLine(f, "Pertalite", "5", "10000");
            } else {
                retype(f->edJumlahBiaya, "50000");
            }
            click(f->btnSimpan);
            QCOMPARE(f->edJumlahBiaya->value(), 0.0);
            QCOMPARE(f->GridDetail->rowCount(), 0);
            // The cleared form fails the Jumlah Biaya check instead of booking 50.000 again.
            click(f->btnSimpan);
            QCOMPARE(recorder().texts(), (QStringList{MsgSaved, mustBeFilled("Jumlah Biaya")}));
        }));
        QCOMPARE(rows("pengeluaran"), 1);
        // Booked once: 1.000.000 − 50.000 = 950.000.
        QCOMPARE(saldo(1), 950000.0);
    }

    void transferToTheSameAccountIsRefused()
    {
        QVERIFY(inModal<TfrmTransMutasiKas>([] { ShowTransMutasiKas(true); }, [&](TfrmTransMutasiKas *f) {
            // A new transfer hides the number field; on edit it is shown.
            QVERIFY(!f->edtNoNota->isVisible());
            QTest::keyClicks(f->edtNamaTrans, "Setor");
            pick(f->edtKasSumber, "Kas");
            pick(f->edtKasTujuan, "Kas");
            retype(f->edtJumlahNominal, "50000");
            click(f->btnSimpan);
            QCOMPARE(recorder().texts(), QStringList{"Kas Sumber and Kas Tujuan must be different, must be filled."});
            pick(f->edtKasTujuan, "Bank");
            // 50.000 moves from Kas to Bank: Kas at 950.000, Bank at 50.000.
            click(f->btnSimpan);
        }));
        QCOMPARE((QList<double>{saldo(1), saldo(3)}), (QList<double>{950000, 50000}));

        // The list names both accounts; edit shows the number.
        auto *list = new TfrmDataMutasiKas;
        list->show();
        click(list->btnTampilkan);
        QCOMPARE(list->qryDaftar->text("kas_sumber"), QStringLiteral("Kas"));
        QCOMPARE(list->qryDaftar->text("kas_tujuan"), QStringLiteral("Bank"));
        QVERIFY(inModal<TfrmTransMutasiKas>([&] { click(list->btnUbah); }, [&](TfrmTransMutasiKas *f) {
            QVERIFY(f->edtNoNota->isVisible());
            QCOMPARE(f->edtNoNota->text(), QStringLiteral("MK0000001"));
            // Changing the destination takes the 50.000 back off Bank, to 0, and puts it on Kas
            // Besar: 500.000 + 50.000 = 550.000.
            pick(f->edtKasTujuan, "Kas Besar");
            click(f->btnSimpan);
            QVERIFY(!f->isVisible());
        }));
        QCOMPARE((QList<double>{saldo(1), saldo(2), saldo(3)}), (QList<double>{950000, 550000, 0}));
    }

    void instalment()
    {
        QVERIFY(inModal<TfrmTransAngsuran>([] { ShowTransAngsuran(); }, [&](TfrmTransAngsuran *f) {
            // This window saves with btnSave; btnSimpan stays hidden.
            QVERIFY(!f->btnSimpan->isVisible());
            // Only employees with a receivable account are offered.
            QCOMPARE(f->cbbKaryawan->count(), 2);
            pick(f->cbbKaryawan, "Ani");
            QCOMPARE(f->edPiutang->text(), QStringLiteral("500.000"));
            pick(f->cbbKas, "Kas");
            retype(f->edBayar, "200000");
            click(f->btnSave);
            // Keterangan is the caption of edCatatan; without it nothing is stored.
            QCOMPARE(recorder().texts(), QStringList{mustBeFilled("Keterangan")});
            QCOMPARE(rows("angsuran_karyawan"), 0);
            QTest::keyClicks(f->edCatatan, "cicilan 1");
            click(f->btnSave);
            QCOMPARE(recorder().texts(), (QStringList{mustBeFilled("Keterangan"), MsgSaved}));
            // 500.000 − 200.000 = 300.000 still owed, and the employee choice is cleared for the
            // next payment.
            QCOMPARE(f->edPiutang->text(), QStringLiteral("300.000"));
            QCOMPARE(f->cbbKaryawan->currentText(), QString());
            click(f->btnTampilkan);
            QCOMPARE(f->qryHistory->rowCount(), 1);
            QCOMPARE(f->qryHistory->text("kas"), QStringLiteral("Kas"));
        }));
        QCOMPARE(piutang(1), 300000.0);
        // The instalment is paid into Kas: 1.000.000 + 200.000 = 1.200.000.
        QCOMPARE(saldo(1), 1200000.0);
    }
};

KANDIRA_TEST_MAIN(TestCashWindows)
#include "tst_cash_windows.moc"

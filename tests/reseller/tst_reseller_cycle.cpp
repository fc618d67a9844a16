// The whole consignment cycle through the reseller browser, as the shop
// runs it: goods out, a deposit that sells part and returns what expired,
// the day's reseller report, then the deposit and the note deleted again;
// racks, reseller stock, cash and receivable read from the database at
// every step.

#include "Messages.h"
#include "ResellerFixture.h"
#include "ResellerUnit.h"
#include "SetoranResellerUnit.h"
#include "TambahTransaksiResellerUnit.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPointer>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { pressKey(key, modifiers); }
void type(const QString &text) { typeKeys(text); }

QStringList column(Query *q, const QString &field)
{
    QStringList out;
    for (int r = 0; q->isOpen() && r < q->rowCount(); ++r)
        out << q->valueAt(r, q->fieldIndex(field)).toString();
    return out;
}

double receivable()
{
    return scalar("select ifnull(sum(saldo_piutang), 0) from rek_piutang_karyawan where idkaryawan = 1").toDouble();
}

// What the racks and Budi hold of RT01 and RT02, the cash account and Budi's receivable.
struct State {
    int rackRt01, rackRt02, heldRt01, heldRt02;
    double kas, piutang;
};

State state()
{
    return State{ResellerShop::stock("RT01", 1), ResellerShop::stock("RT02", 1), ResellerShop::held(1, "RT01"),
                 ResellerShop::held(1, "RT02"), ResellerShop::saldo(1), receivable()};
}

} // namespace

class TestResellerCycle : public QObject {
    Q_OBJECT
    ResellerShop shop;
    QPointer<TfrmDataReseller> w;

    // A goods-out line from the keyboard: code, quantity, price, no
    // discount, the shelf life in days, Enter adds it.
    static void enterLine(TfrmTambahTransaksiReseller *f, const QString &code, const QString &jumlah,
                          const QString &harga, int hari)
    {
        f->edtKodeBarang->setFocus();
        type(code);
        press(Qt::Key_Return);
        type(jumlah);
        press(Qt::Key_Return);
        if (!harga.isEmpty()) {
            press(Qt::Key_A, Qt::ControlModifier);
            type(harga);
        }
        press(Qt::Key_Return); // to "(%)"
        press(Qt::Key_Return); // into the percentage
        press(Qt::Key_Return); // to "Jumlah Hari"
        press(Qt::Key_Return); // into the day count
        f->edtJumlahHari->selectAll();
        type(QString::number(hari));
        press(Qt::Key_Return);
    }

private slots:
    void init()
    {
        shop.start();
        w = new TfrmDataReseller;
        w->setObjectName(QStringLiteral("frmDataReseller"));
        w->RefreshForm();
        w->show();
        QVERIFY(reactivate(w));
    }
    void cleanup()
    {
        cancelModalActions();
        delete w;
        shop.finish();
    }

    void goodsOutDepositReportAndDeletes();
};

void TestResellerCycle::goodsOutDepositReportAndDeletes()
{
    const QDate today = QDate::currentDate();
    w->edtJabatan->setKeyValue(1);
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    QCOMPARE(w->namaKaryawan(), QStringLiteral("Budi"));
    w->tgl_awal->setDate(today.addDays(-7));

    // 1. Five days ago Budi took 10 RT01 at 2.000, good until three days from
    //    now, and 4 RT02 that expired yesterday.
    bool opened = false;
    inNextModal([&](QWidget *m) {
        auto *f = qobject_cast<TfrmTambahTransaksiReseller *>(m);
        QVERIFY(f);
        opened = true;
        f->edtTanggal->setDate(today.addDays(-5));
        enterLine(f, "RT01", "10", "2000", 8);
        enterLine(f, "RT02", "4", QString(), 4);
        QCOMPARE(f->lines()->count(), 2);
        recorder().answerNext(MsgAnswer::Ok);
        recorder().answerNext(MsgAnswer::Cancel); // no note printed
        QTest::mouseClick(f->btnOK, Qt::LeftButton);
        QTest::mouseClick(f->btnBatal, Qt::LeftButton);
    });
    QTest::mouseClick(w->btnTambahPengambilan, Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(column(w->qryTrans, "nonotareseller"), QStringList{"RE0000001"});
    QCOMPARE(column(w->qryStokReseller, "stok"), (QStringList{"10", "4"}));
    State s = state();
    QCOMPARE(s.rackRt01, 40);
    QCOMPARE(s.rackRt02, 0);

    // 2. Today's deposit: 7 RT01 sold, the expired RT02 returned; 10 %
    //    commission on 14.000, 600 transport, 10.000 paid of the 12.000 due.
    w->pgcTransaksi->setCurrentIndex(1);
    opened = false;
    inNextModal([&](QWidget *m) {
        auto *f = qobject_cast<TfrmSetoranReseller *>(m);
        QVERIFY(f);
        opened = true;
        QCOMPARE(f->edtKaryawan->keyValue().toInt(), 1);
        QTest::mouseClick(f->btnProses, Qt::LeftButton);
        QCOMPARE(f->soldLines()->count(), 1);
        QCOMPARE(f->returnLines()->count(), 1);
        QCOMPARE(f->returnLines()->value(0, QStringLiteral("kodebarang")).toString(), QStringLiteral("RT02"));
        typeIntoCell(f->DBAdvGrid1, 0, f->soldLines()->columnOf(QStringLiteral("stok_terjual")), QStringLiteral("7"));
        QCOMPARE(f->edtTotalJual->text(), QStringLiteral("14.000"));
        f->edtAlokasiKas->setKeyValue(1);
        f->edtKomisiPersentase->setFocus();
        f->edtKomisiPersentase->selectAll();
        type("10");
        press(Qt::Key_Return);
        type("600");
        press(Qt::Key_Return);
        type("10000");
        press(Qt::Key_Return);
        QCOMPARE(f->edtTotalSetoran->text(), QStringLiteral("12.000"));
        QCOMPARE(f->edtHutangBayar->text(), QStringLiteral("2.000"));
        recorder().answerNext(MsgAnswer::Ok);
        recorder().answerNext(MsgAnswer::Cancel); // no note printed
        QTest::mouseClick(f->btnSimpan, Qt::LeftButton);
        f->reject();
    });
    QTest::mouseClick(w->btnTambahSetoran, Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(column(w->qrySetoran, "nonotasetoran"), QStringList{"RS0000001"});
    QCOMPARE(column(w->qryStokReseller, "stok"), QStringList{"3"});
    s = state();
    QCOMPARE(s.heldRt01, 3);
    QCOMPARE(s.heldRt02, 0);
    QCOMPARE(s.rackRt01, 40); // a deposit moves no goods on the racks
    QCOMPARE(s.rackRt02, 0);
    QCOMPARE(s.kas, 10000.0);
    QCOMPARE(s.piutang, 2000.0);

    // 3. The day's reseller report from the deposit page.
    recorder().clear();
    QTest::mouseClick(w->btnPrintSetoran, Qt::LeftButton);
    QCOMPARE(recorder().reports().size(), 1);
    const ReportData data = recorder().reports().first().job.data;
    QCOMPARE(recorder().reports().first().templateName, QStringLiteral("LapReseller"));
    QCOMPARE(data.rowCount(), 2);
    for (int r = 0; r < data.rowCount(); ++r) {
        const bool roti = data.value(r, "kodebarang").toString() == QLatin1String("RT01");
        QCOMPARE(data.value(r, "terjual").toInt(), roti ? 7 : 0);
        QCOMPARE(data.value(r, "retur").toInt(), roti ? 0 : 4);
        QCOMPARE(data.value(r, "sisa").toInt(), roti ? 3 : 0);
    }

    // 4. The deposit deleted: goods back with Budi, money and receivable undone.
    recorder().clear();
    recorder().answerNext(MsgAnswer::Ok);
    QTest::mouseClick(w->btnHapusSetoran, Qt::LeftButton);
    QCOMPARE(recorder().texts(), (QStringList{MsgConfirmDelete, MsgDeleted}));
    s = state();
    QCOMPARE(s.heldRt01, 10);
    QCOMPARE(s.heldRt02, 4);
    QCOMPARE(s.kas, 0.0);
    QCOMPARE(s.piutang, 0.0);
    QCOMPARE(column(w->qrySetoran, "nonotasetoran"), QStringList());

    // 5. The note deleted: the goods back on the rack, nothing left with Budi.
    w->pgcTransaksi->setCurrentIndex(0);
    recorder().clear();
    recorder().answerNext(MsgAnswer::Ok);
    QTest::mouseClick(w->btnHapusPengambilan, Qt::LeftButton);
    QCOMPARE(recorder().texts(), (QStringList{MsgConfirmDelete, MsgDeleted}));
    s = state();
    QCOMPARE(s.rackRt01, 50);
    QCOMPARE(s.rackRt02, 4);
    QCOMPARE(s.heldRt01, 0);
    QCOMPARE(s.heldRt02, 0);
    QCOMPARE(column(w->qryTrans, "nonotareseller"), QStringList());
    QCOMPARE(column(w->qryStokReseller, "stok"), QStringList());
}

KANDIRA_TEST_MAIN(TestResellerCycle)
#include "tst_reseller_cycle.moc"

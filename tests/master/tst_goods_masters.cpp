// Goods, raw materials and cashiers: the list filters, product and material
// saves, rack rows, expiry logos, and cashiers with their racks. Every
// outcome is read back from the database.

#include "BahanBakuUnit.h"
#include "BarangUnit.h"
#include "KasirUnit.h"
#include "MasterTestHelpers.h"
#include "RackDetailDialog.h"
#include "TambahBahanUnit.h"
#include "TambahBarangUnit.h"
#include "TambahKasirUnit.h"
#include "TambahLogoExpiredUnit.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Categories 1, 10 and 21 (whose ids share the digit 1), two racks, goods
// with stock, an inactive product and codes with LIKE's special characters.
const QStringList Fixture = {
    "insert into kategori_barang (idkategoribarang, kodekategoribarang, kategoribarang) values"
    " (1, 'RT', 'Roti'), (10, 'KU', 'Kue'), (21, 'MN', 'Minuman'), (22, 'RT2', 'Roti')",
    "insert into gudang (idgudang, asalgudang) values (1, 'Toko')",
    "insert into rak (idrak, idgudang, nama) values (1, 1, 'Depan'), (2, 1, 'Belakang')",
    "insert into barang (kodebarang, namabarang, spesifikasi, satuan, idkategoribarang, hargajual, hargabeli,"
    " stokmin, aktif, barangserial) values"
    " ('R1', 'Roti Tawar', 'Kupas', 'pcs', 1, 12000, 8000, 2, 1, 0),"
    " ('R2', 'Roti 50% Coklat', NULL, 'pcs', 1, 14000, 9000, 0, 1, 1),"
    " ('K_1', 'Kue Lapis', 'Legit', 'pcs', 10, 30000, 20000, 0, 1, 1),"
    " ('KX1', 'Kue Sus', 'Vla', 'pcs', 10, 5000, 3000, 0, 1, 1),"
    " ('M1', 'Teh Manis', 'Gelas', 'gls', 21, 4000, 1000, 0, 1, 1),"
    " ('R9', 'Roti Lama', 'Kupas', 'pcs', 1, 1000, 500, 0, 0, 1)",
    "insert into barang_stok (kodebarang, idrak, stok) values ('R1', 1, 5), ('R1', 2, 0), ('K_1', 1, 3)",
};

// Presses the search button and waits for the list query to deliver rows. QVERIFY returns only
// from this void helper, so a caller keeps running after a failed wait, and the comparisons that
// follow fail too and show what was listed.
void clickSearch(TfrmDataCatalog *list)
{
    QTest::mouseClick(list->btnCari, Qt::LeftButton);
    QVERIFY(waitForRows(list->qryDaftar));
}

// Collects the key field of each row of the list query, in the query's own order, so comparisons
// check the order as well as which codes appear. A query whose rows never come yields one marker
// string rather than an empty list, so the "nothing" row, which expects an empty list, cannot pass
// by accident.
QStringList listedCodes(TfrmDaftar *list)
{
    QStringList out;
    Query *q = list->qryDaftar;
    if (!waitForRows(q))
        return {QStringLiteral("<rows did not come>")};
    // The isOpen test ends the walk if the query is closed part way. The key column is found
    // through keyField, so the same helper serves the goods, material and cashier lists.
    for (int r = 0; q->isOpen() && r < q->rowCount(); ++r)
        out << q->valueAt(r, q->fieldIndex(q->keyField())).toString();
    return out;
}

// The JPEG is written here rather than kept as a file. The logo test compares the stored bytes
// with this file's own bytes, so the exact encoding QImage chooses does not matter.
QString writeJpeg(const QTemporaryDir &dir, const QString &name, QColor colour)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "JPEG");
    return path;
}

// Reads the whole file. If the open fails, readAll on the unopened QFile gives empty bytes, so a
// comparison against a stored logo then fails instead of passing.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// QtTest runs init before every test function and every data row, and cleanup after it. Each slot
// therefore calls db.start and loads Fixture before it runs and calls db.finish once it ends.
class TestGoodsMasters : public QObject {
    Q_OBJECT

    DatabasePerTest db;

private slots:
    void init()
    {
        // The database is started before the fixture statements run, because they go through exec.
        db.start();
        for (const QString &sql : Fixture)
            exec(sql);
    }
    void cleanup() { db.finish(); }

    // Each row holds six values: the keyword label to reach with F3, the text typed, the category
    // key, whether active or inactive goods are listed, the codes expected in list order, and the
    // expected count label. For example, "category 1 only" gives R1 and R2. R9 is left out because
    // it is inactive. K_1 and M1 are left out because their categories are 10 and 21, so a key
    // containing the digit 1 does not count as a match.
    void goodsListOpensEmptyAndFilters_data()
    {
        QTest::addColumn<QString>("label"); // the keyword label after F3 presses
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("category");  // 0: "Semua Kategori"
        QTest::addColumn<bool>("active");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("label1");
        QTest::newRow("all active") << "Nama Produk" << "" << 0 << true
                                    << QStringList{"KX1", "K_1", "M1", "R1", "R2"} << "Jumlah Produk = 5"; // "_" sorts after letters
        // Category 1 is picked by its key, not by its name "Roti", which category 22 shares.
        QTest::newRow("category 1 only") << "Nama Produk" << "" << 1 << true << QStringList{"R1", "R2"}
                                         << "Jumlah Produk = 2";
        QTest::newRow("inactive only") << "Nama Produk" << "" << 0 << false << QStringList{"R9"}
                                       << "Jumlah Produk = 1";
        // "K_" must find K_1 but not KX1, so the underscore is matched literally rather than as
        // LIKE's one-character wildcard.
        QTest::newRow("underscore literal") << "Kode Produk" << "K_" << 0 << true << QStringList{"K_1"}
                                            << "Jumlah Produk = 1";
        // "50%" finds only "Roti 50% Coklat". If the percent sign were read as a wildcard, any
        // name containing "50" would match.
        QTest::newRow("percent literal") << "Nama Produk" << "50%" << 0 << true << QStringList{"R2"}
                                         << "Jumlah Produk = 1";
        // Lowercase "kupas" finds R1, whose spesifikasi is "Kupas". R9 has the same spesifikasi
        // but is inactive, so it stays out.
        QTest::newRow("spesifikasi keyword") << "Spesifikasi" << "kupas" << 0 << true << QStringList{"R1"}
                                             << "Jumlah Produk = 1";
        // When no product matches, the label changes to a not-found text instead of "Jumlah Produk
        // = 0".
        QTest::newRow("nothing") << "Nama Produk" << "zzz" << 0 << true << QStringList{} << "Produk tidak ditemukan";
    }
    void goodsListOpensEmptyAndFilters()
    {
        QFETCH(QString, label);
        QFETCH(QString, keyword);
        QFETCH(int, category);
        QFETCH(bool, active);
        QFETCH(QStringList, codes);
        QFETCH(QString, label1);
        // The list starts with its query closed and a not-found label, so nothing is fetched
        // before the first search.
        QPointer<TfrmDataBarang> list = new TfrmDataBarang;
        QVERIFY(!list->qryDaftar->isOpen());
        QCOMPARE(list->Label1->text(), QStringLiteral("Goods not Found"));
        // Each F3 press moves the keyword label on by one. The check inside fails the test and
        // leaves the loop if a press does not change the label.
        while (list->lblKeyword->text() != label) {
            const QString before = list->lblKeyword->text();
            QTest::keyClick(list->edtKeyword, Qt::Key_F3);
            QVERIFY(list->lblKeyword->text() != before);
        }
        QTest::keyClicks(list->edtKeyword, keyword);
        // Category 0 ticks the all-categories box instead of choosing a key in the combo.
        if (category == 0)
            list->CekBoxSemua->setChecked(true);
        else
            list->cbbTipe->setKeyValue(category);
        list->cekboxAktif->setChecked(active);
        clickSearch(list);
        QCOMPARE(listedCodes(list), codes);
        QCOMPARE(list->Label1->text(), label1);
        list->close();
    }

    // The rack panel follows the selected product; the total is over all racks.
    void rackPanelFollowsTheSelection()
    {
        // Of the fixture goods, only R1 and K_1 have stock rows. R1 has 5 on rack 1 and 0 on rack
        // 2, so its total is 5 and it has two rack rows, with "Depan" first. M1 has no stock rows,
        // so its panel is empty.
        QPointer<TfrmDataBarang> list = new TfrmDataBarang;
        list->CekBoxSemua->setChecked(true);
        clickSearch(list);
        // The row number comes from listedCodes, which lists codes in the query's order, so
        // setRecNo lands on R1 however the list happens to be sorted.
        list->qryDaftar->setRecNo(listedCodes(list).indexOf("R1"));
        QCOMPARE(gridText(list, "totalstok"), QStringLiteral("5"));
        QCOMPARE(list->qryRak->rowCount(), 2);
        QCOMPARE(list->qryRak->text("nama"), QStringLiteral("Depan"));
        list->qryDaftar->setRecNo(listedCodes(list).indexOf("M1"));
        QCOMPARE(list->qryRak->rowCount(), 0);
        list->close();
    }

    // The stored string lists kodebarang, namabarang, idkategoribarang, hargajual, hargabeli,
    // stokmin, barangserial and aktif. For the first row, "B7|Bolu|10|15000.0000|9000.0000|0|1|1"
    // shows the following: the empty minimum stock was stored as 0, and the new product was saved
    // as serial and active even though the dialog never set those flags.
    void productSave_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("jual");
        QTest::addColumn<QString>("stokmin");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored"); // the row as stored, or "" when nothing was written
        QTest::newRow("saved, empty minimum stock is 0")
            << "B7" << "15000" << "" << MsgSaved << "B7|Bolu|10|15000.0000|9000.0000|0|1|1";
        QTest::newRow("price 0 refused") << "B7" << "0" << "3" << "Harga Jual must be filled." << "";
        // R1 already exists, so the save is refused with MsgDataExists and no row named Bolu is
        // written.
        QTest::newRow("existing code") << "R1" << "15000" << "3" << MsgDataExists << "";
    }
    void productSave()
    {
        QFETCH(QString, code);
        QFETCH(QString, jual);
        QFETCH(QString, stokmin);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        QPointer<TfrmDataBarang> list = new TfrmDataBarang;
        bool stayedOpen = false;
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            auto *f = qobject_cast<TfrmTambahBarang *>(d);
            f->edtKodeBarang->setText(code);
            f->cbbKategoribarang->setKeyValue(10);
            f->edtNamaBarang->setText("Bolu");
            f->edtSatuan->setText("pcs");
            f->edtHargaJual->setText(jual);
            f->edtHargaBeli->setText("9000");
            // Only digits reach the field. The "saved" row types just "x-", which leaves the field
            // empty, and empty is then stored as 0.
            QTest::keyClicks(f->edtStokMin, stokmin + "x-"); // only digits are taken
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            // This is read inside the dialog, before inDialog cancels a dialog that is still open.
            // Only a successful save closes the dialog.
            stayedOpen = f->isVisible();
        }));
        QCOMPARE(recorder().lastText(), message);
        QCOMPARE(stayedOpen, message != MsgSaved);
        // For the refused rows, the test checks that no product named Bolu was written at all.
        if (!stored.isEmpty())
            QCOMPARE(scalar("select concat_ws('|', kodebarang, namabarang, idkategoribarang, hargajual, hargabeli,"
                            " stokmin, barangserial, aktif) from barang where kodebarang = " + QuotedStr(code)).toString(),
                     stored);
        else
            QCOMPARE(rows("barang", "namabarang = 'Bolu'"), 0);
        list->close();
    }

    // Edit picks the category by the key the row holds (two categories are
    // called "Roti"), keeps the serial flag, and a row gone meanwhile is
    // reported instead of "saved".
    void productEdit()
    {
        // R2 is moved to category 22, whose name "Roti" is the same as category 1's. The edit
        // dialog must therefore choose the category by key, not by the name the grid shows.
        exec("update barang set idkategoribarang = 22 where kodebarang = 'R2'");
        QPointer<TfrmDataBarang> list = new TfrmDataBarang;
        list->CekBoxSemua->setChecked(true);
        clickSearch(list);
        list->qryDaftar->setRecNo(listedCodes(list).indexOf("R2"));
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            auto *f = qobject_cast<TfrmTambahBarang *>(d);
            QVERIFY(f->edtKodeBarang->isReadOnly());
            QCOMPARE(f->cbbKategoribarang->keyValue().toInt(), 22);
            f->edtNamaBarang->setText("Roti Coklat");
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        }));
        QCOMPARE(recorder().lastText(), MsgSaved);
        // barangserial stays 1 after the edit, and only the name changes.
        QCOMPARE(scalar("select concat_ws('|', namabarang, idkategoribarang, barangserial) from barang"
                        " where kodebarang = 'R2'").toString(),
                 QStringLiteral("Roti Coklat|22|1"));

        // M1 is selected in the list and then deleted from the table behind the list's back. The
        // OK that follows must report MsgRowGone, and the list query is left without M1.
        list->qryDaftar->setRecNo(listedCodes(list).indexOf("M1"));
        exec("delete from barang where kodebarang = 'M1'");
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        }));
        QCOMPARE(recorder().lastText(), MsgRowGone);
        QVERIFY(!listedCodes(list).contains("M1"));
        list->close();
    }

    // A price below zero means nothing: the price inputs take no minus, and
    // a negative price a row still holds is refused by its own input when
    // the row is saved, before anything is written.
    void pricesBelowZeroAreRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        QTest::newRow("Harga Jual") << "barang" << "edtHargaJual" << "hargajual"
                                    << "Harga Jual tidak boleh kurang dari 0!";
        QTest::newRow("Harga Pokok Produksi") << "barang" << "edtHargaBeli" << "hargabeli"
                                              << "Harga Pokok Produksi tidak boleh kurang dari 0!";
        QTest::newRow("Harga Beli") << "barang_mentah" << "edtHargaBeli" << "hargabeli"
                                    << "Harga Beli tidak boleh kurang dari 0!";
    }
    // Each row sets one stored price to -5000 and then edits that row. TPG is inserted for every
    // data row, so the material list has something to show. For goods rows it is unused, and the
    // goods row R1 is the one that is changed.
    void pricesBelowZeroAreRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, input);
        QFETCH(QString, column);
        QFETCH(QString, message);
        const bool goods = table == QLatin1String("barang");
        const QString where = goods ? "kodebarang = 'R1'" : "kodebarangmentah = 'TPG'";
        exec("insert into barang_mentah (kodebarangmentah, namabarang, satuan, hargabeli, aktif)"
             " values ('TPG', 'Tepung', 'kg', 11000, 1)");
        exec("update " + table + " set " + column + " = -5000 where " + where);
        // The cast gives both branches of the conditional one type, TfrmDataCatalog. CekBoxSemua
        // is checked before use because it may be null on one of the two lists.
        QPointer<TfrmDataCatalog> list = goods ? static_cast<TfrmDataCatalog *>(new TfrmDataBarang) : new TfrmDataBahan;
        if (list->CekBoxSemua)
            list->CekBoxSemua->setChecked(true);
        clickSearch(list);
        list->qryDaftar->setRecNo(listedCodes(list).indexOf(goods ? "R1" : "TPG"));
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            auto *price = d->findChild<MoneyEdit *>(input);
            // The dialog loads the stored negative price as it is, so the refusal comes from
            // saving, not from loading.
            QCOMPARE(price->value(), -5000.0);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            // The first OK gives exactly one message, keeps the dialog open, and puts focus on the
            // price input that caused the refusal, before anything is written.
            QCOMPARE(recorder().texts(), QStringList{message});
            QVERIFY(d->isVisible());
            QCOMPARE(d->focusWidget(), price);
            // Typed again, the minus is not taken.
            price->clear();
            QTest::keyClicks(price, "-7000");
            // Typing "-7000" leaves "7000". The second OK then saves, and the stored column reads
            // 7000.
            QCOMPARE(price->text(), QStringLiteral("7000"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QCOMPARE(recorder().lastText(), MsgSaved);
        }));
        QCOMPARE(scalar("select " + column + " from " + table + " where " + where).toDouble(), 7000.0);
        list->close();
    }

    // All three refusals happen inside one dialog. The expected messages are, in order, the
    // duplicate-rack warning and then two stock refusals. The last removal adds no message. Rack 2
    // is refused even though the dialog still shows 0 for it, so the stock check reads the stored
    // 4, not the shown value.
    void rackRows()
    {
        QPointer<TfrmDataBarang> list = new TfrmDataBarang;
        list->CekBoxSemua->setChecked(true);
        clickSearch(list);
        list->qryDaftar->setRecNo(listedCodes(list).indexOf("R1"));
        onNextModal([&](QWidget *w) {
            QPointer<QWidget> guard(w);
            auto *f = qobject_cast<TfrmTambahDetailRak *>(w);
            if (f) {
                // Rack 1 again: refused with the exact warning.
                f->cbbRak->setKeyValue(1);
                QTest::mouseClick(f->BtnTambah, Qt::LeftButton);
                // Rack 1 has 5 in stock: refused.
                f->racks()->setRecNo(0);
                QTest::mouseClick(f->BtnHapus, Qt::LeftButton);
                // Rack 2 shows 0 but has gained 4 meanwhile: still refused.
                exec("update barang_stok set stok = 4 where kodebarang = 'R1' and idrak = 2");
                f->racks()->setRecNo(1);
                QTest::mouseClick(f->BtnHapus, Qt::LeftButton);
                // Back at 0: removed without a question.
                exec("update barang_stok set stok = 0 where kodebarang = 'R1' and idrak = 2");
                // The dialog's rack query is refreshed after the stock goes back to 0, before the
                // second attempt on rack 2.
                f->racks()->refresh();
                f->racks()->setRecNo(1);
                QTest::mouseClick(f->BtnHapus, Qt::LeftButton);
            }
            if (guard)
                guard->close();
        });
        QTest::mouseClick(list->btnDetail, Qt::LeftButton);
        QCOMPARE(recorder().texts(), (QStringList{"Lokasi Rak untuk kode barang R1 sudah ada.", MsgRackHasStock,
                                                  MsgRackHasStock}));
        // Only rack 1's row survives, with its stock of 5. The list's own rack panel also shows
        // one row afterwards, so it was reloaded after the dialog closed.
        QCOMPARE(scalar("select group_concat(concat(idrak, ':', stok)) from barang_stok where kodebarang = 'R1'")
                     .toString(),
                 QStringLiteral("1:5"));
        QCOMPARE(list->qryRak->rowCount(), 1);
        list->close();
    }

    void expiryLogos()
    {
        QTemporaryDir dir;
        const QString jpeg = writeJpeg(dir, "hari7.jpg", Qt::red);
        QFile text(dir.filePath("bukan.jpg"));
        text.open(QIODevice::WriteOnly);
        text.write("not a picture");
        text.close();
        // The fixture has no logo rows. This NULL-logo row for day 3 is what the form's status
        // column first reports as "Tidak Ada".
        exec("insert into expired_logo (tanggal, logo) values (3, NULL)");

        auto *f = new TfrmTambahLogoExpired;
        QPointer<TfrmTambahLogoExpired> guard(f);
        QCOMPARE(f->qryLogo->text("status_logo"), QStringLiteral("Tidak Ada"));
        f->edttanggal->setValue(7);
        // answerNextFile sets the path the next file prompt returns, so the add button receives
        // the text file and refuses it as not a JPEG.
        recorder().answerNextFile(dir.filePath("bukan.jpg"));
        QTest::mouseClick(f->BtnTambah, Qt::LeftButton);
        QCOMPARE(recorder().lastText(), QStringLiteral("File bukan gambar JPEG."));
        recorder().answerNextFile(jpeg);
        QTest::mouseClick(f->BtnTambah, Qt::LeftButton);
        // The stored logo must be byte for byte the chosen file, both through ReadExpiryLogo and
        // as hex straight from the column, so the picture is kept without re-encoding.
        QCOMPARE(ReadExpiryLogo(7), fileBytes(jpeg));
        QCOMPARE(scalar("select hex(logo) from expired_logo where tanggal = 7").toByteArray(),
                 fileBytes(jpeg).toHex().toUpper());
        QCOMPARE(f->qryLogo->text("status_logo"), QStringLiteral("Ada"));
        QVERIFY(!f->imgLogo->pixmap().isNull());

        // A day that has a row: refused before any file is asked for.
        recorder().clear();
        QTest::mouseClick(f->BtnTambah, Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList{MsgDataExists});
        // No file captions were recorded, so no file prompt was opened for day 7.
        QVERIFY(recorder().fileCaptions().isEmpty());

        QTest::mouseClick(f->BtnHapus, Qt::LeftButton); // asks, OK
        QCOMPARE(rows("expired_logo", "tanggal = 7"), 0);
        if (guard)
            guard->close();
    }

    void materialSaveAndList()
    {
        QPointer<TfrmDataBahan> list = new TfrmDataBahan;
        QVERIFY(!list->qryDaftar->isOpen());
        QCOMPARE(list->Label1->text(), QStringLiteral("Bahan baku tidak ditemukan."));
        // Each call returns inDialog's result, so the QVERIFY around it fails if the dialog never
        // opened or a step inside it failed. Both inputs start at "0" in a new dialog.
        auto addMaterial = [&](const QString &code, const QString &price, const QString &stokmin) {
            return inDialog(list->btnTambah, [&](TfrmTambah *d) {
                auto *f = qobject_cast<TfrmTambahBahan *>(d);
                QCOMPARE(f->edtStokMin->text(), QStringLiteral("0"));
                QCOMPARE(f->edtHargaBeli->text(), QStringLiteral("0"));
                f->edtKodeBarang->setText(code);
                f->edtNamaBarang->setText("Tepung 1_2");
                f->edtSatuan->setText("kg");
                f->edtStokMin->clear();
                QTest::keyClicks(f->edtStokMin, stokmin);
                f->edtHargaBeli->setText(price);
                QTest::mouseClick(f->btnOK, Qt::LeftButton);
            });
        };
        QVERIFY(addMaterial("TPG", "0", "1"));
        QCOMPARE(recorder().lastText(), QStringLiteral("Harga Beli must be filled."));
        // A zero purchase price is refused, and the table stays empty.
        QCOMPARE(rows("barang_mentah"), 0);
        QVERIFY(addMaterial("TPG", "11000", ""));
        QCOMPARE(recorder().lastText(), MsgSaved);
        QCOMPARE(scalar("select concat_ws('|', kodebarangmentah, hargabeli, stokmin, aktif) from barang_mentah")
                     .toString(),
                 QStringLiteral("TPG|11000.0000|0|1"));
        // GUL is named "Tepung 112". The keyword "1_2" must find only TPG's "Tepung 1_2", which
        // shows that the underscore is taken literally.
        exec("insert into barang_mentah (kodebarangmentah, namabarang, aktif) values ('GUL', 'Tepung 112', 1)");
        exec("insert into barang_mentah_stok (kodebarangmentah, idrak, stok) values ('TPG', 1, 2), ('TPG', 2, 5)");
        QTest::keyClicks(list->edtKeyword, "1_2");
        clickSearch(list);
        QCOMPARE(listedCodes(list), QStringList{"TPG"});
        QCOMPARE(list->Label1->text(), QStringLiteral("Jumlah Bahan baku = 1"));
        // TPG's total stock is 2 + 5 = 7 over its two racks, and the rack panel shows both rack
        // rows.
        QCOMPARE(gridText(list, "totalstok"), QStringLiteral("7"));
        QCOMPARE(list->qryRak->rowCount(), 2);
        list->close();
    }

    // A bound input saves the text it shows however it got there: here
    // set by a program (as an input method or a screen reader does).
    void boundEditSavesTextSetWithoutKeys()
    {
        Query q;
        q.setSql("select * from kategori_barang where idkategoribarang = 21");
        // The update table and key column name the table and the column that post uses to write
        // this row back.
        q.setUpdateTable("kategori_barang", "idkategoribarang");
        q.open();
        DataSource ds;
        ds.setDataSet(&q);
        DbEdit edit;
        // Binding shows the row's value without putting the query into editing. Setting the text
        // programmatically, with no key press, starts the edit, and post then stores "Minuman
        // Dingin".
        edit.bind(&ds, "kategoribarang", 50);
        QCOMPARE(edit.text(), QStringLiteral("Minuman"));
        QVERIFY(!q.isEditing()); // showing the row starts no edit
        edit.setText("Minuman Dingin");
        QVERIFY(q.isEditing());
        q.post();
        QCOMPARE(scalar("select kategoribarang from kategori_barang where idkategoribarang = 21").toString(),
                 QStringLiteral("Minuman Dingin"));
    }

    void cashiers()
    {
        // Both cash accounts are called "Kas Toko", and Ani's cashier uses account 2. The grid
        // shows the account name and the user name joined in from their tables.
        exec("insert into kas (idkas, kas) values (1, 'Kas Toko'), (2, 'Kas Toko')");
        exec("insert into `user` (iduser, uname) values (1, 'ani'), (2, 'budi')");
        exec("insert into kasir (idkasir, namakasir, iduser, idkas) values (1, 'Ani', 1, 2)");
        exec("insert into kasir_rak_detail (idkasir, idrak, status) values (1, 1, 1)");
        QPointer<TfrmDataKasir> list = new TfrmDataKasir;
        list->qryDaftar->open();
        QCOMPARE(gridText(list, "kas"), QStringLiteral("Kas Toko"));
        QCOMPARE(gridText(list, "username"), QStringLiteral("ani"));
        QCOMPARE(list->qryRak->rowCount(), 1);

        auto addCashier = [&](const QString &name, int idkas, int iduser) {
            return inDialog(list->btnTambah, [&](TfrmTambah *d) {
                auto *f = qobject_cast<TfrmTambahKasir *>(d);
                f->edtNamaKasir->setText(name);
                f->cbbKas->setKeyValue(idkas);
                f->cbbUser->setKeyValue(iduser);
                QTest::mouseClick(f->btnOK, Qt::LeftButton);
            });
        };
        // Account key 0 means no account was chosen, so the save is refused with the account
        // message.
        QVERIFY(addCashier("Budi", 0, 2));
        QCOMPARE(recorder().lastText(), QStringLiteral("Alokasi kas must be filled."));
        // User 1 already has a cashier row, so a second one is refused with MsgDataExists, and
        // only Budi's save succeeds, giving two rows.
        QVERIFY(addCashier("Ani lagi", 1, 1)); // one cashier row per user
        QCOMPARE(recorder().lastText(), MsgDataExists);
        QVERIFY(addCashier("Budi", 1, 2));
        QCOMPARE(recorder().lastText(), MsgSaved);
        QCOMPARE(rows("kasir"), 2);

        // Edit keeps the account by its key although both accounts share a name.
        list->qryDaftar->setRecNo(0);
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            auto *f = qobject_cast<TfrmTambahKasir *>(d);
            // The edit dialog opens on account key 2, not on the first "Kas Toko", so saving keeps
            // idkas at 2.
            QCOMPARE(f->cbbKas->keyValue().toInt(), 2);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        }));
        QCOMPARE(scalar("select idkas from kasir where idkasir = 1").toInt(), 2);

        // Grants: the new cashier gets rack 1 and rack 2; the tick switches off in place.
        list->qryDaftar->setRecNo(1);
        onNextModal([&](QWidget *w) {
            QPointer<QWidget> guard(w);
            if (auto *f = qobject_cast<TfrmTambahDetailRak *>(w)) {
                // Rack 2 is added twice. The second add is refused with MsgDataExists, so Budi
                // ends up with exactly two granted racks.
                for (int rak : {1, 2, 2}) {
                    f->cbbRak->setKeyValue(rak);
                    QTest::mouseClick(f->BtnTambah, Qt::LeftButton);
                }
            }
            if (guard)
                guard->close();
        });
        QTest::mouseClick(list->btnDetail, Qt::LeftButton);
        QCOMPARE(recorder().lastText(), MsgDataExists);
        // Budi's idkasir is read from the list's current row, which is still row 1 after the
        // dialog closes.
        const int budi = list->qryDaftar->value("idkasir").toInt();
        QCOMPARE(rows("kasir_rak_detail", QStringLiteral("idkasir = %1 and status = 1").arg(budi)), 2);
        const QModelIndex tick = list->dbgRak->queryModel()->index(1, 1);
        // setData reports false, yet the number of granted racks stored for Budi drops from 2 to
        // 1. The untick is written to the table rather than kept in the model.
        QVERIFY(list->dbgRak->queryModel()->setData(tick, Qt::Unchecked, Qt::CheckStateRole) == false);
        QCOMPARE(rows("kasir_rak_detail", QStringLiteral("idkasir = %1 and status = 1").arg(budi)), 1);

        // Deleting Budi leaves Ani and her racks.
        QTest::mouseClick(list->btnHapus, Qt::LeftButton);
        // Deleting Budi also removes his rack rows. The one rack row left belongs to Ani, and the
        // list shows one cashier.
        QCOMPARE(rows("kasir"), 1);
        QCOMPARE(rows("kasir_rak_detail"), 1);
        QCOMPARE(rows("kasir_rak_detail", "idkasir = 1"), 1);
        QCOMPARE(list->qryDaftar->rowCount(), 1);
        list->close();
    }

    // "Akses" ticked in the "Detail Rak" dialog grants or withdraws the rack
    // of the row ticked, as the list's rack panel does; the other cashier's
    // grants of the same racks stay.
    void cashierRackTicksInDetailDialog()
    {
        exec("insert into kas (idkas, kas) values (1, 'Kas Toko')");
        exec("insert into `user` (iduser, uname) values (1, 'ani'), (2, 'budi')");
        exec("insert into kasir (idkasir, namakasir, iduser, idkas) values (1, 'Ani', 1, 1), (2, 'Budi', 2, 1)");
        exec("insert into kasir_rak_detail (idkasir, idrak, status) values (1, 1, 1), (1, 2, 0), (2, 1, 1), (2, 2, 0)");
        // akses builds "idrak:status" pairs in rack order. Ani's rows as inserted read "1:1,2:0".
        const auto akses = [](int idkasir) {
            return scalar(QStringLiteral("select group_concat(idrak, ':', status order by idrak) from kasir_rak_detail"
                                         " where idkasir = %1").arg(idkasir)).toString();
        };
        QPointer<TfrmDataKasir> list = new TfrmDataKasir;
        list->qryDaftar->open();
        list->qryDaftar->setRecNo(0);
        bool opened = false;
        onNextModal([&](QWidget *w) {
            QPointer<QWidget> guard(w);
            if (auto *f = qobject_cast<TfrmTambahDetailRak *>(w)) {
                opened = true;
                QAbstractItemModel *grid = f->dbgRak->model();
                // Row 0 is rack 1 and row 1 is rack 2 in Ani's dialog. The two changes must turn
                // her racks into "1:0,2:1", while Budi's identical grants stay "1:1,2:0". The
                // write is therefore keyed by both the cashier and the rack.
                grid->setData(grid->index(0, 1), Qt::Unchecked, Qt::CheckStateRole); // rack 1 withdrawn
                grid->setData(grid->index(1, 1), Qt::Checked, Qt::CheckStateRole);   // rack 2 granted
                QCOMPARE(grid->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
                QCOMPARE(grid->index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            }
            if (guard)
                guard->close();
        });
        QTest::mouseClick(list->btnDetail, Qt::LeftButton);
        // opened proves the detail dialog appeared. Without it, the checks below could pass only
        // if nothing had run.
        QVERIFY(opened);
        QCOMPARE(akses(1), QStringLiteral("1:0,2:1"));
        QCOMPARE(akses(2), QStringLiteral("1:1,2:0"));
        // The list's panel shows what is stored.
        QCOMPARE(list->dbgRak->model()->index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        list->close();
    }
};

// The class is declared with Q_OBJECT inside this .cpp, which is why the generated moc file is
// included right after it.
KANDIRA_TEST_MAIN(TestGoodsMasters)
#include "tst_goods_masters.moc"

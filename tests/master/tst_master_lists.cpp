// The eight master lists whose add/edit dialog edits the list's own row:
// add, edit, cancel, delete and the required inputs for each, then what
// single members do differently.

#include "BiayaUnit.h"
#include "DepartementUnit.h"
#include "GudangUnit.h"
#include "KasUnit.h"
#include "KategoriBarangUnit.h"
#include "KlienUnit.h"
#include "MasterTestHelpers.h"
#include "SupplierUnit.h"
#include "TambahKasUnit.h"
#include "TambahKategoriBarangUnit.h"
#include "TambahSupplierUnit.h"
#include "TerminUnit.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTabBar>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// One input of a member's dialog.
struct Typed {
    // The objectName of the input inside the dialog, found through input().
    QString input;
    QString column;
    // The text typed into the input by QTest::keyClicks.
    QString keys;
    QString requiredAs;  // the caption its warning names; empty when optional
    // For example, the gender combo is typed "P" but stores "Perempuan", so the row is looked up
    // by "Perempuan".
    QString stored = {}; // the column's value, when it is not the keys typed
};

// One master list form, the table it edits, and the inputs its add/edit dialog has.
struct Member {
    // A factory, so that each test builds its own new list form.
    std::function<TfrmDataMaster *()> makeList;
    QString table;
    QString shown; // a column of the grid; Edit changes it
    QList<Typed> inputs; // in form order
};

using ShowProcedure = void (*)();

} // namespace

// Lets Member be a column of QTest's data tables.
Q_DECLARE_METATYPE(Member)
Q_DECLARE_METATYPE(ShowProcedure)

namespace {

// Returns a factory that creates a new list form of the given type each time it is called.
template <class List>
std::function<TfrmDataMaster *()> make()
{
    return [] { return new List; };
}

// Each pair is a row name and that list's description. The requiredAs captions must match, word
// for word, the text each warning begins with.
QList<std::pair<const char *, Member>> members()
{
    return {
        {"Toko/Gudang",
         {make<TfrmDataGudang>(), "gudang", "asalgudang",
          {{"edtasalgudang", "asalgudang", "Toko Pusat", "Asal Gudang"}}}},
        {"Kategori",
         {make<TfrmDataKategoriBarang>(), "kategori_barang", "kategoribarang",
          {{"edtkodekategoribarang", "kodekategoribarang", "K01", "Kode"},
           {"edtKategoriBarang", "kategoribarang", "Roti Manis", "Tipe Barang"}}}},
        {"Departemen",
         {make<TfrmDataDepartement>(), "departement", "namadepartement",
          {{"edtdepartement", "namadepartement", "Produksi", "Departement"}}}},
        {"Pelanggan",
         {make<TfrmDataKlien>(), "pelanggan", "nama",
          {{"edtnoktp", "noktp", "3201010101", "Kode"},
           {"edtNamaP", "nama", "Siti", "Nama"},
           {"mmoalamat1", "alamat", "Jl. Mawar 5", ""},
           {"edttelp1", "telp", "08123", ""},
           {"cbxjnskelamin", "jnskelamin", "P", "", "Perempuan"},
           {"edto_pekerjaan", "pekerjaan", "Guru", ""},
           {"edtMaxPiutang", "maxpiutang", "1000000", ""},
           {"edtSaldoPiutang", "saldopiutang", "250000", ""}}}},
        {"Supplier",
         {make<TfrmDataSupplier>(), "supplier", "nama",
          {{"edtnama", "nama", "CV Tepung", "Supplier Name"},
           {"edtPenanggungjawab", "penanggungjawab", "Budi", "Person in Charge"},
           {"edtAlamat", "alamat", "Jl. Gandum 1", "Address"},
           {"edtNoTelp", "telp", "021555", "Phone"},
           {"edtFax", "fax", "021556", ""},
           {"edtmaxpiutang", "maxpiutang", "5000000", ""},
           {"edtsaldopiutang", "saldopiutang", "0", ""}}}},
        {"Biaya",
         {make<TfrmDataBiaya>(), "biaya", "biaya",
          {{"edtBiaya", "biaya", "Listrik", "Biaya Pengeluaran"}}}},
        {"Kas",
         {make<TfrmDataKas>(), "kas", "kas",
          {{"edtKas", "kas", "Kas Toko", "Nama Kas"},
           {"edtSaldoAwal", "saldoawal", "250000", ""}}}},
        {"Termin",
         {make<TfrmDataTermin>(), "termin", "termin",
          {{"edtTermin", "termin", "Net 30", "Nama Termin"},
           {"edtHari", "hari", "30", "Jumlah Hari"},
           {"edtBulan", "bulan", "1", "Jumlah Bulan"},
           {"edtTahun", "tahun", "0", "Jumlah Tahun"}}}},
    };
}

// An unknown name stops the whole run with qFatal, because it can only be a mistake in the test
// data.
Member member(const QString &name)
{
    for (const auto &[n, m] : members())
        if (name == QLatin1String(n))
            return m;
    qFatal("no member %s", qPrintable(name));
}

// The list query is opened before the form is shown, so the grid already holds the table's rows
// when the test starts.
TfrmDataMaster *openList(const Member &m)
{
    TfrmDataMaster *list = m.makeList();
    list->qryDaftar->open();
    list->show();
    return list;
}

// Builds a "column=quoted value" condition for rows() and scalar(), such as the condition for kas
// = "Kas Kecil".
QString equals(const QString &column, const QString &value) { return column + QLatin1Char('=') + QuotedStr(value); }

} // namespace

// Each test runs against its own database, started in init and finished in cleanup, so row counts
// start from an empty table.
class TestMasterLists : public QObject {
    Q_OBJECT

    DatabasePerTest m_database;

private slots:
    void init() { m_database.start(); }
    void cleanup() { m_database.finish(); }

    void addEditCancelDelete_data()
    {
        QTest::addColumn<Member>("member");
        // One data row per member list, named as in members().
        for (const auto &[name, m] : members())
            QTest::newRow(name) << m;
    }
    void addEditCancelDelete()
    {
        QFETCH(Member, member);
        TfrmDataMaster *list = openList(member);
        // Finds the input that writes the grid's shown column. Edit retypes it, and the grid
        // checks read it back.
        Typed shown;
        for (const Typed &t : std::as_const(member.inputs))
            if (t.column == member.shown)
                shown = t;

        // Add: Save warns for each empty required input in turn, then posts.
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            // For each required input, Save is clicked while that input is still empty. It must
            // give one warning naming it, move focus to it and store no row. The input is then
            // filled, so the next Save reaches the next required input. For Termin this gives four
            // warnings in form order.
            for (const Typed &t : std::as_const(member.inputs)) {
                if (!t.requiredAs.isEmpty()) {
                    recorder().clear();
                    QTest::mouseClick(d->btnOK, Qt::LeftButton);
                    QCOMPARE(recorder().texts(), QStringList{t.requiredAs + QStringLiteral(" must be filled.")});
                    QVERIFY(d->isVisible());
                    QCOMPARE(d->focusWidget(), input(d, t.input));
                    QCOMPARE(rows(member.table), 0);
                }
                // Optional inputs are just typed. No warning is expected for them.
                QTest::keyClicks(input(d, t.input), t.keys);
            }
            recorder().clear();
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            // With every input filled, Save gives no message and closes the dialog.
            QVERIFY(recorder().texts().isEmpty());
            QVERIFY(!d->isVisible());
        }));
        QCOMPARE(rows(member.table), 1);
        // Each column holds its stored value, or otherwise the typed keys. The column name is
        // printed when a check fails.
        for (const Typed &t : std::as_const(member.inputs))
            QVERIFY2(rows(member.table, equals(t.column, t.stored.isEmpty() ? t.keys : t.stored)) == 1,
                     qPrintable(t.column));
        QCOMPARE(list->qryDaftar->rowCount(), 1);
        QCOMPARE(gridText(list, member.shown), shown.keys);
        // The list's current key equals the key of the table's only row, so the list sits on the
        // row just added.
        QCOMPARE(list->qryDaftar->value(list->qryDaftar->keyField()),
                 scalar(QStringLiteral("select %1 from %2").arg(list->qryDaftar->keyField(), member.table)));

        // Edit.
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            retype(input(d, shown.input), QStringLiteral("Diubah"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        }));
        QCOMPARE(rows(member.table, equals(member.shown, QStringLiteral("Diubah"))), 1);
        QCOMPARE(gridText(list, member.shown), QStringLiteral("Diubah"));

        // Cancelled edit: the row as it was.
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            retype(input(d, shown.input), QStringLiteral("Batal"));
            QTest::mouseClick(d->btnBatal, Qt::LeftButton);
        }));
        // After Cancel, the query, the grid and the table all keep "Diubah" and not the retyped
        // "Batal".
        QCOMPARE(list->qryDaftar->value(member.shown).toString(), QStringLiteral("Diubah"));
        QCOMPARE(gridText(list, member.shown), QStringLiteral("Diubah"));
        QCOMPARE(rows(member.table, equals(member.shown, QStringLiteral("Diubah"))), 1);

        // Cancelled add: no new row.
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            QTest::keyClicks(input(d, shown.input), QStringLiteral("Baru"));
            QTest::mouseClick(d->btnBatal, Qt::LeftButton);
        }));
        QCOMPARE(list->qryDaftar->rowCount(), 1);
        QCOMPARE(rows(member.table), 1);

        // Delete: refused at the question, then confirmed.
        recorder().clear();
        // The queued Cancel answers the delete question, so the first click keeps the row. The
        // second click, with nothing queued, deletes it.
        recorder().answerNext(MsgAnswer::Cancel);
        QTest::mouseClick(list->btnHapus, Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList{MsgConfirmDelete});
        QCOMPARE(rows(member.table), 1);
        QTest::mouseClick(list->btnHapus, Qt::LeftButton);
        QCOMPARE(rows(member.table), 0);
        QCOMPARE(list->qryDaftar->rowCount(), 0);
        // The grid's model is empty too, not only the query.
        QCOMPARE(list->dbgDaftar->model()->rowCount(), 0);
    }

    // A number its column cannot hold is refused by its own input when the
    // row is saved, before any statement; the same row with a number that
    // fits is stored.
    void numbersBeyondTheirColumnsAreRefused_data()
    {
        QTest::addColumn<Member>("member");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The warning suffix for money columns. The days suffix below is for Termin's count
        // columns.
        const QString money = QStringLiteral(" tidak boleh melebihi 999.999.999.999.999!");
        const QString days = QStringLiteral(" tidak boleh melebihi 2.147.483.647!");
        // 1000000000000000 is one above the 999.999.999.999.999 named in the message.
        QTest::newRow("Pelanggan, Max Piutang") << member("Pelanggan") << "edtMaxPiutang" << "1000000000000000"
                                                << "Max Piutang" + money;
        QTest::newRow("Pelanggan, Saldo Piutang") << member("Pelanggan") << "edtSaldoPiutang" << "99999999999999999999"
                                                  << "Saldo Piutang" + money;
        QTest::newRow("Supplier, Max Credit") << member("Supplier") << "edtmaxpiutang" << "1000000000000000"
                                              << "Max Credit" + money;
        QTest::newRow("Termin, Jumlah Hari") << member("Termin") << "edtHari" << "2147483648" << "Jumlah Hari" + days;
        QTest::newRow("Termin, Jumlah Tahun") << member("Termin") << "edtTahun" << "99999999999" << "Jumlah Tahun" + days;
    }
    void numbersBeyondTheirColumnsAreRefused()
    {
        QFETCH(Member, member);
        QFETCH(QString, target);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TfrmDataMaster *list = openList(member);
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            // Every other input gets its normal keys, so the number is the only thing Save can
            // refuse.
            for (const Typed &t : std::as_const(member.inputs))
                QTest::keyClicks(input(d, t.input), t.input == target ? typed : t.keys);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            // Exactly one message, naming the refused input's caption.
            QCOMPARE(recorder().texts(), QStringList{message});
            QVERIFY(d->isVisible());
            QCOMPARE(d->focusWidget(), input(d, target));
            QCOMPARE(rows(member.table), 0);
            // Only the refused input is retyped with its normal keys, after which the same Save
            // stores the row.
            for (const Typed &t : std::as_const(member.inputs))
                if (t.input == target)
                    retype(input(d, target), t.keys);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QVERIFY(!d->isVisible());
        }));
        QCOMPARE(rows(member.table), 1);
    }

    void showProcedureOpensList_data()
    {
        QTest::addColumn<ShowProcedure>("show");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("modal");
        QTest::newRow("Kategori") << &ShowDataKategoriBarang << "Daftar Kategori"
                                  << QStringList{"Id", "Kode", "Kategori"} << false;
        QTest::newRow("Toko/Gudang") << &ShowDataGudang << "Daftar Toko/Gudang" << QStringList{"Kode", "Toko/Gudang"}
                                     << true;
        QTest::newRow("Departemen") << &ShowDataDepartement << "Daftar Departemen"
                                    << QStringList{"Code", "Departement Name"} << true;
        QTest::newRow("Pelanggan") << &ShowDataKlien << "Daftar Pelanggan" << QStringList{"Name", "Address", "Telp/HP"}
                                   << true;
        QTest::newRow("Supplier") << &ShowDataSupplier << "Daftar Supplier"
                                  << QStringList{"idsupplier", "Supplier Name", "Person in Charge", "Address", "Phone",
                                                 "Fax", "First Order Date", "Max Credit", "Credit Balance"}
                                  << true;
        QTest::newRow("Biaya") << &ShowDataBiaya << "Daftar Biaya" << QStringList{"idbiaya", "biaya"} << true;
        QTest::newRow("Kas") << &ShowDataKas << "Daftar Kas" << QStringList{"idkas", "kas", "saldoawal", "saldo"}
                             << true;
        QTest::newRow("Termin") << &ShowDataTermin << "Daftar Termin"
                                << QStringList{"idtermin", "termin", "hari", "bulan", "tahun"} << true;
    }
    void showProcedureOpensList()
    {
        QFETCH(ShowProcedure, show);
        QFETCH(QString, caption);
        QFETCH(QStringList, titles);
        QFETCH(bool, modal);
        int seen = 0;
        QString seenCaption;
        bool seenModal = false;
        QStringList seenTitles;
        // Counts each visible list it is given. It records the caption, the modality and the
        // titles of the visible columns in grid order.
        auto look = [&](TfrmDaftar *list) {
            ++seen;
            seenCaption = list->windowTitle();
            seenModal = list->isModal();
            for (int c = 0; c < list->dbgDaftar->model()->columnCount(); ++c)
                if (!list->dbgDaftar->isColumnHidden(c))
                    seenTitles << list->dbgDaftar->model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY(list->qryDaftar->isOpen());
        };
        // Scans the top-level windows, so that a list opened by the Show procedure is found
        // without a reference to it.
        auto lookAtOpenLists = [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *list = qobject_cast<TfrmDaftar *>(w); list && list->isVisible())
                    look(list);
        };
        // A modal list blocks inside show(). It is therefore inspected from the modal callback and
        // then closed, so that show() returns.
        if (modal) {
            onNextModal([&](QWidget *w) {
                lookAtOpenLists();
                w->close();
            });
            show();
        } else {
            show();
            // seen must stay 1. A second call must not open a second window.
            show(); // reuses the open window
            lookAtOpenLists();
        }
        QCOMPARE(seen, 1);
        QCOMPARE(seenCaption, caption);
        QCOMPARE(seenModal, modal);
        QCOMPARE(seenTitles, titles);
    }

    void deleteOfUsedRowKeepsIt_data()
    {
        QTest::addColumn<Member>("member");
        QTest::addColumn<QStringList>("fixture");
        // Each fixture puts a row in the member's table and a row elsewhere that refers to it.
        QTest::newRow("departement of a jabatan")
            << member("Departemen")
            << QStringList{"insert into departement (iddepartement, namadepartement) values (1, 'Produksi')",
                           "insert into jabatan (jabatan, iddepartement) values ('Koki', 1)"};
        QTest::newRow("kas of a pemasukan")
            << member("Kas")
            << QStringList{"insert into kas (idkas, kas) values (1, 'Kas Toko')",
                           "insert into pemasukan (nokwitansi, idkas, jumlahnominal) values ('KM-1', 1, 1000)"};
        QTest::newRow("gudang of a rak") << member("Toko/Gudang")
                                         << QStringList{"insert into gudang (idgudang, asalgudang) values (1, 'Pusat')",
                                                        "insert into rak (idgudang, nama) values (1, 'R1')"};
    }
    void deleteOfUsedRowKeepsIt()
    {
        QFETCH(Member, member);
        QFETCH(QStringList, fixture);
        for (const QString &sql : std::as_const(fixture))
            exec(sql);
        TfrmDataMaster *list = openList(member);
        // The list starts on the referenced row. Delete then reports the row as used and keeps it
        // in both the table and the list.
        QTest::mouseClick(list->btnHapus, Qt::LeftButton);
        QCOMPARE(recorder().lastText(), QStringLiteral("Data is used, Can not deleted."));
        QCOMPARE(rows(member.table), 1);
        QCOMPARE(list->qryDaftar->rowCount(), 1);
    }

    void unexpectedDeleteErrorText_data()
    {
        QTest::addColumn<Member>("member");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Toko/Gudang") << member("Toko/Gudang") << "(asalgudang) values ('Pusat')"
                                     << "Terjadi kesalahan\nlocked\nError Code : 1644";
        QTest::newRow("Supplier") << member("Supplier") << "(nama) values ('CV Tepung')"
                                  << "an error occurred \nlocked\nError Code : 1644";
    }
    void unexpectedDeleteErrorText()
    {
        QFETCH(Member, member);
        QFETCH(QString, row);
        QFETCH(QString, expected);
        exec(QStringLiteral("insert into %1 %2").arg(member.table, row));
        // The trigger makes every delete fail with a message that is not the "in use" case. The
        // shown text then combines the list's own lead-in, the database message and its error
        // code. Toko/Gudang's lead-in is Indonesian and Supplier's is English.
        exec(QStringLiteral("create trigger trg_locked before delete on %1 for each row "
                            "signal sqlstate '45000' set message_text = 'locked'")
                 .arg(member.table));
        TfrmDataMaster *list = openList(member);
        QTest::mouseClick(list->btnHapus, Qt::LeftButton);
        QCOMPARE(recorder().lastText(), expected);
        QCOMPARE(list->qryDaftar->rowCount(), 1);
    }

    void editOnEmptyListAddsRow_data()
    {
        QTest::addColumn<Member>("member");
        // The lists where Edit on an empty list still opens the dialog.
        for (const char *name : {"Biaya", "Kas", "Termin"})
            QTest::newRow(name) << member(QLatin1String(name));
    }
    void editOnEmptyListAddsRow()
    {
        QFETCH(Member, member);
        TfrmDataMaster *list = openList(member);
        // With no row to edit, saving the Edit dialog adds the row instead.
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            for (const Typed &t : std::as_const(member.inputs))
                QTest::keyClicks(input(d, t.input), t.keys);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        }));
        // The row is found by its first input, which all three lists require.
        QCOMPARE(rows(member.table, equals(member.inputs.first().column, member.inputs.first().keys)), 1);
        QCOMPARE(list->qryDaftar->rowCount(), 1);
    }

    void kasBalances()
    {
        // Bank is the only row, so it is the account selected when Add is clicked.
        exec("insert into kas (kas, saldoawal) values ('Bank', 500000)");
        TfrmDataMaster *list = openList(member("Kas"));

        // Add starts from the balance of the selected account.
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            // The new account's opening balance starts from the selected account's 500000.
            QCOMPARE(static_cast<TfrmTambahKas *>(d)->edtSaldoAwal->value(), 500000.0);
            QTest::keyClicks(input(d, "edtKas"), "Kas Kecil");
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        }));
        const QString newKas = equals("kas", "Kas Kecil");
        QCOMPARE(scalar("select saldoawal from kas where " + newKas).toDouble(), 500000.0);
        QCOMPARE(list->qryDaftar->value("saldo").toDouble(), 500000.0); // as the database set it
        // The grid shows the balance with dots between thousands, so 500000 shows as "500.000".
        QCOMPARE(gridText(list, "saldo"), QStringLiteral("500.000"));

        // Editing the name leaves a balance booked meanwhile alone.
        exec("update kas set saldo = saldo + 1000 where " + newKas);
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            retype(input(d, "edtKas"), "Kas Laci");
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        }));
        QCOMPARE(scalar("select saldo from kas where " + equals("kas", "Kas Laci")).toDouble(), 501000.0);

        // An opening balance beyond its column is refused by its own input
        // before any statement; the dialog stays.
        recorder().clear();
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            QTest::keyClicks(input(d, "edtKas"), "Terlalu Besar");
            // The opening balance is retyped, not appended, so the edit holds only the too-large
            // number.
            retype(input(d, "edtSaldoAwal"), "100000000000000000000");
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QVERIFY(d->isVisible());
        }));
        QCOMPARE(recorder().texts(), QStringList{"Saldo Awal tidak boleh melebihi 999.999.999.999.999!"});
        QCOMPARE(recorder().shown().first().icon, MsgIcon::Warning);
        // Bank and "Kas Laci" only: the refused row was never inserted.
        QCOMPARE(rows("kas"), 2);

        // A post the database refuses reaches the standard error box untranslated; the dialog stays.
        exec("create trigger test_kas_refused before insert on kas for each row "
             "if new.kas = 'Ditolak' then signal sqlstate '45000' set message_text = 'saldoawal refused'; end if");
        recorder().clear();
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            QTest::keyClicks(input(d, "edtKas"), "Ditolak");
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QVERIFY(d->isVisible());
        }));
        // One box only, with the error icon and the database's own message text.
        QCOMPARE(recorder().shown().size(), 1);
        QCOMPARE(recorder().shown().first().icon, MsgIcon::Error);
        QVERIFY2(recorder().lastText().contains("saldoawal"), qPrintable(recorder().lastText()));
        QCOMPARE(rows("kas"), 2);
    }

    void duplicateKodeKeepsDialogOpen()
    {
        // The existing K01 makes the dialog's K01 a duplicate code.
        exec("insert into kategori_barang (kodekategoribarang, kategoribarang) values ('K01', 'Roti')");
        TfrmDataMaster *list = openList(member("Kategori"));
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            QTest::keyClicks(input(d, "edtkodekategoribarang"), "K01");
            QTest::keyClicks(input(d, "edtKategoriBarang"), "Kue");
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QCOMPARE(recorder().lastText(), QStringLiteral("Duplication of Data"));
            QVERIFY(d->isVisible());
            // The typed code stays in the dialog, so the user can correct it without retyping the
            // rest.
            QCOMPARE(static_cast<TfrmTambahKategoriBarang *>(d)->edtkodekategoribarang->text(), QStringLiteral("K01"));
        }));
        QCOMPARE(rows("kategori_barang"), 1);
        QCOMPARE(list->qryDaftar->rowCount(), 1);
    }

    void supplierDetailFollowsList()
    {
        // Two suppliers: CV Satu with a first order date, and CV Dua with none.
        exec("insert into supplier (nama, tgl_awaltransaksi) "
             "values ('CV Satu', '2024-01-15 08:00:00'), ('CV Dua', null)");
        TfrmDataMaster *list = openList(member("Supplier"));
        // The detail action opens a TfrmTambahSupplier as a child of the list, which findChild
        // then finds.
        list->_Detail->trigger();
        auto *detail = list->findChild<TfrmTambahSupplier *>();
        QVERIFY(detail && detail->isVisible());
        QVERIFY(!detail->isModal());
        // A detail view only: OK is hidden and the data panel is disabled.
        QVERIFY(!detail->btnOK->isVisible());
        QVERIFY(!detail->pnlData->isEnabled());
        QCOMPARE(detail->edtnama->text(), QStringLiteral("CV Satu"));
        // A set date ticks the check box and fills the editor. CV Dua's null date leaves the box
        // unticked.
        QVERIFY(detail->dtOrderPertama->checkBox()->isChecked());
        QCOMPARE(detail->dtOrderPertama->editor()->date(), QDate(2024, 1, 15));

        // Selecting another row updates the open detail, without reopening it.
        list->dbgDaftar->selectRow(1);
        QCOMPARE(detail->edtnama->text(), QStringLiteral("CV Dua"));
        QVERIFY(!detail->dtOrderPertama->checkBox()->isChecked());
        // Following the selection leaves the list query in Browse, not in edit.
        QCOMPARE(list->qryDaftar->state(), Query::Browse);
    }

    void klienListPanelAndTitles()
    {
        exec("insert into pelanggan (noktp, nama, alamat) "
             "values ('111', 'Budi', 'Jl. Satu'), ('222', 'Ani', 'Jl. Dua')");
        auto *list = static_cast<TfrmDataKlien *>(openList(member("Pelanggan")));
        QVERIFY(list->pgcDaftar->tabBar()->isVisible());
        QCOMPARE(list->pgcDaftar->tabText(0), QStringLiteral("Customer"));
        QCOMPARE(list->pgcDaftar->currentWidget(), list->tsDaftar);

        // Reads the text of a named control inside the detail panel.
        auto panelText = [list](const char *name) { return controlText(list->pnlDetail->findChild<QWidget *>(name)); };
        QCOMPARE(panelText("dbtnoktp"), QStringLiteral("111"));
        QCOMPARE(panelText("dbtalamat"), QStringLiteral("Jl. Satu"));
        // The panel follows the selected row: row 1 is Ani.
        list->dbgDaftar->selectRow(1);
        QCOMPARE(panelText("dbtnama"), QStringLiteral("Ani"));

        // A click on the "Name" title reaches the grid but does not sort.
        QSignalSpy clicks(list->dbgDaftar, &DbGrid::titleClicked);
        QHeaderView *header = list->dbgDaftar->horizontalHeader();
        // Clicks 5 pixels into the first section, the "Name" title.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
        QCOMPARE(clicks.count(), 1);
        // Budi, inserted first, is still the first row. A sort by name would put Ani first.
        QCOMPARE(list->qryDaftar->valueAt(0, list->qryDaftar->fieldIndex("nama")).toString(), QStringLiteral("Budi"));
    }
};

KANDIRA_TEST_MAIN(TestMasterLists)
#include "tst_master_lists.moc"

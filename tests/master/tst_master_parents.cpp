// Racks, positions and employees: lists whose add/edit dialogs write their
// own statements, each row pointing to a parent picked in a lookup.

#include "JabatanUnit.h"
#include "KaryawanUnit.h"
#include "LokasiUnit.h"
#include "MasterTestHelpers.h"
#include "TambahKaryawanUnit.h"
#include "TambahLokasiUnit.h"

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// One input of a member's dialog, in form order.
struct Typed {
    QString input;
    QString keys;
    QString requiredAs; // the caption its warning names; empty when optional
};

struct Member {
    std::function<TfrmDaftar *()> makeList;
    QString table;
    QStringList fixture;
    QString parentList;   // the list the parent button opens
    QString newParent;    // run while that list is open: the parent picked afterwards
    QString parentName;
    QString parentColumn; // the list column that shows the parent's name
    QList<Typed> inputs;
    QString row; // the stored row as one text
    QString added;
    Typed change; // what Edit retypes
    QString edited;
};

QString fixtureJabatan()
{
    return QStringLiteral("insert into jabatan (idjabatan, jabatan, iddepartement) "
                          "values (1, 'Kasir', 1), (2, 'Sales', 1)");
}
QString fixtureDepartement()
{
    return QStringLiteral("insert into departement (iddepartement, namadepartement) "
                          "values (1, 'Produksi'), (2, 'Toko')");
}

// Maps a data-row name to its test case, and any name other than "Rak" or "Jabatan" yields the
// employee case; each call builds a fresh Member, so callers hold their own copy.
Member memberNamed(const QString &name)
{
    if (name == QLatin1String("Rak"))
        return {[] { return new TfrmDataLokasi; },
                "rak",
                {"insert into gudang (idgudang, asalgudang) values (1, 'Gudang Utama'), (2, 'Toko Depan')"},
                "frmDataGudang",
                "insert into gudang (asalgudang) values ('Gudang Baru')",
                "Gudang Baru",
                "asalgudang",
                {{"edtNama", "Rak Roti", "Nama"},
                 {"dblkcbbAsalGudang", "Gudang Baru", "Asal Gudang"},
                 {"edtKeterangan", "Dekat oven", ""}},
                "select concat_ws('|', idgudang, nama, keterangan) from rak",
                "3|Rak Roti|Dekat oven",
                {"edtNama", "Rak Kue", ""},
                "3|Rak Kue|Dekat oven"};
    if (name == QLatin1String("Jabatan"))
        return {[] { return new TfrmDataJabatan; },
                "jabatan",
                {fixtureDepartement()},
                "frmDataDepartement",
                "insert into departement (namadepartement) values ('Keuangan')",
                "Keuangan",
                "namadepartement",
                {{"edtjabatan", "Kepala Toko", "Jabatan"}, {"dblkcbbDepartement", "Keuangan", "Departement"}},
                "select concat_ws('|', jabatan, iddepartement) from jabatan",
                "Kepala Toko|3",
                {"edtjabatan", "Wakil Toko", ""},
                "Wakil Toko|3"};
    // A quote and a backslash in the address go into the database as typed.
    return {[] { return new TfrmDataKaryawan; },
            "karyawan",
            {fixtureDepartement(), fixtureJabatan()},
            "frmDataJabatan",
            "insert into jabatan (jabatan, iddepartement) values ('Reseller', 2)",
            "Reseller",
            "jabatan",
            {{"edtNIK", "K001", "NIK"},
             {"edtNama", "Sari", "Nama"},
             {"edtnoktp", "3201", "KTP"},
             {"cbbJenisKelamin", "Perempuan", ""},
             {"edtalamat", "Gg. H'Amin \\ 5", ""},
             {"edttelp", "0812", ""},
             {"dblkcbbJabatan", "Reseller", "Jabatan"}},
            "select concat_ws('|', nik, nama, noktp, jnskelamin, alamat, notelp, idjabatan) from karyawan",
            "K001|Sari|3201|Perempuan|Gg. H'Amin \\ 5|0812|3",
            {"edtNama", "Sari Dewi", ""},
            "K001|Sari Dewi|3201|Perempuan|Gg. H'Amin \\ 5|0812|3"};
}

// The caller picks List to match what make returns, because the cast does not check it. The query
// is opened before show so the grid has rows when it first appears.
template <class List = TfrmDaftar>
List *openList(const std::function<TfrmDaftar *()> &make)
{
    TfrmDaftar *list = make();
    list->qryDaftar->open();
    list->show();
    return static_cast<List *>(list);
}

// Types into an input; a lookup is entered first, as a user clicks into it.
void type(QWidget *dialog, const Typed &t)
{
    // The input is found by its object name, which is why the Typed entries hold names such as
    // "edtNama" rather than widgets.
    QWidget *w = input(dialog, t.input);
    // The click goes to the lookup's line edit so the keys land in its text, and the picked parent
    // is then matched by that text.
    if (auto *lookup = qobject_cast<DbLookupCombo *>(w))
        QTest::mouseClick(lookup->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(w, t.keys);
}

QString mustBeFilled(const QString &caption) { return caption + QStringLiteral(" must be filled."); }

} // namespace

class TestMasterParents : public QObject {
    Q_OBJECT

    DatabasePerTest m_database;

    // Data rows shared by the tests that run once per member, each passing only the name to
    // memberNamed.
    static void members()
    {
        QTest::addColumn<QString>("member");
        for (const char *name : {"Rak", "Jabatan", "Karyawan"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // The employee list over `employees` (values of nik, nama, noktp,
    // jnskelamin, idjabatan), positions 1 "Kasir" and 2 "Sales".
    static TfrmDaftar *karyawanList(const QString &employees)
    {
        // The fixture supplies departments 1 and 2 and positions 1 and 2, so callers' idjabatan
        // values must be 1 or 2. The employees text is pasted into the statement as is, so it must
        // be one or more parenthesised tuples in the column order shown above.
        exec(fixtureDepartement());
        exec(fixtureJabatan());
        exec("insert into karyawan (nik, nama, noktp, jnskelamin, idjabatan) values " + employees);
        return openList(memberNamed("Karyawan").makeList);
    }

private slots:
    // Each test function gets its own database, so the rows and ids that one test expects do not
    // depend on another.
    void init() { m_database.start(); }
    void cleanup() { m_database.finish(); }

    void addEditCancelDelete_data() { members(); }
    void addEditCancelDelete()
    {
        QFETCH(QString, member);
        const Member m = memberNamed(member);
        for (const QString &sql : m.fixture)
            exec(sql);
        TfrmDaftar *list = openList(m.makeList);

        // Add: a parent added through the parent button can be picked at once;
        // Save warns for each empty required input in form order.
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            QString opened;
            // The parent list is opened modally from the dialog, so the handler runs inside it.
            // Inserting there and then closing means the dialog's lookup must pick up a parent
            // that did not exist when the dialog opened.
            onNextModal([&](QWidget *parentList) {
                opened = parentList->objectName();
                exec(m.newParent);
                parentList->close();
            });
            QTest::mouseClick(input(d, "btn1"), Qt::LeftButton);
            QCOMPARE(opened, m.parentList);
            // Back in the dialog, as the window manager hands it the focus again.
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));

            QStringList warnings;
            // Optional inputs are typed first, so at each Save below the only empty inputs are the
            // remaining required ones, in form order.
            for (const Typed &t : m.inputs)
                if (t.requiredAs.isEmpty())
                    type(d, t);
            // Each pass leaves exactly one required input empty when OK is clicked. For the
            // employee case this gives four warnings: NIK, Nama, KTP and then Jabatan.
            for (const Typed &t : m.inputs) {
                if (t.requiredAs.isEmpty())
                    continue;
                QTest::mouseClick(d->btnOK, Qt::LeftButton);
                warnings << mustBeFilled(t.requiredAs);
                QCOMPARE(d->focusWidget(), input(d, t.input));
                type(d, t);
            }
            // Comparing the whole list also proves that nothing else was shown, including from the
            // parent button.
            QCOMPARE(recorder().texts(), warnings);
            QCOMPARE(rows(m.table), 0);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            // If Save failed, the last message explains why.
            QVERIFY2(!d->isVisible(), qPrintable(recorder().lastText()));
        }));
        QCOMPARE(scalar(m.row).toString(), m.added);
        QCOMPARE(list->qryDaftar->rowCount(), 1);
        // The grid shows the parent's name, not its id, so the list joins the parent table.
        QCOMPARE(gridText(list, m.parentColumn), m.parentName);

        // Edit shows the row, its parent found by name, and writes the change.
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            // For lookups, the shown text equals the typed parent name, which is how the edit
            // dialog proves that it found the stored parent id again.
            for (const Typed &t : m.inputs)
                QCOMPARE(controlText(input(d, t.input)), t.keys);
            // change has an empty requiredAs because only its input and keys are used here.
            retype(input(d, m.change.input), m.change.keys);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        }));
        QCOMPARE(scalar(m.row).toString(), m.edited);
        QCOMPARE(list->qryDaftar->rowCount(), 1);

        // Cancel writes nothing.
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            // Every input is filled, so a write would succeed; only Cancel keeps the table at one
            // row.
            for (const Typed &t : m.inputs)
                type(d, t);
            QTest::mouseClick(d->btnBatal, Qt::LeftButton);
        }));
        QCOMPARE(rows(m.table), 1);
        QCOMPARE(scalar(m.row).toString(), m.edited);

        // Delete asks, removes the row and re-reads the list.
        recorder().clear();
        QTest::mouseClick(list->btnHapus, Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList{MsgConfirmDelete});
        QCOMPARE(rows(m.table), 0);
        QCOMPARE(list->qryDaftar->rowCount(), 0);
        // Both the query and the grid's model are checked, so a stale view would also fail.
        QCOMPARE(list->dbgDaftar->model()->rowCount(), 0);
    }

    // Each data row makes the single listed row a parent that another table's row still refers to.
    void deleteOfUsedRowKeepsIt_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("fixture");
        QTest::newRow("rak of a barang_stok")
            << "Rak"
            << QStringList{"insert into gudang (idgudang, asalgudang) values (1, 'Gudang Utama')",
                           "insert into rak (idrak, idgudang, nama) values (1, 1, 'R1')",
                           "insert into barang (kodebarang, namabarang) values ('B1', 'Roti')",
                           "insert into barang_stok (kodebarang, idrak, stok) values ('B1', 1, 5)"};
        QTest::newRow("jabatan of a karyawan")
            << "Jabatan"
            << QStringList{fixtureDepartement(),
                           "insert into jabatan (idjabatan, jabatan, iddepartement) values (1, 'Kasir', 1)",
                           "insert into karyawan (nik, nama, idjabatan) values ('K1', 'Ani', 1)"};
        QTest::newRow("karyawan of a user")
            << "Karyawan"
            << QStringList{fixtureDepartement(), fixtureJabatan(),
                           "insert into karyawan (idkaryawan, nik, nama, idjabatan) values (1, 'K1', 'Ani', 1)",
                           "insert into user (uname, nama, idkaryawan) values ('ani', 'Ani', 1)"};
    }
    void deleteOfUsedRowKeepsIt()
    {
        QFETCH(QString, member);
        QFETCH(QStringList, fixture);
        for (const QString &sql : std::as_const(fixture))
            exec(sql);
        const Member m = memberNamed(member);
        TfrmDaftar *list = openList(m.makeList);
        QTest::mouseClick(list->btnHapus, Qt::LeftButton);
        // The confirmation comes first, and the refusal follows only after it was answered.
        QCOMPARE(recorder().texts(), (QStringList{MsgConfirmDelete, QStringLiteral("Data is used, Can not deleted.")}));
        QCOMPARE(rows(m.table), 1);
        QCOMPARE(list->qryDaftar->rowCount(), 1);
    }

    // A rack without a warehouse is in the table but not in the list.
    void emptyRackListTouchesNoRow()
    {
        exec("insert into gudang (idgudang, asalgudang) values (1, 'Gudang Utama')");
        // The rack's warehouse is null, so the list, which shows only racks with a warehouse, is
        // empty.
        exec("insert into rak (idgudang, nama, keterangan) values (null, 'Lepas', 'tanpa gudang')");
        const QString stored = "select concat_ws('|', ifnull(idgudang, '-'), nama, keterangan) from rak";
        auto *list = openList(memberNamed("Rak").makeList);
        QCOMPARE(list->qryDaftar->rowCount(), 0);

        // With no current row, Edit opens blank. Typing and saving must not overwrite the hidden
        // rack.
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            auto *f = static_cast<TfrmTambahLokasi *>(d);
            QVERIFY(f->edtNama->text().isEmpty());
            QVERIFY(f->dblkcbbAsalGudang->currentText().isEmpty());
            QVERIFY(f->edtKeterangan->text().isEmpty());
            type(d, {"edtNama", "Rak X", ""});
            type(d, {"dblkcbbAsalGudang", "Gudang Utama", ""});
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QVERIFY(!d->isVisible());
        }));
        // ifnull turns the null id into "-", so the expected text shows the rack unchanged, still
        // without a warehouse.
        QCOMPARE(scalar(stored).toString(), QStringLiteral("-|Lepas|tanpa gudang"));

        // Delete still asks, but with no current row it removes nothing.
        QTest::mouseClick(list->btnHapus, Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList{MsgConfirmDelete});
        QCOMPARE(rows("rak"), 1);
        QCOMPARE(list->qryDaftar->rowCount(), 0);
    }

    void unofferedGenderSurvivesEdit()
    {
        // The stored gender 'L' is compared as text, so the combo must show a value that may not
        // be among its own items.
        auto *list = karyawanList("('K1', 'Ani', '3201', 'L', 2)");
        QVERIFY(inDialog(list->btnUbah, [&](TfrmTambah *d) {
            QCOMPARE(static_cast<TfrmTambahKaryawan *>(d)->cbbJenisKelamin->currentText(), QStringLiteral("L"));
            // Saving untouched must write back 'L' and position 2, not a default.
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        }));
        QCOMPARE(scalar("select concat_ws('|', nik, nama, noktp, jnskelamin, idjabatan) from karyawan").toString(),
                 QStringLiteral("K1|Ani|3201|L|2"));
    }

    void refusedInsertKeepsDialogOpen()
    {
        // The existing employee already holds NIK "K1", which the dialog below types again.
        auto *list = karyawanList("('K1', 'Ani', '3201', null, 1)");
        QVERIFY(inDialog(list->btnTambah, [&](TfrmTambah *d) {
            for (const Typed &t : QList<Typed>{{"edtNIK", "K1", ""}, {"edtNama", "Budi", ""},
                                               {"edtnoktp", "3202", ""}, {"dblkcbbJabatan", "Sales", ""}})
                type(d, t);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            // A refused insert leaves the dialog open with its typed values, so the user can
            // correct them.
            QVERIFY(d->isVisible());
        }));
        // Exactly one message, an error, shows that the failure is reported once and not also as a
        // success.
        QCOMPARE(recorder().shown().size(), 1);
        QCOMPARE(recorder().shown().first().icon, MsgIcon::Error);
        QVERIFY2(recorder().lastText().contains("Duplicate"), qPrintable(recorder().lastText()));
        QCOMPARE(rows("karyawan"), 1);
    }

    void employeeDetailKeepsItsRow()
    {
        auto *list = karyawanList("('K1', 'Ani', '3201', 'P', 1), ('K2', 'Budi', '3202', 'L', 2)");
        // Values from the current row, which the detail view must show.
        const QString nik = list->qryDaftar->text("nik");
        const QString jabatan = list->qryDaftar->text("jabatan");

        // Detail opens a non-modal view of the same dialog class, with the OK button hidden and
        // the data panel disabled, so nothing can be saved from it.
        list->_Detail->trigger();
        auto *detail = list->findChild<TfrmTambahKaryawan *>();
        QVERIFY(detail && detail->isVisible());
        QVERIFY(!detail->isModal());
        QVERIFY(!detail->btnOK->isVisible());
        QVERIFY(!detail->pnlData->isEnabled());
        QCOMPARE(detail->edtNIK->text(), nik);
        QCOMPARE(detail->dblkcbbJabatan->currentText(), jabatan);

        // Moving the selection to the second row changes the list's current row, but the open
        // detail keeps showing the first.
        list->dbgDaftar->selectRow(1);
        QVERIFY(list->qryDaftar->text("nik") != nik);
        QCOMPARE(detail->edtNIK->text(), nik);
    }
};

// Expands to the test program's main function for this class.
KANDIRA_TEST_MAIN(TestMasterParents)
#include "tst_master_parents.moc"

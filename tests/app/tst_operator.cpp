// Operators: adding, editing and deleting them, their ticks and rights, the
// password change, and the rules that keep the shop able to administer itself.

#include "../master/MasterTestHelpers.h"

#include "GantiPasswordUnit.h"
#include "LoginUnit.h"
#include "OperatorAdmin.h"
#include "OperatorUnit.h"
#include "TambahOperatorUnit.h"


using namespace Kandira;
using namespace Kandira::Test;

namespace {

// The digest of a password whose characters all fit Latin-1.
QString md5(const QString &text) { return md5Hex(text.toLatin1()); }

// Inserts a karyawan row and returns its generated key, read back with last_insert_id() on the
// same connection; the tests pass that key to dblkcbbKaryawan->setKeyValue and compare it with
// user.idkaryawan.
int addKaryawan(const QString &nik, const QString &nama)
{
    exec(QStringLiteral("insert into karyawan (nik, nama) values (%1, %2)").arg(QuotedStr(nik), QuotedStr(nama)));
    return scalar(QStringLiteral("select last_insert_id()")).toInt();
}

// An operator with the given rights granted and every other right withheld.
int addOperator(const QString &uname, const QString &password, const QStringList &granted, int aktif = 1)
{
    // The operator's nama is its uname (%1 is used twice), superadmin is 0, and pwd holds md5 of
    // the password's Latin-1 bytes, so only passwords that fit Latin-1 belong here.
    exec(QStringLiteral("insert into `user` (uname, pwd, nama, superadmin, aktif) values (%1, %2, %1, 0, %3)")
             .arg(QuotedStr(uname), QuotedStr(md5(password))).arg(aktif));
    const int id = scalar(QStringLiteral("select last_insert_id()")).toInt();
    // Writes one user_hakakses row for every user_mainmenu row, and its status is the value of
    // `menuname in (...)`: 1 for a listed menu, 0 for the rest. For example, {"act_Gudang",
    // "act_Kas"} joins to in ('act_Gudang','act_Kas'), so exactly those two rows get status 1.
    exec(QStringLiteral("insert into user_hakakses select %1, idmenu, menuname in ('%2') from user_mainmenu")
             .arg(id).arg(granted.join(QStringLiteral("','"))));
    return id;
}

// Counts the granted rights of iduser, that is, rows with status 1. An operator added with two
// rights gives 2, and one more tick gives 3.
int granted(int iduser)
{
    return rows(QStringLiteral("user_hakakses"), QStringLiteral("iduser=%1 and status=1").arg(iduser));
}

// The stored digest, which tests compare with md5 of the plain password they expect.
QString pwd(int iduser) { return scalar(QStringLiteral("select pwd from `user` where iduser=%1").arg(iduser)).toString(); }

// Ticks or clears a check-box column of `row` as a click on it does.
void tick(DbGrid *grid, int row, const QString &field, bool on)
{
    // Finds the column by its field in the query model, then sets the check state through the
    // view's model, as a click does. A field with no column changes nothing.
    const auto columns = grid->queryModel()->columns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == field)
            grid->model()->setData(grid->model()->index(row, c), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Linear search of the query's rows for iduser. It returns -1 when the operator is absent, and
// select passes that -1 on to setRecNo unchanged.
int rowOf(Query *q, int iduser)
{
    for (int r = 0; r < q->rowCount(); ++r)
        if (q->valueAt(r, q->fieldIndex(QStringLiteral("iduser"))).toInt() == iduser)
            return r;
    return -1;
}

} // namespace

// For each test, init starts a fresh database with one karyawan and the admin. The admin holds
// only act_Operator and is CurrentUser. init also opens and shows the operator list. cleanup drops
// unused modal handlers before it finishes the database.
class TestOperator : public QObject {
    Q_OBJECT

    DatabasePerTest m_db;
    // The list under test: qryDaftar holds the operators, and qryHakAkses holds one row per menu
    // for the selected operator.
    TfrmDataOperator *m_list = nullptr;
    int m_admin = 0; // logged in, the only one who may administer operators
    // Key of the karyawan made in init, which every add dialog picks.
    int m_karyawan = 0;

    // Moves the list to iduser's row. An operator added after openQueries is found only once
    // qryDaftar has been refreshed.
    void select(int iduser) { m_list->qryDaftar->setRecNo(rowOf(m_list->qryDaftar, iduser)); }

    // Through "Ganti Password" of the list: whether the dialog closed (the
    // texts it showed are in the recorder).
    bool changePasswordOf(int iduser, const QString &oldPassword, const QString &new1, const QString &new2)
    {
        // Operators inserted with addOperator after init are in the list only after this refresh.
        m_list->qryDaftar->refresh();
        select(iduser);
        bool closed = false;
        // Registered before the click because the dialog is modal: the click returns only after
        // the dialog closes, so the handler runs while the dialog is open.
        onNextModal([&](QWidget *w) {
            auto *f = qobject_cast<TfrmGantiPassword *>(w);
            QVERIFY(f);
            // The dialog must name the operator selected in the list.
            QCOMPARE(f->lblUname->text(), m_list->qryDaftar->text(QStringLiteral("uname")));
            typeText(f->edtPasswordLama, oldPassword);
            typeText(f->edtPasswordBaru1, new1);
            typeText(f->edtPasswordBaru2, new2);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            closed = !f->isVisible();
            // A refused OK (wrong old password, or a repeat that differs) leaves the dialog open.
            // reject closes it so the modal loop, and with it the click, returns.
            if (!closed)
                f->reject();
        });
        QTest::mouseClick(m_list->btnGantiPassword, Qt::LeftButton);
        // Already set: the handler ran inside the click that just returned.
        return closed;
    }

private slots:
    void init()
    {
        m_db.start();
        m_karyawan = addKaryawan(QStringLiteral("K-01"), QStringLiteral("Dewi Lestari"));
        m_admin = addOperator(QStringLiteral("admin"), QStringLiteral("admin"), {"act_Operator"});
        // Logs in the admin with the digest that addOperator stored for "admin".
        CurrentUser = TUser{m_admin, QStringLiteral("admin"), md5("admin"), QStringLiteral("admin")};
        m_list = new TfrmDataOperator;
        m_list->openQueries();
        m_list->show();
        // Drops texts recorded during setup, so each test sees only its own messages.
        recorder().clear();
    }
    void cleanup()
    {
        // A test that failed early may leave a handler registered; cancelling it keeps it from
        // catching the next test's dialog.
        cancelModalActions();
        CurrentUser = TUser();
        m_db.finish();
    }

    // A save refused by the database leaves the typed password in place:
    // the retry stores the digest of that password, not of its digest.
    void addStoresDigestAndWithheldRights_data()
    {
        QTest::addColumn<bool>("refusedFirst");
        QTest::newRow("first save") << false;
        QTest::newRow("after a refused save") << true;
    }
    void addStoresDigestAndWithheldRights()
    {
        QFETCH(bool, refusedFirst);
        QVERIFY(inDialog(m_list->btnTambah, [&](TfrmTambah *d) {
            auto *f = qobject_cast<TfrmTambahOperator *>(d);
            QVERIFY(f->edtPassword->isVisibleTo(f));
            // In the refused case the first OK uses "admin", a user name that already exists, so
            // the database refuses the save.
            retype(f->edtUsername, refusedFirst ? QStringLiteral("admin") : QStringLiteral("kasir2"));
            QTest::keyClicks(f->edtPassword, QStringLiteral("Roti#2024"));
            QTest::keyClicks(f->edtNama, QStringLiteral("Dewi"));
            f->dblkcbbKaryawan->setFocus();
            f->dblkcbbKaryawan->setKeyValue(m_karyawan);
            if (refusedFirst) {
                QTest::mouseClick(f->btnOK, Qt::LeftButton);
                QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Duplication of Data")});
                QVERIFY(f->isVisible());
                retype(f->edtUsername, QStringLiteral("kasir2"));
            }
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        }));
        // The key is generated, so the new operator is looked up by user name.
        const int id = scalar(QStringLiteral("select iduser from `user` where uname='kasir2'")).toInt();
        QVERIFY(id > 0);
        QCOMPARE(pwd(id), md5(QStringLiteral("Roti#2024")));
        // Fields joined as nama/idkaryawan/aktif/superadmin. A new operator is active and not
        // superadmin; for example, "Dewi/1/1/0" when m_karyawan is 1.
        QCOMPARE(scalar(QStringLiteral("select concat(nama,'/',idkaryawan,'/',aktif,'/',superadmin) from `user` where iduser=%1").arg(id)).toString(),
                 QStringLiteral("Dewi/%1/1/0").arg(m_karyawan));
        // Every menu has a withheld row for the new operator, and none is granted.
        QCOMPARE(rows(QStringLiteral("user_hakakses"), QStringLiteral("iduser=%1 and status=0").arg(id)),
                 rows(QStringLiteral("user_mainmenu")));
        QCOMPARE(granted(id), 0);
        // The list shows the new operator and his rights.
        QCOMPARE(m_list->qryDaftar->value(QStringLiteral("iduser")).toInt(), id);
        QCOMPARE(m_list->qryDaftar->text(QStringLiteral("namakaryawan")), QStringLiteral("Dewi Lestari"));
        QCOMPARE(m_list->qryHakAkses->rowCount(), rows(QStringLiteral("user_mainmenu")));
    }

    void requiredInputs_data()
    {
        QTest::addColumn<QString>("uname");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<bool>("karyawan");
        QTest::addColumn<QString>("message");
        // A user name of a single space counts as unfilled, so blanks alone are refused.
        QTest::newRow("user name") << " " << "Dewi" << true << "Username must be filled.";
        QTest::newRow("operator name") << "dewi" << "" << true << "Nama Operator must be filled.";
        QTest::newRow("employee") << "dewi" << "Dewi" << false << "Nama Karyawan must be filled.";
    }
    void requiredInputs()
    {
        QFETCH(QString, uname);
        QFETCH(QString, nama);
        QFETCH(bool, karyawan);
        QFETCH(QString, message);
        QVERIFY(inDialog(m_list->btnTambah, [&](TfrmTambah *d) {
            auto *f = qobject_cast<TfrmTambahOperator *>(d);
            QTest::keyClicks(f->edtUsername, uname);
            QTest::keyClicks(f->edtNama, nama);
            if (karyawan)
                f->dblkcbbKaryawan->setKeyValue(m_karyawan);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            QCOMPARE(recorder().texts(), QStringList{message});
        }));
        // Only init's admin is in the table, so no refused add inserted a row.
        QCOMPARE(rows(QStringLiteral("`user`")), 1);
    }

    // Two employees of one name: the picker shows each with its NIK, the
    // operator is tied to the one chosen (by its key), and an edit shows and
    // keeps that one.
    void employeePickerTellsNamesakesApart()
    {
        const int second = addKaryawan(QStringLiteral("K-03"), QStringLiteral("Budi"));
        addKaryawan(QStringLiteral("K-02"), QStringLiteral("Budi"));
        QVERIFY(inDialog(m_list->btnTambah, [&](TfrmTambah *d) {
            auto *f = qobject_cast<TfrmTambahOperator *>(d);
            QStringList shown;
            for (int i = 0; i < f->dblkcbbKaryawan->count(); ++i)
                shown << f->dblkcbbKaryawan->itemText(i);
            // Each item is "nama - NIK", listed in text order, not insert order: K-02 comes before
            // K-03 although it was added last.
            QCOMPARE(shown, (QStringList{"Budi - K-02", "Budi - K-03", "Dewi Lestari - K-01"}));
            QTest::keyClicks(f->edtUsername, QStringLiteral("budi"));
            QTest::keyClicks(f->edtPassword, QStringLiteral("Roti#2024"));
            QTest::keyClicks(f->edtNama, QStringLiteral("Budi"));
            f->dblkcbbKaryawan->setFocus();
            // Chooses by the shown text. The stored key must be `second` (K-03), not that of the
            // other Budi.
            retype(f->dblkcbbKaryawan, QStringLiteral("Budi - K-03"));
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        }));
        const int id = scalar(QStringLiteral("select iduser from `user` where uname='budi'")).toInt();
        QCOMPARE(scalar(QStringLiteral("select idkaryawan from `user` where iduser=%1").arg(id)).toInt(), second);
        // The add already left the new operator in the list, so select finds it without a refresh.
        select(id);
        QVERIFY(inDialog(m_list->btnUbah, [&](TfrmTambah *d) {
            auto *f = qobject_cast<TfrmTambahOperator *>(d);
            // The edit must find the chosen karyawan by its key, since the name alone matches two
            // rows.
            QCOMPARE(f->dblkcbbKaryawan->currentText(), QStringLiteral("Budi - K-03"));
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        }));
        QCOMPARE(scalar(QStringLiteral("select idkaryawan from `user` where iduser=%1").arg(id)).toInt(), second);
    }

    // Editing hides the password and never changes it; menu items added
    // since reach the operator as withheld rights; editing oneself updates
    // the logged-in operator at once.
    void editNeverChangesPassword()
    {
        // A menu created after the admin, so the admin has no user_hakakses row for it until the
        // edit saves.
        exec(QStringLiteral("insert into user_mainmenu (menuname, caption) values ('act_Baru', 'Baru')"));
        select(m_admin);
        QVERIFY(inDialog(m_list->btnUbah, [&](TfrmTambah *d) {
            auto *f = qobject_cast<TfrmTambahOperator *>(d);
            QVERIFY(!f->edtPassword->isVisibleTo(f));
            QCOMPARE(f->dbedtIdUser->text(), QString::number(m_admin));
            QCOMPARE(f->edtUsername->text(), QStringLiteral("admin"));
            // Text put into the hidden password box must not reach the stored password.
            f->edtPassword->setText(QStringLiteral("ignored"));
            retype(f->edtNama, QStringLiteral("Pak Admin"));
            f->dblkcbbKaryawan->setKeyValue(m_karyawan);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        }));
        QCOMPARE(pwd(m_admin), md5(QStringLiteral("admin")));
        QCOMPARE(scalar(QStringLiteral("select nama from `user` where iduser=%1").arg(m_admin)).toString(), QStringLiteral("Pak Admin"));
        // The edited operator is the logged-in one, so CurrentUser must carry the new name without
        // logging in again.
        QCOMPARE(CurrentUser.nama, QStringLiteral("Pak Admin"));
        // The save added a withheld row for act_Baru. act_Operator is still the one right granted.
        QCOMPARE(rows(QStringLiteral("user_hakakses"), QStringLiteral("iduser=%1").arg(m_admin)), rows(QStringLiteral("user_mainmenu")));
        QCOMPARE(granted(m_admin), 1);
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("new1");
        QTest::addColumn<QString>("new2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // The last two columns are the expected message ("" means none, and the dialog closes) and
        // the plain password whose digest must end up stored.
        QTest::newRow("right") << "lama" << "baru" << "baru" << "" << "baru";
        QTest::newRow("wrong old") << "LAMA" << "baru" << "baru" << "Password Lama Salah." << "lama";
        QTest::newRow("repeat differs") << "lama" << "baru" << "bar" << "Password Baru tidak sama." << "lama";
        // An empty new password is accepted without a message and stored as md5 of the empty text.
        QTest::newRow("empty new") << "lama" << "" << "" << "" << "";
        // Reusing the old password is accepted, and the digest stays the same.
        QTest::newRow("same as old") << "lama" << "lama" << "lama" << "" << "lama";
    }
    void changePassword()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, new1);
        QFETCH(QString, new2);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        // Operator "kasir" with password "lama" and every right withheld.
        const int id = addOperator(QStringLiteral("kasir"), QStringLiteral("lama"), {});
        const bool closed = changePasswordOf(id, oldPassword, new1, new2);
        QCOMPARE(recorder().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(closed, message.isEmpty());
        QCOMPARE(pwd(id), md5(stored));
    }

    // A password outside Latin-1 is digested over its UTF-8 bytes, when an
    // operator is added and when it is changed, so another of one length
    // is another password (not the same row of '?').
    void nonLatinPasswords()
    {
        // Both Cyrillic words have six characters. The wrong-old-password case below relies on
        // their digests differing.
        const QString cyrillic = QStringLiteral("Пароль");
        const QString otherCyrillic = QStringLiteral("Секрет");
        const QString arabic = QStringLiteral("كلمةسر");
        QVERIFY(inDialog(m_list->btnTambah, [&](TfrmTambah *d) {
            auto *f = qobject_cast<TfrmTambahOperator *>(d);
            retype(f->edtUsername, QStringLiteral("kasir2"));
            typeText(f->edtPassword, cyrillic);
            QTest::keyClicks(f->edtNama, QStringLiteral("Dewi"));
            f->dblkcbbKaryawan->setFocus();
            f->dblkcbbKaryawan->setKeyValue(m_karyawan);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
        }));
        const int id = scalar(QStringLiteral("select iduser from `user` where uname='kasir2'")).toInt();
        // The add digests the UTF-8 bytes, not the Latin-1 form.
        QCOMPARE(pwd(id), md5Hex(cyrillic.toUtf8()));

        recorder().clear();
        // otherCyrillic as the old password must be refused, and the stored digest must stay that
        // of cyrillic.
        QVERIFY(!changePasswordOf(id, otherCyrillic, arabic, arabic));
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Password Lama Salah.")});
        QCOMPARE(pwd(id), md5Hex(cyrillic.toUtf8()));

        recorder().clear();
        // With the right old password, the change stores the digest of the Arabic password's UTF-8
        // bytes.
        QVERIFY(changePasswordOf(id, cyrillic, arabic, arabic));
        QCOMPARE(recorder().texts(), QStringList());
        QCOMPARE(pwd(id), md5Hex(arabic.toUtf8()));
    }

    // Each refusal leaves every row as it was.
    void refusals_data()
    {
        // onSelf true acts on the logged-in admin. onSelf false logs in a kasir with no rights,
        // which leaves the admin as the last operator who may administer.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("onSelf");
        QTest::addColumn<QString>("message");
        QTest::newRow("delete self") << "delete" << true << OperatorAdmin::MsgDeleteSelf;
        QTest::newRow("deactivate self") << "deactivate" << true << OperatorAdmin::MsgDeactivateSelf;
        QTest::newRow("delete last administrator") << "delete" << false << OperatorAdmin::MsgLastAdministrator;
        QTest::newRow("deactivate last administrator") << "deactivate" << false << OperatorAdmin::MsgLastAdministrator;
        QTest::newRow("withdraw last administrator's right") << "withdraw" << false << OperatorAdmin::MsgLastAdministrator;
        QTest::newRow("clear all of last administrator") << "clear all" << false << OperatorAdmin::MsgLastAdministrator;
    }
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(bool, onSelf);
        QFETCH(QString, message);
        // Logged in as an operator who may not administer: the admin is the last one.
        if (!onSelf)
            CurrentUser.iduser = addOperator(QStringLiteral("kasir"), QStringLiteral("k"), {});
        // With every admin right granted, CheckBox1 starts checked, so the click below tries to
        // withhold every right, act_Operator included.
        if (action == QLatin1String("clear all"))
            exec(QStringLiteral("update user_hakakses set status=1 where iduser=%1").arg(m_admin));
        m_list->qryDaftar->refresh();
        select(m_admin);
        // Every operator's aktif and every right's status, as one string, to compare after the
        // refused action.
        const QString before = scalar(QStringLiteral("select group_concat(concat_ws(':', u.iduser, u.aktif, h.idmenu, h.status)) from `user` u join user_hakakses h on h.iduser=u.iduser")).toString();
        if (action == QLatin1String("delete"))
            QTest::mouseClick(m_list->btnHapus, Qt::LeftButton);
        else if (action == QLatin1String("deactivate"))
            tick(m_list->DBAdvGrid2, m_list->qryDaftar->recNo(), QStringLiteral("aktif"), false);
        else if (action == QLatin1String("withdraw"))
            tick(m_list->DBAdvGrid1, 1, QStringLiteral("status"), false); // act_Operator is menu 2
        else
            QTest::mouseClick(m_list->CheckBox1, Qt::LeftButton);
        QVERIFY(!recorder().texts().isEmpty());
        // Clicks such as delete may record a confirmation first, so only the last text is the
        // refusal.
        QCOMPARE(recorder().texts().last(), message);
        QCOMPARE(scalar(QStringLiteral("select group_concat(concat_ws(':', u.iduser, u.aktif, h.idmenu, h.status)) from `user` u join user_hakakses h on h.iduser=u.iduser")).toString(), before);
        // After the refused untick, the grid must show the admin as active again.
        QCOMPARE(m_list->qryDaftar->value(QStringLiteral("aktif")).toInt(), 1);
        // CheckBox1 must keep its state: checked only in the clear-all case.
        QCOMPARE(m_list->CheckBox1->isChecked(), action == QLatin1String("clear all"));
    }

    // The ticks and rights change with a second administrator present.
    void ticksAndRights()
    {
        // Starts with two granted rights, so the tick on row 1 below makes three.
        const int other = addOperator(QStringLiteral("kasir"), QStringLiteral("k"), {"act_Gudang", "act_Kas"});
        m_list->qryDaftar->refresh();
        select(other);
        QCOMPARE(m_list->qryHakAkses->rowCount(), rows(QStringLiteral("user_mainmenu")));
        tick(m_list->DBAdvGrid2, m_list->qryDaftar->recNo(), QStringLiteral("superadmin"), true);
        tick(m_list->DBAdvGrid2, m_list->qryDaftar->recNo(), QStringLiteral("aktif"), false);
        // superadmin ticked to 1 and aktif cleared to 0 give "10".
        QCOMPARE(scalar(QStringLiteral("select concat(superadmin, aktif) from `user` where iduser=%1").arg(other)).toString(), QStringLiteral("10"));
        tick(m_list->DBAdvGrid1, 1, QStringLiteral("status"), true);
        QCOMPARE(granted(other), 3);
        // Unchecked while some rights are withheld. The first click grants every menu, and the
        // second withholds every one.
        QVERIFY(!m_list->CheckBox1->isChecked());
        QTest::mouseClick(m_list->CheckBox1, Qt::LeftButton);
        QVERIFY(m_list->CheckBox1->isChecked());
        QCOMPARE(granted(other), rows(QStringLiteral("user_mainmenu")));
        QTest::mouseClick(m_list->CheckBox1, Qt::LeftButton);
        QCOMPARE(granted(other), 0);
        // Changing other's rights left the admin's single right alone.
        QCOMPARE(granted(m_admin), 1);
        QCOMPARE(recorder().texts(), QStringList());
    }

    void refusedDeleteKeepsRightsAndRow()
    {
        const int other = addOperator(QStringLiteral("kasir"), QStringLiteral("k"), {"act_Gudang"});
        // A kasir row that refers to the operator makes the delete fail after confirmation.
        exec(QStringLiteral("insert into kasir (namakasir, iduser) values ('Kasir 1', %1)").arg(other));
        m_list->qryDaftar->refresh();
        select(other);
        QTest::mouseClick(m_list->btnHapus, Qt::LeftButton);
        // Confirmation first, then MsgDataUsed. The user row and all its rights rows must survive
        // the failure.
        QCOMPARE(recorder().texts(), QStringList({MsgConfirmDelete, MsgDataUsed}));
        QCOMPARE(rows(QStringLiteral("`user`"), QStringLiteral("iduser=%1").arg(other)), 1);
        QCOMPARE(rows(QStringLiteral("user_hakakses"), QStringLiteral("iduser=%1").arg(other)), rows(QStringLiteral("user_mainmenu")));
        QCOMPARE(granted(other), 1);

        // Once the reference is gone, the same delete removes the user and every one of its rights
        // rows.
        exec(QStringLiteral("delete from kasir"));
        recorder().clear();
        QTest::mouseClick(m_list->btnHapus, Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList({MsgConfirmDelete}));
        QCOMPARE(rows(QStringLiteral("`user`"), QStringLiteral("iduser=%1").arg(other)), 0);
        QCOMPARE(rows(QStringLiteral("user_hakakses"), QStringLiteral("iduser=%1").arg(other)), 0);
    }
};

KANDIRA_TEST_MAIN(TestOperator)
#include "tst_operator.moc"

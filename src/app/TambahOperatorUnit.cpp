/*
 * An add/edit operator dialog whose inputs are not bound to the database. fillFrom copies the
 * list's current row into plain edits. btnOKClick checks them and hands them to OperatorAdmin,
 * which adds an operator with the typed password or updates one without it. ShowTambahOperator
 * sets the mode before prepare and runs the dialog modally. On OK it refreshes the list and moves
 * it to the saved operator's row.
 */
#include "TambahOperatorUnit.h"

#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "KaryawanUnit.h"
#include "OperatorAdmin.h"
#include "UserAction.h"

namespace Kandira {

TfrmTambahOperator::TfrmTambahOperator(QWidget *parent) : TfrmTambahUnbound(parent)
{
    setWindowTitle(QStringLiteral("Tambah Operator"));
    resize(381, 257);
    // The NIK beside the name tells two employees of one name apart; the
    // choice is kept by its idkaryawan.
    qryKaryawan = newLookupQuery(QStringLiteral("qryKaryawan"),
                                 QStringLiteral("select idkaryawan, nik, nama, concat(nama, ' - ', nik) as namanik "
                                                "from karyawan order by nama, nik;"));

    dbedtIdUser = addEdit(QStringLiteral("dbedtIdUser"), QStringLiteral("Id User : "), 11);
    // The id field only shows the edited operator's id. It is read-only and takes no focus, and
    // btnOKClick reads the id back from it in edit mode.
    dbedtIdUser->setReadOnly(true);
    dbedtIdUser->setFocusPolicy(Qt::NoFocus);
    edtUsername = addEdit(QStringLiteral("edtUsername"), QStringLiteral("Username"), 50);
    edtPassword = addEdit(QStringLiteral("edtPassword"), QStringLiteral("Password"), 100);
    edtPassword->setEchoMode(QLineEdit::Password);
    // The label is looked up from the form layout and may be null, which is why every later use
    // checks it first.
    lblPassword = qobject_cast<QLabel *>(form->labelForField(edtPassword));
    if (lblPassword)
        lblPassword->setObjectName(QStringLiteral("lblPassword"));
    edtNama = addEdit(QStringLiteral("edtNama"), QStringLiteral("Operator Name"), 40);
    dblkcbbKaryawan = addParentLookup(QStringLiteral("dblkcbbKaryawan"), QStringLiteral("Employee Name"), qryKaryawan,
                                      QStringLiteral("idkaryawan"), QStringLiteral("namanik"), ShowDataKaryawan);
}

void TfrmTambahOperator::setAddMode(bool addMode)
{
    m_addMode = addMode;
    // An operator's password changes only through "Ganti Password".
    edtPassword->setVisible(addMode);
    if (lblPassword)
        lblPassword->setVisible(addMode);
}

void TfrmTambahOperator::fillFrom(const Query *list)
{
    dbedtIdUser->setText(list->text(QStringLiteral("iduser")));
    edtUsername->setText(list->text(QStringLiteral("uname")));
    edtNama->setText(list->text(QStringLiteral("nama")));
    // The lookup combo is set by key, so it shows that employee's name and NIK.
    dblkcbbKaryawan->setKeyValue(list->value(QStringLiteral("idkaryawan")));
}

void TfrmTambahOperator::btnOKClick()
{
    RequireText(edtUsername, QStringLiteral("Username"));
    RequireText(edtNama, QStringLiteral("Nama Operator"));
    // A null key means no employee was chosen, and the action stops at Nama Karyawan.
    RequireFilled(dblkcbbKaryawan, QStringLiteral("Nama Karyawan"), dblkcbbKaryawan->keyValue().isNull());
    // The input is built only after all three checks have passed.
    const OperatorInput input{edtUsername->text(), edtNama->text(), dblkcbbKaryawan->keyValue().toInt()};
    try {
        if (m_addMode)
            // The digest is taken here, from the typed text, on every try.
            m_savedId = OperatorAdmin::Add(input, edtPassword->text());
        else {
            // In edit mode the id comes from the read-only field that fillFrom filled.
            m_savedId = dbedtIdUser->text().toInt();
            OperatorAdmin::Update(m_savedId, input);
        }
    } catch (const EOperatorRefused &e) {
        WarnAndAbort(e.text());
    } catch (const EDatabaseError &e) {
        RaiseDBError(e);
    }
    accept();
}

bool ShowTambahOperator(Query *list, bool addMode)
{
    auto *f = new TfrmTambahOperator;
    f->setObjectName(QStringLiteral("frmTambahOperator"));
    // The mode is set before prepare, so the password row is already hidden or shown when the form
    // is filled.
    f->setAddMode(addMode);
    try {
        // When prepare fails, the dialog is closed and the action aborts with the error text; exec
        // never runs.
        f->prepare(list, addMode);
    } catch (const std::exception &e) {
        f->close();
        WarnAndAbort(QStringLiteral("Terjadi kesalahan") + QLatin1Char('\n') + exceptionText(e));
    }
    int saved = 0;
    // saved is captured by reference and written while exec is still running, because accepted
    // fires before exec returns.
    QObject::connect(f, &QDialog::accepted, f, guarded([f, &saved] { saved = f->savedId(); }));
    const bool ok = f->exec() == QDialog::Accepted; // the dialog is gone afterwards
    if (ok && list) {
        list->refresh();
        // The list shows the operator just saved.
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->valueAt(row, list->fieldIndex(QStringLiteral("iduser"))).toInt() == saved) {
                list->setRecNo(row);
                break;
            }
    }
    return ok;
}

} // namespace Kandira

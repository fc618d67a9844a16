/*
 * Lets an operator change their own password: ShowGantiPassword finds or creates the dialog, loads
 * the user's id and name by iduser, and runs it modally. On OK, btnOKClick passes the loaded id
 * and the three typed passwords to OperatorAdmin::ChangePassword and turns its result into a
 * warning with focus on the field to retype, or into accepting the dialog.
 */
#include "GantiPasswordUnit.h"

#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "OperatorAdmin.h"

#include <QFormLayout>

namespace Kandira {

TfrmGantiPassword::TfrmGantiPassword(QWidget *parent) : TfrmTambah(parent)
{
    setWindowTitle(QStringLiteral("Ganti Password"));
    resize(358, 234);
    qryUpdatePassword = new Query(this);
    qryUpdatePassword->setObjectName(QStringLiteral("qryUpdatePassword"));
    // This query is the dialog's data set: btnOKClick takes iduser from its row, and an empty
    // result after load() means the user row is gone.
    qryUpdatePassword->setSql(QStringLiteral("select iduser, uname from user where iduser=:iduser;"));
    dsTambah->setDataSet(qryUpdatePassword);

    lblIdUser = addInput(new QLabel, QStringLiteral("lblIdUser"), QStringLiteral("Id User      : "));
    lblUname = addInput(new QLabel, QStringLiteral("lblUname"), QStringLiteral("User Name : "));
    auto password = [this](const QString &name, const QString &label) {
        auto *e = addInput(new QLineEdit, name, label);
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    edtPasswordLama = password(QStringLiteral("edtPasswordLama"), QStringLiteral("Password Lama"));
    edtPasswordBaru1 = password(QStringLiteral("edtPasswordBaru1"), QStringLiteral("Password Baru"));
    edtPasswordBaru2 = password(QStringLiteral("edtPasswordBaru2"), QStringLiteral("Ulangi Password Baru"));
}

void TfrmGantiPassword::load(int iduser)
{
    qryUpdatePassword->close();
    qryUpdatePassword->setParam(QStringLiteral("iduser"), iduser);
    qryUpdatePassword->open();
    lblIdUser->setText(qryUpdatePassword->text(QStringLiteral("iduser")));
    lblUname->setText(qryUpdatePassword->text(QStringLiteral("uname")));
}

void TfrmGantiPassword::btnOKClick()
{
    using OperatorAdmin::PasswordChange;
    PasswordChange result = PasswordChange::WrongOld;
    try {
        result = OperatorAdmin::ChangePassword(qryUpdatePassword->value(QStringLiteral("iduser")).toInt(),
                                               edtPasswordLama->text(), edtPasswordBaru1->text(),
                                               edtPasswordBaru2->text());
    } catch (const EOperatorRefused &e) {
        WarnAndAbort(e.text());
    }
    // WrongOld puts the focus on the old password field and Mismatch on the repeated new one, each
    // with its own warning, so the operator lands on the field to type again.
    switch (result) {
    case PasswordChange::WrongOld:
        edtPasswordLama->setFocus();
        WarnAndAbort(QStringLiteral("Password Lama Salah."));
    case PasswordChange::Mismatch:
        edtPasswordBaru2->setFocus();
        WarnAndAbort(QStringLiteral("Password Baru tidak sama."));
    case PasswordChange::Done:
        break;
    }
    accept();
}

void ShowGantiPassword(int iduser)
{
    auto *f = findOrCreateForm<TfrmGantiPassword>(QStringLiteral("frmGantiPassword"));
    try {
        f->load(iduser);
    } catch (const std::exception &e) {
        f->close();
        WarnAndAbort(QStringLiteral("Terjadi kesalahan") + QLatin1Char('\n') + exceptionText(e));
    }
    // Checked after load() so that a user deleted in the meantime is reported instead of opening a
    // dialog with empty labels.
    if (f->qryUpdatePassword->isEmpty()) {
        f->close();
        WarnAndAbort(OperatorAdmin::MsgOperatorGone);
    }
    f->exec();
}

} // namespace Kandira

/*
 * Handles the login dialog. The constructor lays out the two fields and the picture and prepares
 * two queries. btnOKClick looks up the typed user name, loads that user's rights, and checks the
 * password digest and the "aktif" flag, stopping at the first failure. On success it fills
 * CurrentUser, applies the rights to the main window's actions through checkMENU and EnableAction,
 * and then accepts the dialog.
 */
#include "LoginUnit.h"

#include "DMUnit.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"

#include <QGridLayout>
#include <QStyle>

namespace Kandira {

const QString MsgInactiveOperator = QStringLiteral("This operator is not active and can not log in.");

TfrmLogin::TfrmLogin(QWidget *parent) : TfrmDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(321, 139);

    auto *grid = new QGridLayout(pnlData);
    const QFont inputFont(QStringLiteral("Tahoma"), 10);
    edtUsername = new QLineEdit(pnlData);
    edtUsername->setObjectName(QStringLiteral("edtUsername"));
    edtUsername->setFont(inputFont);
    edtPassword = new QLineEdit(pnlData);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setFont(inputFont);
    edtPassword->setEchoMode(QLineEdit::Password);
    imgLogin = new QLabel(pnlData);
    imgLogin->setObjectName(QStringLiteral("imgLogin"));
    imgLogin->setFixedSize(105, 97);
    imgLogin->setScaledContents(true);
    imgLogin->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(96, 96));
    grid->addWidget(new QLabel(QStringLiteral("Username"), pnlData), 0, 0);
    grid->addWidget(edtUsername, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password"), pnlData), 1, 0);
    grid->addWidget(edtPassword, 1, 1);
    grid->addWidget(imgLogin, 0, 2, 2, 1);

    qryLogin = new Query(this);
    qryLogin->setObjectName(QStringLiteral("qryLogin"));
    // The ":username" parameter is bound in btnOKClick before each open.
    qryLogin->setSql(QStringLiteral("select * from user where uname = :username;"));
    qryHakAkses = new Query(this);
    qryHakAkses->setObjectName(QStringLiteral("qryHakAkses"));
    // Reads the rights of every user with status 1; openHakAkses narrows them to the logged-in
    // user afterwards.
    qryHakAkses->setSql(QStringLiteral("select a.*, b.* from user_hakakses a, user_mainmenu b "
                                       "where (a.status=1) and (a.idmenu=b.idmenu);"));
    edtUsername->setFocus();
}

// The rights follow the user row found by qryLogin, in menu order.
void TfrmLogin::openHakAkses()
{
    qryHakAkses->open();
    // Filters on qryLogin's current row, so qryLogin must already be open.
    qryHakAkses->filterRows(QStringLiteral("iduser"), qryLogin->value(QStringLiteral("iduser")));
    qryHakAkses->sort(QStringLiteral("idmenu"), true);
}

void TfrmLogin::btnOKClick()
{
    // The destructor closes both queries whenever the method is left, whether it returns or exits
    // through an exception.
    struct CloseQueries {
        TfrmLogin *f;
        ~CloseQueries()
        {
            f->qryHakAkses->close();
            f->qryLogin->close();
        }
    } closeAtEnd{this};

    // Closes the query first so the new user name is used when it is opened again.
    qryLogin->close();
    qryLogin->setParam(QStringLiteral("username"), edtUsername->text());
    qryLogin->open();
    openHakAkses();
    // The stored "pwd" column is compared against this digest of the typed password, never against
    // the plain text.
    const QString digest = DM->MD51.digestOfString(edtPassword->text());
    if (qryLogin->isEmpty()) {
        edtUsername->setFocus();
        WarnAndAbort(QStringLiteral("Username wrong."));
    }
    if (qryLogin->text(QStringLiteral("pwd")) != digest) {
        edtPassword->setFocus();
        WarnAndAbort(QStringLiteral("Password wrong."));
    }
    // Switching "Aktif" off is how the shop stops an operator from working.
    if (qryLogin->value(QStringLiteral("aktif")).toInt() != 1) {
        edtUsername->setFocus();
        WarnAndAbort(MsgInactiveOperator);
    }
    // CurrentUser is filled only after all three checks have passed.
    CurrentUser.iduser = qryLogin->value(QStringLiteral("iduser")).toInt();
    CurrentUser.uname = qryLogin->text(QStringLiteral("uname"));
    CurrentUser.pwd = qryLogin->text(QStringLiteral("pwd"));
    CurrentUser.nama = qryLogin->text(QStringLiteral("nama"));
    // The granted actions must be on before accept(), because the main window reads them to decide
    // the home page's scope.
    checkMENU(true);
    accept();
}

void TfrmLogin::EnableAction(QWidget *mainWindow, const QString &actionName, bool enabled)
{
    if (!mainWindow)
        return;
    // findChildren searches recursively, so actions and widgets anywhere under the main window are
    // matched; children that are neither a QAction nor a QWidget are left alone.
    const auto components = mainWindow->findChildren<QObject *>();
    for (QObject *c : components) {
        if (c->objectName() != actionName)
            continue;
        if (auto *a = qobject_cast<QAction *>(c))
            a->setEnabled(enabled);
        else if (auto *w = qobject_cast<QWidget *>(c))
            w->setEnabled(enabled);
    }
}

void TfrmLogin::checkMENU(bool grant)
{
    // Each row is made current so that value() and text() read it. For example, a row with status
    // 0 stays off even when grant is true.
    for (int row = 0; row < qryHakAkses->rowCount(); ++row) {
        qryHakAkses->setRecNo(row);
        const bool on = grant && qryHakAkses->value(QStringLiteral("status")).toInt() == 1;
        EnableAction(mainWindow(), qryHakAkses->text(QStringLiteral("menuname")), on);
    }
}

bool ShowLogin()
{
    auto *f = findOrCreateForm<TfrmLogin>(QStringLiteral("frmLogin"));
    return f->exec() == QDialog::Accepted;
}

} // namespace Kandira

#pragma once
// "Login": identifies the operator by user name and password and switches
// on the main window's actions that the operator's rights grant.

#include "CurrentUser.h"
#include "DialogUnit.h"
#include "Query.h"

#include <QLabel>
#include <QLineEdit>

namespace Kandira {

// The refusal of an operator whose "Aktif" is off.
extern const QString MsgInactiveOperator;

class TfrmLogin : public TfrmDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr);

    QLineEdit *edtUsername;
    QLineEdit *edtPassword;
    QLabel *imgLogin;
    Query *qryLogin;
    Query *qryHakAkses;

    // Enables or disables every component of `mainWindow` named `actionName` (exact case).
    static void EnableAction(QWidget *mainWindow, const QString &actionName, bool enabled);
    // Applies the rows of qryHakAkses: granted ones on when `grant`, all off otherwise.
    void checkMENU(bool grant);

protected:
    void btnOKClick() override;

private:
    void openHakAkses();
};

// Shows the login dialog; true when the operator logged in.
bool ShowLogin();

} // namespace Kandira

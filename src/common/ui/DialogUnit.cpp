/*
 * Builds a dialog with a work panel for data above a right-hand row of OK and Cancel buttons. OK
 * calls save, which checks the number inputs against their columns and then runs the subclass's
 * btnOKClick. Cancel and Esc reject the dialog, and Enter moves focus to the next input.
 */
#include "DialogUnit.h"

#include "ProgramIcons.h"
#include "FormHelpers.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace Kandira {

TfrmDialog::TfrmDialog(QWidget *parent) : TForm(parent)
{
    resize(411, 250);
    pnlData = addWorkPanel(QStringLiteral("pnlData"));
    QHBoxLayout *buttons = addButtonRow(pnlButton, QStringLiteral("pnlButton"));
    btnOK = new QPushButton(ProgramIcon(QStringLiteral("dialog-ok-apply"), this), QStringLiteral("OK"), pnlButton);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFixedSize(75, 25);
    // Auto-default is off on both buttons, so Enter never presses one; formKeyDown takes Enter
    // instead.
    btnOK->setAutoDefault(false);
    btnBatal = new QPushButton(ProgramIcon(QStringLiteral("dialog-cancel"), this), QStringLiteral("Cancel"), pnlButton);
    btnBatal->setObjectName(QStringLiteral("btnBatal"));
    btnBatal->setFixedSize(75, 25);
    btnBatal->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnBatal);

    // save runs inside guarded rather than straight from the signal, so a refusal in the column
    // check stops before btnOKClick.
    connect(btnOK, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(btnBatal, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDialog::save()
{
    RequireNumbersWithinColumns(this);
    btnOKClick();
}

bool TfrmDialog::formKeyDown(QKeyEvent *key, QWidget *)
{
    switch (key->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter never confirms the dialog; only a click on OK saves.
        focusNext(true);
        return true;
    default:
        return false;
    }
}

} // namespace Kandira

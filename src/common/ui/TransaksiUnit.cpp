#include "TransaksiUnit.h"

#include "ProgramIcons.h"
#include "FormHelpers.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Kandira {

// Builds a work panel above a Save / Cancel row. Save runs through guarded, so an exception from
// the column check or from btnSimpanClick ends in the error box. Cancel rejects the dialog.
TfrmTransaksi::TfrmTransaksi(QWidget *parent) : TForm(parent)
{
    resize(340, 192);
    Panel2 = addWorkPanel(QStringLiteral("Panel2"));
    QHBoxLayout *buttons = addButtonRow(Panel1, QStringLiteral("Panel1"));
    btnSimpan = new QPushButton(ProgramIcon(QStringLiteral("document-save"), this), QStringLiteral("Save"), Panel1);
    btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    btnSimpan->setFont(QFont(QStringLiteral("Tahoma"), 9));
    // Auto-default is off, so Enter in an input does not press the button.
    btnSimpan->setAutoDefault(false);
    btnBatal = new QPushButton(ProgramIcon(QStringLiteral("dialog-cancel"), this), QStringLiteral("Cancel"), Panel1);
    btnBatal->setObjectName(QStringLiteral("btnBatal"));
    btnBatal->setAutoDefault(false);
    buttons->addWidget(btnSimpan);
    buttons->addWidget(btnBatal);
    connect(btnSimpan, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(btnBatal, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTransaksi::save()
{
    // If this check throws, btnSimpanClick never runs.
    RequireNumbersWithinColumns(this);
    btnSimpanClick();
}

bool TfrmTransaksi::formKeyDown(QKeyEvent *key, QWidget *)
{
    // Only Escape is handled, and it closes the window; every other key returns false.
    if (key->key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

} // namespace Kandira

#include "DialogUnit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace Kandira {

TfrmDialog::TfrmDialog(QWidget *parent) : TForm(parent)
{
    resize(411, 250);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlData = new QFrame(this);
    pnlData->setObjectName(QStringLiteral("pnlData"));
    pnlData->setFrameStyle(QFrame::Panel | QFrame::Raised);
    layout->addWidget(pnlData, 1);

    pnlButton = new QWidget(this);
    pnlButton->setObjectName(QStringLiteral("pnlButton"));
    pnlButton->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(pnlButton);
    buttons->addStretch();
    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), pnlButton);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFixedSize(75, 25);
    btnOK->setAutoDefault(false);
    btnBatal = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), pnlButton);
    btnBatal->setObjectName(QStringLiteral("btnBatal"));
    btnBatal->setFixedSize(75, 25);
    btnBatal->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnBatal);
    layout->addWidget(pnlButton);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnBatal, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmDialog::formKeyDown(QKeyEvent *key, QWidget *)
{
    switch (key->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNext(true);
        return true;
    default:
        return false;
    }
}

} // namespace Kandira

#include "TransaksiUnit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Kandira {

TfrmTransaksi::TfrmTransaksi(QWidget *parent) : TForm(parent)
{
    resize(340, 192);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    layout->addWidget(Panel2, 1);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(Panel1);
    buttons->addStretch();
    btnSimpan = new QPushButton(QStringLiteral("Save"), Panel1);
    btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    btnSimpan->setFont(QFont(QStringLiteral("Tahoma"), 9));
    btnSimpan->setAutoDefault(false);
    btnBatal = new QPushButton(QStringLiteral("Cancel"), Panel1);
    btnBatal->setObjectName(QStringLiteral("btnBatal"));
    btnBatal->setAutoDefault(false);
    buttons->addWidget(btnSimpan);
    buttons->addWidget(btnBatal);
    layout->addWidget(Panel1);
    connect(btnSimpan, &QPushButton::clicked, this, [this] { btnSimpanClick(); });
    connect(btnBatal, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmTransaksi::formKeyDown(QKeyEvent *key, QWidget *)
{
    if (key->key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

} // namespace Kandira

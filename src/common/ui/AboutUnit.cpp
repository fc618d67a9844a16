/*
 * Builds the About dialog on TfrmDialog's data panel. The logo label and bold title sit on the top
 * row of a grid, and a read-only description below spans both columns. ShowAbout opens it modally.
 */
#include "AboutUnit.h"

#include <QGridLayout>

namespace Kandira {

TfrmAbout::TfrmAbout(QWidget *parent) : TfrmDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Tentang Program"));
    resize(383, 247);
    auto *grid = new QGridLayout(pnlData);
    lblJudul = new QLabel(QStringLiteral("Aplikasi Kandira"), pnlData);
    lblJudul->setObjectName(QStringLiteral("lblJudul"));
    QFont title(QStringLiteral("Tahoma"), 12);
    title.setBold(true);
    lblJudul->setFont(title);
    // Fixed 32-pixel square; no image is set on it in this constructor.
    imgLogo = new QLabel(pnlData);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(32, 32);
    mmoKeterangan = new QPlainTextEdit(pnlData);
    mmoKeterangan->setObjectName(QStringLiteral("mmoKeterangan"));
    mmoKeterangan->setReadOnly(true);
    mmoKeterangan->setFrameShape(QFrame::Box);
    mmoKeterangan->setFont(QFont(QStringLiteral("Arial"), 11));
    mmoKeterangan->setStyleSheet(QStringLiteral("background: white;"));
    mmoKeterangan->setPlainText(QStringLiteral(
        "Aplikasi ini untuk memudahkan segala transaksi jual, beli, produksi dan reseller pada Kandira."));
    grid->addWidget(imgLogo, 0, 0);
    grid->addWidget(lblJudul, 0, 1);
    grid->addWidget(mmoKeterangan, 1, 0, 1, 2);
    // Only OK is left; its override accepts the dialog.
    btnBatal->setVisible(false);
}

void ShowAbout()
{
    // The dialog has no parent widget, and exec blocks until it is closed.
    auto *f = new TfrmAbout;
    f->exec();
}

} // namespace Kandira

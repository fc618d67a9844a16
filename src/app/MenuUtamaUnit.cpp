#include "MenuUtamaUnit.h"

namespace Kandira {

TfrmMenuUtama::TfrmMenuUtama(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMenuUtama"));
    setWindowTitle(QStringLiteral("Aplikasi Kandira - Main Menu"));
}

} // namespace Kandira

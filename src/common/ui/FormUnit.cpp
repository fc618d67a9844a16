/*
 * Base dialog for the program's windows. Each instance filters the whole application, so key
 * presses for its controls pass through eventFilter. There an optional ScannerBurst sees them
 * first, and then formKeyDown runs inside runUserAction. The layout helpers stack a stretching
 * work panel over a fixed button row in one margin-less column. The first show fixes the window's
 * size and centres it.
 */
#include "FormUnit.h"

#include "FormHelpers.h"
#include "ScannerBurst.h"
#include "UserAction.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

namespace Kandira {

TForm::TForm(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // An application-wide filter sees keys for every child before the child handles them;
    // eventFilter narrows them back to this window.
    qApp->installEventFilter(this);
}

TForm::~TForm() = default;

void TForm::listenForScanner() { m_scanner = std::make_unique<ScannerBurst>(); }

void TForm::scannedCode(const QString &) {}

QVBoxLayout *TForm::columnLayout()
{
    // The column is created on the first helper call and reused after that, so panels and rows
    // stack in the order they are added.
    if (auto *existing = qobject_cast<QVBoxLayout *>(layout()))
        return existing;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QFrame *TForm::addWorkPanel(const QString &name)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    columnLayout()->addWidget(panel, 1);
    return panel;
}

QHBoxLayout *TForm::addButtonRow(QWidget *&panel, const QString &name)
{
    panel = new QWidget(this);
    panel->setObjectName(name);
    panel->setFixedHeight(41);
    auto *row = new QHBoxLayout(panel);
    // The stretch goes in first, so buttons added later line up on the right.
    row->addStretch();
    columnLayout()->addWidget(panel);
    return row;
}

bool TForm::formKeyDown(QKeyEvent *, QWidget *) { return false; }

void TForm::focusNext(bool queued)
{
    if (!queued) {
        focusNextChild();
        return;
    }
    // The zero-delay timer runs after the current key event has been delivered, so the control
    // that receives the focus does not see that key.
    QTimer::singleShot(0, this, [this] { focusNextChild(); });
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        // Once per key: only when it reaches the control that has the focus.
        if (w && w->window() == this && (w == QApplication::focusWidget() || w == this)) {
            // While the scanner reports restoring, keys pass on untouched.
            if (m_scanner && m_scanner->restoring())
                return false;
            // A completed scan consumes the key. Otherwise the result is empty and the key goes on
            // to formKeyDown.
            const QString scanned = m_scanner ? m_scanner->feed(static_cast<QKeyEvent *>(event), w) : QString();
            if (!scanned.isEmpty()) {
                runUserAction([&] { scannedCode(scanned); });
                return true;
            }
            // A key that ended in a refusal or an error has been dealt with.
            bool handled = true;
            runUserAction([&] { handled = formKeyDown(static_cast<QKeyEvent *>(event), w); });
            return handled;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm::showEvent(QShowEvent *event)
{
    // A single fixed border: the window keeps the size it opens with. One
    // that fills the screen follows what the window manager gives it.
    if (!m_sizeFixed && !(windowState() & Qt::WindowMaximized)) {
        m_sizeFixed = true;
        setFixedSize(size());
    }
    if (!m_placed) {
        // Placement happens once, so later shows do not re-centre. The main window's frame is used
        // when it is visible, else the screen's available area.
        m_placed = true;
        const QWidget *main = mainWindow();
        const QRect area = main && main->isVisible() ? main->frameGeometry()
                                                     : (screen() ? screen()->availableGeometry() : QRect());
        if (area.isValid()) {
            QRect frame = frameGeometry();
            frame.moveCenter(area.center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

} // namespace Kandira

#include "KandiraApplication.h"

#include "DbSession.h"
#include "UserAction.h"

#include <QCursor>

namespace Kandira {

KandiraApplication::KandiraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // No display name of its own: the platform would append it to every
    // window's caption, and the main window's already names the program.
    setApplicationName(QStringLiteral("Aplikasi Kandira"));
    // While the program waits for a lost database server to come back the
    // user sees a busy cursor, not a window that has stopped answering.
    setBusyIndicator([](bool busy) {
        if (busy) {
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            QApplication::restoreOverrideCursor();
        }
    });
}

bool KandiraApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    runUserAction([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace Kandira

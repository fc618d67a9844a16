#include "KandiraApplication.h"

#include "DbSession.h"
#include "UserAction.h"

#include <QCursor>

namespace Kandira {

KandiraApplication::KandiraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Aplikasi Kandira"));
    setApplicationDisplayName(QStringLiteral("Aplikasi Kandira"));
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

#include "KandiraApplication.h"

#include "DbSession.h"
#include "Errors.h"
#include "UserPrompt.h"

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
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        showStandardError(e);
        return false;
    }
}

void showStandardError(const std::exception &e)
{
    prompt().message(MsgIcon::Error, exceptionText(e), MsgButtons::Ok);
}

} // namespace Kandira

#include "KandiraApplication.h"

#include "Errors.h"
#include "UserPrompt.h"

namespace Kandira {

KandiraApplication::KandiraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Aplikasi Kandira"));
    setApplicationDisplayName(QStringLiteral("Aplikasi Kandira"));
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

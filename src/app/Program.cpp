#include "Program.h"

#include "DMUnit.h"
#include "KandiraApplication.h"
#include "USetDB.h"
#include "UserAction.h"
#include "WidgetPrompt.h"

#include <QIcon>
#include <QEvent>
#include <QTimer>

namespace Kandira {

namespace {

// The window appears first and the database is reached right after its first
// frame: loading the driver and the round trips of a connection no longer
// stand between starting the program and seeing it. Nothing can be done
// before then but look, since every menu action waits for the login.
void connectAfterFirstFrame(TfrmMenuUtama *window)
{
    struct FirstFrame : QObject {
        TfrmMenuUtama *window;
        explicit FirstFrame(TfrmMenuUtama *w) : QObject(w), window(w) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                window->removeEventFilter(this);
                QTimer::singleShot(0, window, guarded([w = window] {
                    DM->connectToDatabase();
                    w->ShowServerClock();
                    w->SetLoginState(false);
                }));
                deleteLater();
            }
            return false;
        }
    };
    window->installEventFilter(new FirstFrame(window));
}

} // namespace

std::unique_ptr<TfrmMenuUtama> StartProgram(KandiraApplication &app)
{
    // Lets a desktop link the running program to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kandira"));
    // The picture the package installs in the icon theme, taken from inside
    // the program: looking it up in the theme read the theme's index files and
    // loaded its icon engines, a good part of the start-up time.
    app.setWindowIcon(QIcon(QStringLiteral(":/kandira/kandira.svg")));
    static WidgetPrompt messageBoxes;
    setPrompt(&messageBoxes);

    TDM::showDatabaseSettings = [] { ShowSetDB(); };
    DM = new TDM(&app, QString(), TDM::Connect::Later);
    auto mainWindow = std::make_unique<TfrmMenuUtama>();
    QObject::connect(mainWindow.get(), &TfrmMenuUtama::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    mainWindow->showMaximized();
    connectAfterFirstFrame(mainWindow.get());
    return mainWindow;
}

} // namespace Kandira

#include "Program.h"

#include "DMUnit.h"
#include "KandiraApplication.h"
#include "USetDB.h"
#include "WidgetPrompt.h"

#include <QIcon>

namespace Kandira {

std::unique_ptr<TfrmMenuUtama> StartProgram(KandiraApplication &app)
{
    // Lets a desktop link the running program to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kandira"));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("kandira"), QIcon(QStringLiteral(":/kandira/kandira.svg"))));
    static WidgetPrompt messageBoxes;
    setPrompt(&messageBoxes);

    TDM::showDatabaseSettings = [] { ShowSetDB(); };
    DM = new TDM(&app);
    auto mainWindow = std::make_unique<TfrmMenuUtama>();
    QObject::connect(mainWindow.get(), &TfrmMenuUtama::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    mainWindow->showMaximized();
    return mainWindow;
}

} // namespace Kandira

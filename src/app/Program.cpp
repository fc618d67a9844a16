#include "Program.h"

#include "DMUnit.h"
#include "KandiraApplication.h"
#include "USetDB.h"
#include "WidgetPrompt.h"

namespace Kandira {

std::unique_ptr<TfrmMenuUtama> StartProgram(KandiraApplication &app)
{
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

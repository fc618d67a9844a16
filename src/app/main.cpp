#include "DMUnit.h"
#include "KandiraApplication.h"
#include "MenuUtamaUnit.h"
#include "USetDB.h"
#include "WidgetPrompt.h"

using namespace Kandira;

int main(int argc, char *argv[])
{
    KandiraApplication app(argc, argv);
    WidgetPrompt messageBoxes;
    setPrompt(&messageBoxes);

    TDM::showDatabaseSettings = [] { ShowSetDB(); };
    DM = new TDM(&app);
    TfrmMenuUtama frmMenuUtama;
    QObject::connect(&frmMenuUtama, &TfrmMenuUtama::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    frmMenuUtama.showMaximized();
    return app.exec();
}

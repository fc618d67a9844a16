#include "KandiraApplication.h"
#include "Program.h"

using namespace Kandira;

int main(int argc, char *argv[])
{
    KandiraApplication app(argc, argv);
    const auto mainWindow = StartProgram(app);
    return app.exec();
}

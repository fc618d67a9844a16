#include "KandiraApplication.h"
#include "PrintJob.h"
#include "Program.h"

using namespace Kandira;

int main(int argc, char *argv[])
{
    KandiraApplication app(argc, argv);
    const auto mainWindow = StartProgram(app);
    const int exitCode = app.exec();
    // A receipt still going out is finished (or times out) before the program ends.
    WaitForReceiptPrinter();
    return exitCode;
}

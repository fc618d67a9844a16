// The program's own start (StartProgram, as main() runs it), measured.
#include "StartupProbe.h"

#include "KandiraApplication.h"
#include "Program.h"

int main(int argc, char *argv[])
{
    StartupBench::Marks marks;
    marks.mark("main");
    Kandira::KandiraApplication app(argc, argv);
    marks.mark("app");
    const auto window = Kandira::StartProgram(app);
    marks.mark("window");
    marks.reportWhenShown(window.get());
    return app.exec();
}

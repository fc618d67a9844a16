// The yardstick: the smallest Qt 6 widgets program with a main window.
#include "StartupProbe.h"

#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    StartupBench::Marks marks;
    marks.mark("main");
    QApplication app(argc, argv);
    marks.mark("app");
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hello")));
    // The same screen area as the program's main window, whose smallest
    // size is 1024 x 754: the pixels of a window are not overhead.
    window.setMinimumSize(1024, 754);
    window.showMaximized();
    marks.mark("window");
    marks.reportWhenShown(&window);
    return app.exec();
}

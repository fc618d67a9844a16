#pragma once
// What the tests of windows link besides DatabaseSupport.h: modal windows,
// keys and text typed as a user types them, grid edits, and main() with the
// program's own application object.

#include "DatabaseSupport.h"
#include "KandiraApplication.h"
#include "Query.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QPointer>

namespace Kandira {
class TfrmSetDB;
}

namespace Kandira::Test {

// Called by KANDIRA_TEST_MAIN: windows left open close before a database drops.
void installWindowSupport();

// Runs `action` on the next modal window that opens, once the event loop turns.
void onNextModal(std::function<void(QWidget *)> action);
// Drops the actions still waiting for a modal window (one that never opened).
void cancelModalActions();

// Runs `steps` in the next modal window (once it is active, as
// onNextModal does) and closes the window if the steps left it open.
inline void inNextModal(const std::function<void(QWidget *)> &steps)
{
    onNextModal([steps](QWidget *m) {
        QPointer<QWidget> modal(m);
        steps(m);
        if (modal && modal->isVisible())
            static_cast<QDialog *>(m)->reject();
    });
}

// The widget keys go to, as on a desktop: the focus inside the open modal
// dialog, else the application's focus or, while the offscreen platform has
// no active window (it does not give a window its activation back when a
// dialog closes), the focus a visible window keeps.
QWidget *keyTarget();
// Makes `window` the active one again, as a desktop does when a dialog closes.
bool reactivate(QWidget *window);
// Keys and text typed wherever the focus is.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeKeys(const QString &text);
// Text typed into `widget`, one key per character; unlike QTest::keyClicks
// also characters outside ASCII (é, Cyrillic, Arabic, ...).
void typeText(QWidget *widget, const QString &text);

// `text` then Enter wherever the focus is, with key time stamps `gapMs`
// apart, as a barcode scanner (a few ms) or a person (100 ms and more) types.
void typeTimed(const QString &text, int gapMs);

// Edits one cell of a grid as a user does: F2, select all, the text, Enter.
void typeIntoCell(QAbstractItemView *grid, int row, int column, const QString &text);

// Lets a list that reads its rows in the background take every row in, the
// event loop turning meanwhile; false when they do not come.
bool waitForRows(Query *query);

// In "Setting Database": switches to editing, enters the test server's
// account and `database`, saves and closes the window, as on a first start.
void saveTestServerSettings(TfrmSetDB *window, const QString &database);

} // namespace Kandira::Test

// main() for a test: the program's own application object and message seam.
#define KANDIRA_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char *argv[])                                                                \
    {                                                                                               \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                    \
        Kandira::KandiraApplication app(argc, argv);                                                \
        Kandira::setPrompt(&Kandira::Test::recorder());                                             \
        Kandira::Test::installWindowSupport();                                                      \
        TestClass tc;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                  \
        return QTest::qExec(&tc, argc, argv);                                                       \
    }

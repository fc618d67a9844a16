#include "TestSupport.h"

#include "FormHelpers.h"
#include "USetDB.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

namespace Kandira::Test {

void installWindowSupport()
{
    // The windows a test left open go before its database does.
    setBeforeDatabaseDrops([] {
        CloseChildForms(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

namespace {
QObject &modalWatchers()
{
    static QObject watchers;
    return watchers;
}
} // namespace

void cancelModalActions()
{
    for (QObject *timer : modalWatchers().children())
        delete timer;
}

void onNextModal(std::function<void(QWidget *)> action)
{
    auto timer = new QTimer(&modalWatchers());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> open(modal);
        // A user types into the dialog once it is the active window; before
        // that (a busy machine) its own key handling does not see the keys.
        // A late activation of the window below, still queued on a busy
        // machine, can take the activation back: make sure once more.
        (void)QTest::qWaitForWindowActive(modal);
        QCoreApplication::processEvents();
        if (!open)
            return;
        if (!reactivate(modal))
            qWarning("the dialog %s did not become active", qPrintable(modal->objectName()));
        action(modal);
        // A failed check returns from the action early: close the dialog it
        // left open, or the modal loop it runs in would wait for ever and the
        // failure would show up as a time-out.
        if (QTest::currentTestFailed() && open && open->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(open.data()))
                dialog->reject();
            else
                open->close();
        }
    });
    timer->start();
}

QWidget *keyTarget()
{
    // A dialog just opened may not be active yet on a busy machine: what is
    // typed is meant for it, not for the window below.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    if (QWidget *f = QApplication::focusWidget())
        return f;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops)
        if (top->isVisible() && top->isModal() && top->focusWidget())
            return top->focusWidget();
    for (QWidget *top : tops)
        if (top->isVisible() && top->focusWidget())
            return top->focusWidget();
    return nullptr;
}

bool reactivate(QWidget *window)
{
    if (window->isActiveWindow())
        return true;
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *w = keyTarget();
    QVERIFY2(w, "nothing has the focus");
    QTest::keyClick(w, key, modifiers);
}

void typeKeys(const QString &text)
{
    QWidget *w = keyTarget();
    QVERIFY2(w, "nothing has the focus");
    typeText(w, text);
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else // QTest knows keys for ASCII only: the character goes as the key's text
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void typeTimed(const QString &text, int gapMs)
{
    // Time stamps of their own, far from any before, so bursts never join.
    static ulong clock = 1000000;
    clock += 100000;
    auto send = [](int key, const QString &keyText) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QWidget *w = keyTarget();
            QVERIFY2(w, "nothing has the focus");
            QKeyEvent event(type, key, Qt::NoModifier, keyText);
            event.setTimestamp(clock);
            QApplication::sendEvent(w, &event);
        }
    };
    for (const QChar c : text) {
        send(c.isLetterOrNumber() && c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown), QString(c));
        clock += ulong(gapMs);
    }
    send(Qt::Key_Return, QStringLiteral("\r"));
}

bool waitForRows(Query *query)
{
    if (!query->isLoading())
        return true;
    QSignalSpy loaded(query, &Query::loaded);
    return loaded.wait(60000) || !query->isLoading();
}

void typeIntoCell(QAbstractItemView *grid, int row, int column, const QString &text)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    pressKey(Qt::Key_F2);
    QCoreApplication::processEvents();
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(text);
    pressKey(Qt::Key_Return);
    // The editor hands its value over once the event loop turns.
    QCoreApplication::processEvents();
}

void saveTestServerSettings(TfrmSetDB *window, const QString &database)
{
    const ServerSettings s = testServer();
    QTest::mouseClick(window->BitSetting, Qt::LeftButton);
    window->EdServer->setText(s.host);
    window->EdPort->setText(QString::number(s.port));
    window->EdUsername->setText(s.user);
    window->EdPassword->setText(s.password);
    window->EdDatabase->setEditText(database);
    QTest::mouseClick(window->BitSetting, Qt::LeftButton);
    window->close();
}

} // namespace Kandira::Test

#include "FormHelpers.h"

#include "GlobalUnit.h"
#include "UserPrompt.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace Kandira {

namespace {
QPointer<QWidget> g_mainWindow;

// Shows every page (of a tab or stacked widget) on the way up from the control.
void bringIntoView(QWidget *control)
{
    QWidget *child = control;
    for (QWidget *p = control->parentWidget(); p; child = p, p = p->parentWidget()) {
        if (auto stack = qobject_cast<QStackedWidget *>(p)) {
            stack->setCurrentWidget(child);
            if (auto tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(child);
        }
    }
}
} // namespace

bool RequireFilled(QWidget *control, const QString &caption, bool isEmpty)
{
    bringIntoView(control);
    if (isEmpty) {
        control->setFocus();
        WarnAndAbort(caption + QStringLiteral(" must be filled."));
    }
    return true;
}

QString controlText(const QWidget *control)
{
    if (auto e = qobject_cast<const QLineEdit *>(control))
        return e->text();
    if (auto m = qobject_cast<const QPlainTextEdit *>(control))
        return m->toPlainText();
    if (auto c = qobject_cast<const QComboBox *>(control))
        return c->currentText();
    return QString();
}

bool RequireText(QWidget *control, const QString &caption)
{
    return RequireFilled(control, caption, controlText(control).trimmed().isEmpty());
}

void CloseChildForms(QWidget *spare)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w == spare || w == g_mainWindow || !w->isVisible() || !w->isWindow())
            continue;
        if (w->inherits("QMenu") || w->windowType() == Qt::ToolTip)
            continue;
        w->close();
    }
}

void setMainWindow(QWidget *w) { g_mainWindow = w; }
QWidget *mainWindow() { return g_mainWindow; }

void InformSavedAndOfferNote(const QString &number, const QString &what,
                             const std::function<void(const QString &number)> &print)
{
    prompt().message(MsgIcon::Information, MsgSaved, MsgButtons::Ok);
    if (prompt().message(MsgIcon::Question, QStringLiteral("Cetak Nota?"), MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    try {
        print(number);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        prompt().message(MsgIcon::Warning,
                         QStringLiteral("Nota %1 tidak dapat dicetak; %2 sudah tersimpan.\n").arg(number, what)
                             + exceptionText(e),
                         MsgButtons::Ok);
    }
}

} // namespace Kandira

/*
 * Holds the validation and window helpers shared by the forms. Each Require* check first brings
 * the control's tab or stack page into view; on failure it focuses the control and passes a
 * message to WarnAndAbort. RequireNumbersWithinColumns applies RequireWithin to each column-bound
 * number input, naming each by captionOf. CloseChildForms closes top-level windows but spares the
 * one recorded by setMainWindow. InformSavedAndOfferNote follows a save with the offer to print.
 */
#include "FormHelpers.h"

#include "DataControls.h"
#include "GlobalUnit.h"
#include "UserPrompt.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace Kandira {

namespace {
// A QPointer turns null when the main window is destroyed, so mainWindow() never returns a
// dangling pointer.
QPointer<QWidget> g_mainWindow;

// Shows every page (of a tab or stacked widget) on the way up from the control.
void bringIntoView(QWidget *control)
{
    QWidget *child = control;
    // child trails one step behind p, so each stacked widget on the way up switches to the page
    // that holds the control, and a tab widget around that stack switches to the same page.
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
        // The focus is set before the warning, so the user is left at the field to fill.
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
    // Any other widget type reads as empty, so RequireText refuses it.
    return QString();
}

bool RequireText(QWidget *control, const QString &caption)
{
    return RequireFilled(control, caption, controlText(control).trimmed().isEmpty());
}

bool RequireWithin(QWidget *control, const QString &caption, double value, const NumberBounds &bounds)
{
    bringIntoView(control);
    if (!bounds.holds(value)) {
        control->setFocus();
        WarnAndAbort(bounds.refusal(caption, value));
    }
    return true;
}

void RequireNumbersWithinColumns(QWidget *window)
{
    // findChildren searches all descendants. Inputs whose storedNumber returns false are skipped,
    // and the first value out of bounds ends the walk with its warning.
    const auto inputs = window->findChildren<QWidget *>();
    for (QWidget *input : inputs) {
        auto *number = dynamic_cast<const ColumnNumberInput *>(input);
        double value = 0;
        NumberBounds bounds;
        if (number && number->storedNumber(value, bounds))
            RequireWithin(input, captionOf(input), value, bounds);
    }
}

QString captionOf(const QWidget *input)
{
    const auto labels = input->window()->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        // Only a label whose buddy is this input and whose text is not blank counts; "&Harga :"
        // gives "Harga".
        if (label->buddy() != input || label->text().trimmed().isEmpty())
            continue;
        QString text = label->text();
        text.remove(QLatin1Char('&'));
        while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text.trimmed();
    }
    return input->accessibleName().isEmpty() ? input->objectName() : input->accessibleName();
}

void CloseChildForms(QWidget *spare)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w == spare || w == g_mainWindow || !w->isVisible() || !w->isWindow())
            continue;
        // Menus and tooltips are top-level widgets too, and are left open. close() only asks, so a
        // window may stay open.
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
    // An EAbort from printing ends quietly. Another std::exception becomes a warning, and any
    // other exception propagates.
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

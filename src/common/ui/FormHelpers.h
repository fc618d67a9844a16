#pragma once
// Shared helpers that work on widgets.

#include "ColumnBounds.h"

#include <QString>

#include <functional>

class QWidget;

namespace Kandira {

// Brings the control's page into view; when `isEmpty`, focuses the control,
// warns "<caption> must be filled." and aborts. Returns true otherwise.
bool RequireFilled(QWidget *control, const QString &caption, bool isEmpty);

// RequireFilled on the trimmed text of a line edit, memo or combo box.
bool RequireText(QWidget *control, const QString &caption);

// Brings the control's page into view; when `value` is outside `bounds`,
// focuses the control, warns "<caption> tidak boleh melebihi ...!" (or
// "... kurang dari ...!") and aborts. Returns true otherwise.
bool RequireWithin(QWidget *control, const QString &caption, double value, const NumberBounds &bounds);
// RequireWithin for every number input of `window` that knows its column
// (ColumnNumberInput), in the order they were made, each named by its label.
// The windows' Save runs it before anything else, so no statement is sent
// with a number its column cannot hold.
void RequireNumbersWithinColumns(QWidget *window);
// The caption a user reads beside an input: its label's text without the
// shortcut mark and the closing colon, else its accessible name.
QString captionOf(const QWidget *input);
// The text a user sees in an input (line edit, memo, combo box).
QString controlText(const QWidget *control);
// A widget given the object name that tests and key handlers find it by, as
// it is made.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// After a document has been stored and committed: MsgSaved, then "Cetak
// Nota?"; OK prints the note of `number` through `print`. A note that
// cannot be printed is only a warning naming `what` was stored ("transaksi",
// "setoran"): the document stays as it is.
void InformSavedAndOfferNote(const QString &number, const QString &what,
                             const std::function<void(const QString &number)> &print);

// Asks every top-level window but `spare` (and the main window) to close.
void CloseChildForms(QWidget *spare);

// The main window, which CloseChildForms always spares.
void setMainWindow(QWidget *w);
QWidget *mainWindow();

} // namespace Kandira

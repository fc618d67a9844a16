#pragma once
// Shared helpers that work on widgets.

#include <QString>

#include <functional>

class QWidget;

namespace Kandira {

// Brings the control's page into view; when `isEmpty`, focuses the control,
// warns "<caption> must be filled." and aborts. Returns true otherwise.
bool RequireFilled(QWidget *control, const QString &caption, bool isEmpty);

// RequireFilled on the trimmed text of a line edit, memo or combo box.
bool RequireText(QWidget *control, const QString &caption);
// The text a user sees in an input (line edit, memo, combo box).
QString controlText(const QWidget *control);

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

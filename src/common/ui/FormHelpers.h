#pragma once
// Shared helpers that work on widgets.

#include <QString>

class QWidget;

namespace Kandira {

// Brings the control's page into view; when `isEmpty`, focuses the control,
// warns "<caption> must be filled." and aborts. Returns true otherwise.
bool RequireFilled(QWidget *control, const QString &caption, bool isEmpty);

// RequireFilled on the trimmed text of a line edit, memo or combo box.
bool RequireText(QWidget *control, const QString &caption);
// The text a user sees in an input (line edit, memo, combo box).
QString controlText(const QWidget *control);

// Asks every top-level window but `spare` (and the main window) to close.
void CloseChildForms(QWidget *spare);

// The main window, which CloseChildForms always spares.
void setMainWindow(QWidget *w);
QWidget *mainWindow();

} // namespace Kandira

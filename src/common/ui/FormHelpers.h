#pragma once
// Shared helpers that work on widgets.

#include <QString>

class QWidget;

namespace Kandira {

// Brings the control's page into view; when `isEmpty`, focuses the control,
// warns "<caption> must be filled." and aborts. Returns true otherwise.
bool RequireFilled(QWidget *control, const QString &caption, bool isEmpty);

// Asks every top-level window but `spare` (and the main window) to close.
void CloseChildForms(QWidget *spare);

// The main window, which CloseChildForms always spares.
void setMainWindow(QWidget *w);
QWidget *mainWindow();

} // namespace Kandira

#pragma once
// The pictures of the menu and the windows' buttons: one set, shipped inside
// the program (resources/icons, see README), never looked up in the
// desktop's icon theme.

#include <QColor>
#include <QIcon>
#include <QString>

class QWidget;

namespace Kandira {

// The picture `name` (resources/icons/<name>.svg) drawn in `ink` where the
// set draws in the text colour, at 32 pixels and at twice that for screens
// with a scale factor. A null icon for an unknown name.
QIcon ProgramIcon(const QString &name, const QColor &ink);

// The same for a button or action of `widget`, in its palette's button text.
QIcon ProgramIcon(const QString &name, const QWidget *widget);

} // namespace Kandira

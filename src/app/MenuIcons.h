#pragma once
// The pictures of the menu and the window buttons: one set, shipped inside
// the program (resources/icons, see README), never looked up in the
// desktop's icon theme.

#include <QColor>
#include <QIcon>
#include <QString>

namespace Kandira {

// The picture `name` (resources/icons/<name>.svg) drawn in `ink` where the
// set draws in the text colour, at 32 pixels and at twice that for screens
// with a scale factor. A null icon for an unknown name.
QIcon MenuIcon(const QString &name, const QColor &ink);

} // namespace Kandira

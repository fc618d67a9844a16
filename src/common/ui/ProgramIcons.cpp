#include "ProgramIcons.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

namespace Kandira {

QIcon ProgramIcon(const QString &name, const QColor &ink)
{
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    // The set draws its lines in "currentColor", which the SVG renderer
    // takes as black: the palette's text colour keeps them readable on a
    // dark palette as well as on a light one.
    QByteArray svg = file.readAll();
    svg.replace("currentColor", ink.name().toLatin1());
    svg.replace("#232629", ink.name().toLatin1()); // the set's own text colour, named in its style sheet
    QSvgRenderer renderer(svg);
    QIcon icon;
    for (int size : {32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ProgramIcon(const QString &name, const QWidget *widget)
{
    return ProgramIcon(name, widget->palette().color(QPalette::ButtonText));
}

} // namespace Kandira

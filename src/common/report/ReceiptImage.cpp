#include "ReceiptImage.h"

#include "ReportLayout.h"

#include <QPainter>

namespace Kandira {

bool PrintsOnReceiptPrinter(const ReportJob &job, const ReceiptPrinter &printer)
{
    return printer.isThermal() && job.mode == ReportMode::Preview
           && PageSetup::fromTemplate(job.templateText).autoHeight;
}

QImage RenderReceiptImage(const ReportJob &job, int dots)
{
    // The printer keeps its own margins at the sides: the template's width
    // becomes the printable width, its top and bottom margins stay.
    PageSetup paper = PageSetup::fromTemplate(job.templateText);
    paper.sizeMm.setWidth(dots / kThermalDotsPerMm);
    paper.marginsMm.setLeft(0);
    paper.marginsMm.setRight(0);
    paper.footer.clear();
    ReportLayout layout(job, paper);
    layout.layoutAll();
    const double dpi = kThermalDotsPerMm * 25.4;
    const int height = qMax(1, qRound(layout.pageSizeMm(0).height() * kThermalDotsPerMm));
    QImage image(dots, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Sharp edges: a thermal head prints black or nothing, and grey
    // antialiasing only frays the letters.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    layout.paintPage(painter, 0, dpi);
    return image;
}

QByteArray ReceiptBytes(const QImage &receipt, const ReceiptPrinter &printer, bool openDrawer)
{
    QByteArray out = EscPos::initialize();
    if (openDrawer)
        out += EscPos::drawerPulse(printer.drawerPin, printer.pulseOnMs, printer.pulseOffMs);
    out += EscPos::raster(receipt);
    out += EscPos::cut(printer.cut);
    return out;
}

} // namespace Kandira

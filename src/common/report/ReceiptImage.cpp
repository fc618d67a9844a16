/*
 * Turns a roll template into what a thermal printer gets. The report engine lays the filled
 * template out at the printer's width, and the result is painted into one picture at 8 dots a
 * millimetre. The picture is then wrapped in ESC/POS initialisation, the optional drawer pulse and
 * the cut. The test page goes through the same steps with a built-in template.
 */
#include "ReceiptImage.h"

#include "ReportLayout.h"

#include <QPainter>

namespace Kandira {

bool PrintsOnReceiptPrinter(const ReportJob &job, const ReceiptPrinter &printer)
{
    // All three must hold; a template without automatic height stays on the preview even with a
    // thermal printer set.
    return printer.isThermal() && job.mode == ReportMode::Preview
           && PageSetup::fromTemplate(job.templateText).autoHeight;
}

QImage RenderReceiptImage(const ReportJob &job, int dots)
{
    // The printer keeps its own margins at the sides: the template's width
    // becomes the printable width, its top and bottom margins stay.
    PageSetup paper = PageSetup::fromTemplate(job.templateText);
    // Example: 576 dots / 8 gives a 72 mm wide page, and 384 dots gives 48 mm.
    paper.sizeMm.setWidth(dots / kThermalDotsPerMm);
    paper.marginsMm.setLeft(0);
    paper.marginsMm.setRight(0);
    // Cleared so the layout reserves no room for a footer on the roll.
    paper.footer.clear();
    ReportLayout layout(job, paper);
    layout.layoutAll();
    // 8 dots/mm × 25.4 = 203.2 dpi, the scale at which paintPage() maps millimetres onto the
    // picture's pixels.
    const double dpi = kThermalDotsPerMm * 25.4;
    // Example: a page laid out 150 mm long gives 1200 rows of dots; there is at least one row even
    // when the page has no length.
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
    // The pulse is sent only when asked, and ahead of the picture.
    if (openDrawer)
        out += EscPos::drawerPulse(printer.drawerPin, printer.pulseOnMs, printer.pulseOffMs);
    out += EscPos::raster(receipt);
    out += EscPos::cut(printer.cut);
    return out;
}

QByteArray TestPageBytes(const ReceiptPrinter &printer)
{
    ReportData data({QStringLiteral("printer"), QStringLiteral("kertas")}, {QMetaType::QString, QMetaType::QString});
    data.appendRow({printer.displayName(), printer.paperDots == 384 ? QStringLiteral("58 mm") : QStringLiteral("80 mm")});
    ReportJob job;
    job.templateName = QStringLiteral("TestPrinter");
    job.datasetName = QStringLiteral("Nota");
    job.data = data;
    job.templateText = QStringLiteral(
        "<html><head><meta name=\"page-size\" content=\"80mm auto\">"
        "<meta name=\"page-margins\" content=\"2mm 0mm 4mm 0mm\">"
        "<style>body { font-family: \"DejaVu Sans\"; font-size: 9pt; } .c { text-align: center; }</style></head><body>"
        "<p class=\"c\"><b>KANDIRA - TEST PRINT</b><br>Printer {{printer}}<br>Kertas {{kertas}}<br>{{printed}}</p>"
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" border=\"1\"><tr>"
        "<td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td><td>7</td><td>8</td><td>9</td><td>0</td></tr></table>"
        "<p class=\"c\">ABCDEFGHIJKLMNOPQRSTUVWXYZ<br>abcdefghijklmnopqrstuvwxyz<br>0123456789 Rp. 1.250,00</p>"
        "</body></html>");
    // The template says 80 mm, but RenderReceiptImage() replaces that width with the printer's
    // own, so a 58 mm roll gets the same page narrower. The drawer is never opened for a test.
    return ReceiptBytes(RenderReceiptImage(job, printer.paperDots), printer, false);
}

} // namespace Kandira

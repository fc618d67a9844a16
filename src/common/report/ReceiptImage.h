#pragma once
// Documents on a roll (a template whose paper is "80mm auto") printed on the
// workstation's thermal printer: the template laid out by the report engine
// at the printer's width, painted at its 8 dots a millimetre and sent as one
// raster picture, followed by the cut; the drawer's pulse first when asked.

#include "ReportEngine.h"
#include "ReceiptPrinter.h"

#include <QByteArray>
#include <QImage>

namespace Kandira {

// The printer's resolution on every ESC/POS model the shops use: 203 dpi.
constexpr double kThermalDotsPerMm = 8.0;

// True when `job` goes to `printer` rather than to the preview: a thermal
// printer, a roll template, and printing rather than designing.
bool PrintsOnReceiptPrinter(const ReportJob &job, const ReceiptPrinter &printer);

// The filled template as one picture `dots` wide, as long as its content.
QImage RenderReceiptImage(const ReportJob &job, int dots);

// Everything the printer gets for one document.
QByteArray ReceiptBytes(const QImage &receipt, const ReceiptPrinter &printer, bool openDrawer);

// A test page for "Test print": the printer's name, its paper and a ruler
// across the whole width, laid out by the same engine as the receipts.
QByteArray TestPageBytes(const ReceiptPrinter &printer);

} // namespace Kandira

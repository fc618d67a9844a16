#pragma once
// Pages of a report: the filled template laid out with QTextDocument, page
// by page. When the template's rows sit in a table ({{#rows}} inside a
// <table>), only the rows of the page being laid out are filled and laid
// out, so the first page of a long report appears as fast as that of a short
// one; the table's opening (its <thead>) starts every page again. Otherwise
// the whole filled template is one document broken into pages.
//
// The template states its paper in <meta> tags:
//   <meta name="page-size" content="A4">            A4, A5, Letter, or "80mm 297mm";
//                                                   "80mm auto": one page as long as its content;
//                                                   add "landscape" to turn a named size
//   <meta name="page-margins" content="15mm">       one value, or top right bottom left
//   <meta name="page-footer" content="Halaman {page} dari {pages}">
//
// Lengths on the page are CSS pixels (96 to the inch); painting scales them
// to the device.

#include "ReportEngine.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QImage;

namespace Kandira {

struct PageSetup {
    QSizeF sizeMm{210, 297};
    bool autoHeight = false;
    QMarginsF marginsMm{15, 15, 15, 15}; // left, top, right, bottom
    QString footer;

    static PageSetup fromTemplate(const QString &templateText);
};

// Called with (rows laid out, rows in all); returning false cancels.
using ReportProgress = std::function<bool(int done, int total)>;

class ReportLayout {
public:
    explicit ReportLayout(const ReportJob &job);
    // On other paper than the template states (a receipt printer's width).
    ReportLayout(const ReportJob &job, const PageSetup &paper);
    ~ReportLayout();
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    PageSetup pageSetup() const;
    // A page's paper size (a receipt roll's length follows its content).
    QSizeF pageSizeMm(int page) const;

    // Lays out one more page; false once every page is laid out.
    bool layoutNextPage();
    // Lays out the rest; false when `progress` cancelled.
    bool layoutAll(const ReportProgress &progress = {});
    bool isComplete() const;
    int pageCount() const;      // pages laid out so far
    int rowsLaidOut() const;
    int rowCount() const;

    // Paints page `page` (laying it out first when needed) with the painter at
    // the page's top left corner, in device pixels of `dpi`.
    void paintPage(QPainter &painter, int page, double dpi);
    QImage pageImage(int page, double dpi);

    // Every page onto a printer or PDF writer (paper from the template);
    // `fromPage`..`toPage` (1-based, 0 = all) as a print dialog chose them.
    bool print(QPagedPaintDevice &device, const ReportProgress &progress = {}, int fromPage = 0, int toPage = 0);
    // Writes a PDF through a temporary file beside `path`, renamed into
    // place only when complete: a failure or a cancel leaves any older file
    // as it was. On failure `error` says why (empty when cancelled).
    bool exportPdf(const QString &path, QString *error = nullptr, const ReportProgress &progress = {});

private:
    void paintFooter(QPainter &painter, int page, double dpi);
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Kandira

// A report to a printer of the system: the printer dialog and Qt Print
// Support, built as a module (ProgramModules.h) loaded with the first report
// printed, so that starting the program does not pay for them.
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <functional>

// Asks for the printer and the pages, then `print`s them (pages `from` to
// `to`, 0 for all) on it; false when the user cancelled.
extern "C" Q_DECL_EXPORT bool kandira_print_pages(QWidget *parent, const QString &documentName, const QSizeF &pageSizeMm,
                                                  int pageCount,
                                                  const std::function<void(QPagedPaintDevice &printer, int from, int to)> &print)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(documentName);
    printer.setPageLayout(QPageLayout(QPageSize(pageSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()));
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int from = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0;
    const int to = printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0;
    print(printer, from, to);
    return true;
}

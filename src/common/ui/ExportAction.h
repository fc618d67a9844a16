#pragma once
// "Export" (Ctrl+E) of the list, search and report preview windows: asks for
// a file through the user seam (an Excel workbook or CSV), then writes the
// rows the window shows, with its column titles, in a worker thread behind
// a progress dialog with Cancel. A failure names the file and the reason.

#include "ExportJob.h"

#include <QAction>

#include <functional>

class QAbstractButton;

namespace Kandira {

class DbGrid;
class ReportJob;

class ExportAction : public QAction {
    Q_OBJECT
public:
    // What to export, taken when the user asks (heading and source).
    using Snapshot = std::function<ExportRequest()>;
    ExportAction(QWidget *window, Snapshot snapshot);

    // A button that triggers the action, for the window's button row.
    QAbstractButton *makeButton(QWidget *parent);

    static QString caption() { return QStringLiteral("Export"); }
    static QString fileFilter() { return QStringLiteral("Excel workbook (*.xlsx);;CSV (*.csv)"); }

private:
    void run();
    ExportOutcome runInWorker(const ExportRequest &request);

    QWidget *m_window;
    Snapshot m_snapshot;
};

// The rows of a grid in the order it shows them, with its visible columns and titles.
ExportRequest gridExport(const DbGrid *grid);
// The grid of `window` that has the focus (a list beside its detail lines),
// else `main`.
const DbGrid *focusedGrid(const QWidget *window, const DbGrid *main);
// A report's rows under the column titles of its template, its title and period above.
ExportRequest reportExport(const ReportJob &job);

} // namespace Kandira

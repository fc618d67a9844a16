/*
 * Exports what a window shows to a spreadsheet file. ExportAction ties Ctrl+E and an optional
 * button to run(). run() takes a fresh ExportRequest from the window's snapshot, asks for a target
 * path, and passes the request to runExport on a worker thread. Meanwhile a progress dialog polls
 * shared counters and carries Cancel back to the worker. gridExport builds a request from a grid's
 * visible columns in their on-screen order. reportExport builds one from a report template's table
 * head and row cells, and falls back to every dataset column. focusedGrid picks which grid a
 * window's snapshot reads.
 */
#include "ExportAction.h"

#include "ProgramIcons.h"
#include "DataControls.h"
#include "ReportEngine.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace Kandira {

// The action is added to the window itself, so its window-scoped shortcut fires without any menu
// or toolbar holding it.
ExportAction::ExportAction(QWidget *window, Snapshot snapshot)
    : QAction(caption(), window), m_window(window), m_snapshot(std::move(snapshot))
{
    setObjectName(QStringLiteral("_Export"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    setShortcutContext(Qt::WindowShortcut);
    window->addAction(this);
    connect(this, &QAction::triggered, this, guarded([this] { run(); }));
}

// Clicks go through trigger(), so the button and the shortcut both reach the same run().
QAbstractButton *ExportAction::makeButton(QWidget *parent)
{
    auto *button = new QPushButton(ProgramIcon(QStringLiteral("document-export"), parent), caption(), parent);
    button->setObjectName(QStringLiteral("btnExport"));
    // The tooltip reads shortcut(), so it shows the key set in the constructor in the platform's
    // own notation.
    button->setToolTip(QStringLiteral("Export to a spreadsheet (%1)").arg(shortcut().toString(QKeySequence::NativeText)));
    button->setAutoDefault(false);
    // The grid the user works in keeps the focus: it is the one exported.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, &QAction::trigger);
    return button;
}

namespace {

QString suggestedFileName(const QWidget *window)
{
    QString name = window->windowTitle();
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral(" "));
    name = name.simplified();
    return QDir::home().filePath((name.isEmpty() ? QStringLiteral("Export") : name) + QStringLiteral(".xlsx"));
}

} // namespace

void ExportAction::run()
{
    // The snapshot is taken before the file dialog opens, so the rows are those shown when the
    // user asked to export.
    ExportRequest request = m_snapshot();
    QString path = prompt().chooseSaveFile(caption(), fileFilter(), suggestedFileName(m_window));
    // An empty path means the dialog was cancelled: nothing is written and no message appears.
    if (path.isEmpty())
        return;
    // A name typed without a suffix becomes a workbook, and the completed path is what
    // exportFormatOf and the failure message see.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    request.target = path;
    request.format = exportFormatOf(path);
    request.csv = exportCsvOptions();
    const ExportOutcome outcome = runInWorker(request);
    // Only a failure is reported; any other outcome ends silently.
    if (outcome.result == ExportResult::Failed)
        prompt().message(MsgIcon::Warning,
                         QStringLiteral("The file could not be written:\n%1\n%2").arg(QDir::toNativeSeparators(path), outcome.error),
                         MsgButtons::Ok);
}

// The window stays painted and Cancel stays live while the worker writes;
// the worker only hands over counts, the dialog reads them now and then.
ExportOutcome ExportAction::runInWorker(const ExportRequest &request)
{
    // These counters are shared by reference between the worker's progress callback and the poll
    // timer on the GUI thread, and atomics keep each read whole without a lock. total starts at
    // -1, so the dialog shows a busy bar until the first report arrives.
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{-1};
    std::atomic<bool> cancelled{false};
    ExportOutcome outcome;
    QThread *worker = QThread::create([&] {
        // Returning false from this callback is how Cancel reaches runExport. outcome is written
        // only by the worker and read only after wait().
        outcome = runExport(request, [&](qint64 rows, qint64 all) {
            done = rows;
            total = all;
            return !cancelled;
        });
    });

    QProgressDialog dialog(QStringLiteral("Exporting %1...").arg(QFileInfo(request.target).fileName()),
                           QStringLiteral("Cancel"), 0, 1000, m_window);
    dialog.setObjectName(QStringLiteral("dlgExportProgress"));
    dialog.setWindowModality(Qt::WindowModal);
    // With a 500 ms minimum, a short export finishes without the dialog ever appearing. Auto close
    // and auto reset are off, so reaching 1000 neither hides nor rewinds the dialog while the
    // worker is still finishing.
    dialog.setMinimumDuration(500);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QTimer poll;
    poll.setInterval(100);
    connect(&poll, &QTimer::timeout, &dialog, [&] {
        // Progress is scaled to 0–1000: 3 of 7 rows gives 3 * 1000 / 7 = 428, and the clamp holds
        // a count above the total at 1000. A total of 0 or -1 sets the maximum to 0, which shows a
        // busy indicator.
        const qint64 all = total;
        if (all > 0)
            dialog.setValue(int(qMin<qint64>(done * 1000 / all, 1000)));
        else
            dialog.setMaximum(0);
        // Cancel is only recorded here; the worker sees it at its next callback, so the dialog
        // stays up until the thread ends.
        if (dialog.wasCanceled())
            cancelled = true;
    });
    QEventLoop loop;
    // The connection is made before start() so the finish is never missed. The isFinished check
    // covers a worker that ended before exec() began, which would otherwise leave the loop
    // waiting.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    poll.start();
    if (!worker->isFinished())
        loop.exec();
    // wait() ensures the thread has returned before outcome is read and before the locals it
    // captured by reference go out of scope.
    worker->wait();
    delete worker;
    return outcome;
}

// ---- what a window shows ----------------------------------------------------

ExportRequest gridExport(const DbGrid *grid)
{
    // Without an open query there are no columns and no rows, and the request still carries an
    // empty source.
    const Query *query = grid->query();
    const QueryModel *model = grid->queryModel();
    QVector<ExportColumn> columns;
    QVector<int> fields;
    if (query && query->isOpen()) {
        const QList<GridColumn> gridColumns = model->columns();
        const QHeaderView *header = grid->horizontalHeader();
        // Columns are walked in visual order through logicalIndex, so a dragged column is exported
        // where it shows. Hidden columns and fields the query lacks are skipped.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (grid->isColumnHidden(logical))
                continue;
            // Without grid column definitions, the logical index is taken as the query's field
            // position.
            const QString field = gridColumns.isEmpty() ? query->fieldNames().value(logical) : gridColumns.at(logical).field;
            const int index = query->fieldIndex(field);
            if (index < 0)
                continue;
            ExportColumn column = exportColumnFor(model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(),
                                                  query->fieldType(field));
            // A ",0" display format forces a grouped whole number, whatever the field type gave.
            if (!gridColumns.isEmpty() && gridColumns.at(logical).format == QLatin1String(",0")) {
                column.kind = ExportKind::Number;
                column.grouped = true;
                column.decimals = 0;
            }
            columns << column;
            fields << index;
        }
    }
    // rows and fields are copied into the lambda, so the source reads a fixed snapshot. Export
    // column c is field fields[c] of each row, and value() gives an empty QVariant past a row's
    // end.
    const QVector<QVector<QVariant>> rows = query && query->isOpen() ? query->rows() : QVector<QVector<QVariant>>();
    ExportRequest request;
    request.source = std::make_shared<SnapshotSource>(columns, rows.size(), [rows, fields](int row, int column) {
        return rows.at(row).value(fields.at(column));
    });
    return request;
}

// Falls back to main unless the focus widget is itself a visible DbGrid.
const DbGrid *focusedGrid(const QWidget *window, const DbGrid *main)
{
    const auto *focused = qobject_cast<const DbGrid *>(window->focusWidget());
    return focused && focused->isVisible() ? focused : main;
}

namespace {

// One column of the report's table: its title, its dataset column, and the kind that decides its
// spreadsheet format.
struct ReportColumn {
    QString title;
    int column = -1; // -1: the row's number
    ReportData::Kind kind = ReportData::Kind::Integer;
};

// Removes every tag and decodes only &amp; and &nbsp; before collapsing whitespace;
// "<b>Total&nbsp;&amp; Tax</b>" gives "Total & Tax".
QString plainText(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QLatin1String("&amp;"), QLatin1String("&"));
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    return html.simplified();
}

// Returns capture group 1 of each match. The options let . cross line breaks and ignore case, so
// tables spread over several lines still match.
QStringList matches(const QString &pattern, const QString &text)
{
    QStringList found;
    QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// A cell names its field as the template does: `tanggal_date` is tanggal
// shown as a date, `no` the row's number.
bool resolveCell(const QString &cell, const ReportData &data, ReportColumn &column)
{
    // Only the first {{ tag }} of a cell counts. A cell without one fails, which sends the whole
    // table to the fallback.
    const QStringList tags = matches(QStringLiteral("\\{\\{\\s*([A-Za-z0-9_]+)\\s*\\}\\}"), cell);
    if (tags.isEmpty())
        return false;
    const QString tag = tags.first();
    // "no" is the row number only when the dataset has no column of that name. In that case column
    // stays -1 and the kind stays Integer.
    if (tag.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 && data.columnIndex(tag) < 0)
        return true;
    column.column = data.columnIndex(tag);
    if (column.column < 0) {
        // A suffix names how a field is shown. "tanggal_date" fails the direct lookup, splits into
        // "tanggal" and "date", takes tanggal's index and is exported as a Date. The suffixes
        // time, rp and raw keep the field's own kind.
        static const QRegularExpression shownAs(QStringLiteral("^(.+)_(date|time|rp|raw)$"));
        const auto m = shownAs.match(tag);
        if (!m.hasMatch() || (column.column = data.columnIndex(m.captured(1))) < 0)
            return false;
        column.kind = data.columnKind(column.column);
        if (m.captured(2) == QLatin1String("date"))
            column.kind = ReportData::Kind::Date;
        return true;
    }
    column.kind = data.columnKind(column.column);
    return true;
}

// The columns the template's table shows (its <th> titles over the cells of
// its rows); every column of the dataset when the template says otherwise.
QVector<ReportColumn> reportColumns(const ReportJob &job)
{
    const ReportData &data = job.data;
    QVector<ReportColumn> columns;
    // The head is the first <thead>, and the row template is the first <tr> after {{#rows}}. Both
    // patterns are lazy, so each stops at its first closing tag.
    const QStringList head = matches(QStringLiteral("<thead>(.*?)</thead>"), job.templateText);
    const QStringList body = matches(QStringLiteral("\\{\\{#rows\\}\\}.*?<tr[^>]*>(.*?)</tr>"), job.templateText);
    if (!head.isEmpty() && !body.isEmpty()) {
        const QStringList titles = matches(QStringLiteral("<th[^>]*>(.*?)</th>"), head.first());
        const QStringList cells = matches(QStringLiteral("<td[^>]*>(.*?)</td>"), body.first());
        // The template's table is used only when it has titles, one for each cell, and every cell
        // resolves.
        bool complete = !titles.isEmpty() && titles.size() == cells.size();
        for (int i = 0; complete && i < cells.size(); ++i) {
            ReportColumn column;
            column.title = plainText(titles.at(i));
            complete = resolveCell(cells.at(i), data, column);
            columns << column;
        }
        if (complete)
            return columns;
    }
    columns.clear();
    for (int c = 0; c < data.columnCount(); ++c)
        columns << ReportColumn{data.columns().at(c), c, data.columnKind(c)};
    return columns;
}

// Integers become grouped numbers and decimals grouped numbers with 2 places. Dates and times keep
// their own kinds, and text keeps the default ExportColumn.
ExportColumn exportColumnOf(const ReportColumn &column)
{
    ExportColumn c;
    c.title = column.title;
    switch (column.kind) {
    case ReportData::Kind::Integer: c.kind = ExportKind::Number; c.grouped = true; break;
    case ReportData::Kind::Decimal: c.kind = ExportKind::Number; c.grouped = true; c.decimals = 2; break;
    case ReportData::Kind::Date: c.kind = ExportKind::Date; break;
    case ReportData::Kind::DateTime: c.kind = ExportKind::DateTime; break;
    case ReportData::Kind::Time: c.kind = ExportKind::Time; break;
    case ReportData::Kind::Text: break;
    }
    return c;
}

ExportHeading reportHeading(const ReportJob &job)
{
    ExportHeading heading;
    const QStringList titles = matches(QStringLiteral("<span class=\"title\">(.*?)</span>"), job.templateText);
    // The first title span of the template, else its name. Then comes a line for each of
    // tanggal_awal (paired with tanggal_akhir), tanggal and karyawan that the parameters contain.
    heading.lines << (titles.isEmpty() ? job.templateName : plainText(titles.first()));
    const QVariantMap params = job.data.params();
    const auto date = [&](const QString &name) { return ReportData::display(params.value(name), ReportData::Kind::Date); };
    if (params.contains(QStringLiteral("tanggal_awal")))
        heading.lines << QStringLiteral("Periode %1 s/d %2").arg(date(QStringLiteral("tanggal_awal")), date(QStringLiteral("tanggal_akhir")));
    if (params.contains(QStringLiteral("tanggal")))
        heading.lines << QStringLiteral("Tanggal %1").arg(date(QStringLiteral("tanggal")));
    if (params.contains(QStringLiteral("karyawan")))
        heading.lines << QStringLiteral("Karyawan: %1").arg(params.value(QStringLiteral("karyawan")).toString());
    return heading;
}

} // namespace

ExportRequest reportExport(const ReportJob &job)
{
    const QVector<ReportColumn> shown = reportColumns(job);
    QVector<ExportColumn> columns;
    for (const ReportColumn &c : shown)
        columns << exportColumnOf(c);
    ExportRequest request;
    request.heading = reportHeading(job);
    // The dataset is copied so the source outlives the job. A column of index -1 yields the
    // 1-based row number, so row 0 reads 1.
    const ReportData data = job.data;
    request.source = std::make_shared<SnapshotSource>(columns, data.rowCount(), [data, shown](int row, int column) {
        const int source = shown.at(column).column;
        return source < 0 ? QVariant(row + 1) : data.value(row, source);
    });
    return request;
}

} // namespace Kandira

/*
 * Shows laid-out reports and lets the user work with them. ReportViewer keeps one ReportLayout per
 * job. It lays out the first page at once and the rest in short slices on an idle timer, and it
 * draws the current page as an image at the chosen zoom. Anything that needs every page (Last
 * page, printing) first finishes the layout under a cancellable progress dialog.
 * ReportPreviewWindow puts print, PDF and export buttons over a viewer. ReportWorkbenchWindow
 * pairs a template editor and the dataset's first-row fields with a viewer that is re-fed the
 * edited template after typing pauses, and asks about unsaved edits when it closes.
 */
#include "ReportViewer.h"

#include "ProgramIcons.h"
#include "ExportAction.h"

#include "AppPaths.h"
#include "ProgramModules.h"
#include "ReportContext.h"
#include "UserAction.h"
#include "UserPrompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kandira {

namespace {

// The tooltip is also the accessible name because the visible text is only a symbol such as "|<".
QToolButton *navButton(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}

// Runs `work` with a progress dialog that appears when it takes over a second.
bool withProgress(QWidget *parent, const QString &label, const std::function<bool(const ReportProgress &)> &work)
{
    // The dialog counts in thousandths of the work. It shows only after a second, and it neither
    // closes nor resets on reaching the maximum, so it stays usable until `work` returns.
    QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 1000, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(1000);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // Scales done/total to 0..1000 in 64 bits so large counts cannot overflow; for example 250 of
    // 1000 rows gives 250, and a total of 0 gives 0. processEvents keeps Cancel clickable, and
    // returning false tells `work` to stop.
    const bool ok = work([&](int done, int total) {
        dialog.setValue(total > 0 ? int(qint64(done) * 1000 / total) : 0);
        QApplication::processEvents();
        return !dialog.wasCanceled();
    });
    return ok;
}

} // namespace

// ---------------------------------------------------------------------------
// ReportViewer

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportViewer"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto bar = new QHBoxLayout;
    m_first = navButton(this, QStringLiteral("btnFirst"), QStringLiteral("|<"), QStringLiteral("First page"));
    m_prev = navButton(this, QStringLiteral("btnPrev"), QStringLiteral("<"), QStringLiteral("Previous page"));
    m_next = navButton(this, QStringLiteral("btnNext"), QStringLiteral(">"), QStringLiteral("Next page"));
    m_last = navButton(this, QStringLiteral("btnLast"), QStringLiteral(">|"), QStringLiteral("Last page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cbbZoom"));
    m_zoomBox->addItem(QStringLiteral("Page width"), 0.0);
    for (int z : {50, 75, 100, 125, 150, 200, 300})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    auto zoomLabel = new QLabel(QStringLiteral("&Zoom"), this);
    zoomLabel->setBuddy(m_zoomBox);
    bar->addWidget(m_first);
    bar->addWidget(m_prev);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(zoomLabel);
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbLayout"));
    m_progress->setRange(0, 1000);
    m_progress->setFormat(QStringLiteral("Laying out pages... %p%"));
    m_cancel = new QPushButton(ProgramIcon(QStringLiteral("dialog-cancel"), this), QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancelLayout"));
    bar->addWidget(m_progress);
    bar->addWidget(m_cancel);
    column->addLayout(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("imgPage"));
    m_scroll->setWidget(m_image);
    column->addWidget(m_scroll, 1);

    // Previous and Next may ask for pages out of range; showPage clamps them.
    connect(m_first, &QToolButton::clicked, this, guarded([this] { showPage(0); }));
    connect(m_prev, &QToolButton::clicked, this, guarded([this] { showPage(m_page - 1); }));
    connect(m_next, &QToolButton::clicked, this, guarded([this] { showPage(m_page + 1); }));
    // The last page is only known once every page is laid out. If the user cancels that, the
    // viewer stays where it is.
    connect(m_last, &QToolButton::clicked, this, guarded([this] {
        if (m_layout && finishLayout())
            showPage(m_layout->pageCount() - 1);
    }));
    // The "Page width" entry carries zoom 0.0, which refreshImage takes as "fit the viewport
    // width".
    connect(m_zoomBox, &QComboBox::activated, this, guarded([this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); }));
    // Stops the background layout only; the pages already laid out stay, and the label keeps its
    // "+" because the layout is not complete.
    connect(m_cancel, &QPushButton::clicked, this, guarded([this] {
        m_background.stop();
        updateControls();
    }));
    // With a zero interval, layoutSome runs whenever the event loop is idle, so the window stays
    // responsive while pages are laid out.
    m_background.setInterval(0);
    connect(&m_background, &QTimer::timeout, this, &ReportViewer::layoutSome);
    setFocusPolicy(Qt::StrongFocus);
    updateControls();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setJob(const ReportJob &job)
{
    // Stopped before m_layout is replaced, because the timer's slot works on m_layout.
    m_background.stop();
    m_layout = std::make_unique<ReportLayout>(job);
    // One page is laid out synchronously so there is something to show at once.
    m_layout->layoutNextPage();
    // The current page survives a new job (the workbench re-feeds the same report) but is pulled
    // back to the last page that now exists.
    m_page = qMin(m_page, m_layout->pageCount() - 1);
    // Restarted per job so the progress bar's 300 ms delay counts from this job.
    m_started.start();
    if (!m_layout->isComplete())
        m_background.start();
    refreshImage();
    updateControls();
}

void ReportViewer::layoutSome()
{
    if (!m_layout || m_layout->isComplete()) {
        m_background.stop();
        updateControls();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    // Lays out pages until 40 ms have passed or none remain; a page begun before the deadline
    // still completes, so a slice can run a little longer.
    while (slice.elapsed() < 40 && m_layout->layoutNextPage()) {
    }
    if (m_layout->isComplete())
        m_background.stop();
    updateControls();
    emit pagesChanged();
}

// True once all pages are laid out. False when there is no layout, or when layoutAll reports it
// did not finish (for example after Cancel in the dialog).
bool ReportViewer::finishLayout()
{
    if (!m_layout)
        return false;
    if (m_layout->isComplete())
        return true;
    m_background.stop();
    const bool done = withProgress(this, QStringLiteral("Laying out pages..."),
                                   [this](const ReportProgress &progress) { return m_layout->layoutAll(progress); });
    updateControls();
    emit pagesChanged();
    return done;
}

void ReportViewer::showPage(int page)
{
    if (!m_layout)
        return;
    // Pages are laid out on demand up to the one asked for, so Next works past the background
    // layout. The result is then clamped: page -1 becomes 0, and a page past the end becomes the
    // last.
    while (page >= m_layout->pageCount() && m_layout->layoutNextPage()) {
    }
    page = qBound(0, page, m_layout->pageCount() - 1);
    m_page = page;
    refreshImage();
    updateControls();
    // Each newly shown page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportViewer::setZoom(double zoom)
{
    m_zoom = zoom;
    // A zoom that is not in the list leaves the box's selection as it was.
    const int index = m_zoomBox->findData(zoom);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    refreshImage();
}

void ReportViewer::refreshImage()
{
    if (!m_layout || m_layout->pageCount() == 0) {
        m_image->clear();
        return;
    }
    const QSizeF mm = m_layout->pageSizeMm(m_page);
    double zoom = m_zoom;
    // Fit to width: the viewport less a 24 px margin (at least 100 px) over the page width in
    // 96-dpi pixels. For example, a 210 mm page is 8.27 in, about 794 px, and an 818 px viewport
    // gives 794 px available, so zoom is about 1.0.
    if (zoom <= 0) {
        const double available = qMax(100, m_scroll->viewport()->width() - 24);
        zoom = available / (mm.width() / 25.4 * 96.0);
    }
    // The page is rendered at the screen's device pixel ratio so it stays sharp on scaled screens,
    // and the label is sized in logical pixels.
    const double ratio = devicePixelRatioF();
    QImage image = m_layout->pageImage(m_page, 96.0 * zoom * ratio);
    image.setDevicePixelRatio(ratio);
    m_image->setPixmap(QPixmap::fromImage(image));
    m_image->resize(image.size() / ratio);
}

void ReportViewer::updateControls()
{
    const int pages = m_layout ? m_layout->pageCount() : 0;
    const bool complete = m_layout && m_layout->isComplete();
    // The "+" shows that the page count may still grow, as in "Page 1 of 3+".
    const QString more = complete ? QString() : QStringLiteral("+");
    m_pageLabel->setText(pages == 0 ? QString()
                                    : QStringLiteral("Page %1 of %2%3")
                                          .arg(QString::number(m_page + 1), QString::number(pages), more));
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    // Next and Last stay enabled on the last known page while the layout is incomplete, since more
    // pages may follow.
    m_next->setEnabled(m_page + 1 < pages || !complete);
    m_last->setEnabled(m_page + 1 < pages || !complete);
    const bool working = m_background.isActive();
    // Short reports finish before anyone could read a progress bar.
    const bool show = working && m_started.isValid() && m_started.elapsed() > 300;
    m_progress->setVisible(show);
    m_cancel->setVisible(show);
    // The bar shows laid-out rows in thousandths, using the same 64-bit scaling as withProgress.
    if (m_layout && m_layout->rowCount() > 0)
        m_progress->setValue(int(qint64(m_layout->rowsLaidOut()) * 1000 / m_layout->rowCount()));
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the fit-to-width zoom depends on the viewer's width.
    if (m_zoom <= 0)
        refreshImage();
}

void ReportViewer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // PageUp/PageDown and Ctrl+Home go through showPage, which clamps.
    case Qt::Key_PageDown: showPage(m_page + 1); return;
    case Qt::Key_PageUp: showPage(m_page - 1); return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) { showPage(0); return; }
        break;
    case Qt::Key_End:
        // Ctrl+End clicks Last so it finishes the layout the same way; click() does nothing while
        // the button is disabled.
        if (event->modifiers() & Qt::ControlModifier) { m_last->click(); return; }
        break;
    default: break;
    }
    // Every other key, and Home/End without Ctrl, goes to the base class.
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// ReportPreviewWindow

ReportPreviewWindow::ReportPreviewWindow(const ReportJob &job, QWidget *parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), m_job(job)
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(QStringLiteral("Preview - %1").arg(job.templateName));
    auto column = new QVBoxLayout(this);
    auto buttons = new QHBoxLayout;
    auto print = new QPushButton(ProgramIcon(QStringLiteral("document-print"), this), QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    auto pdf = new QPushButton(ProgramIcon(QStringLiteral("application-pdf"), this), QStringLiteral("&Export PDF"), this);
    pdf->setObjectName(QStringLiteral("btnExportPdf"));
    auto close = new QPushButton(ProgramIcon(QStringLiteral("window-close"), this), QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    // The export is built from m_job when the user picks it, not when the window opens.
    m_export = new ExportAction(this, [this] { return reportExport(m_job); });
    buttons->addWidget(m_export->makeButton(this));
    buttons->addStretch();
    buttons->addWidget(close);
    column->addLayout(buttons);
    m_viewer = new ReportViewer(this);
    column->addWidget(m_viewer, 1);
    connect(print, &QPushButton::clicked, this, &ReportPreviewWindow::printReport);
    connect(pdf, &QPushButton::clicked, this, &ReportPreviewWindow::exportPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 760);
    // Set after the viewer exists; the focus goes to the viewer so the page keys work at once.
    m_viewer->setJob(job);
    m_viewer->setFocus();
}

void ReportPreviewWindow::exportPdf()
{
    // The suggested file is the template's name with ".pdf" in the user's home folder.
    const QString suggested = QDir::home().filePath(m_job.templateName + QStringLiteral(".pdf"));
    QString path = prompt().chooseSaveFile(QStringLiteral("Export PDF"), QStringLiteral("PDF (*.pdf)"), suggested);
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets ".pdf".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QString error;
    ReportLayout *layout = m_viewer->layout();
    const bool written = withProgress(this, QStringLiteral("Exporting PDF..."),
                                      [&](const ReportProgress &progress) { return layout->exportPdf(path, &error, progress); });
    // The warning appears only when exportPdf supplied error text; a false result without text
    // shows nothing.
    if (!written && !error.isEmpty())
        prompt().message(MsgIcon::Warning, QStringLiteral("The PDF could not be written:\n%1\n%2").arg(QDir::toNativeSeparators(path), error),
                         MsgButtons::Ok);
}

void ReportPreviewWindow::printReport()
{
    // Printing needs the full page count for the dialog's range, so the layout is finished first;
    // Cancel there abandons the print.
    if (!m_viewer->finishLayout())
        return;
    using PrintPages = bool (*)(QWidget *, const QString &, const QSizeF &, int,
                                const std::function<void(QPagedPaintDevice &, int, int)> &);
    QString error;
    // The print module is loaded the first time a report is printed; if it cannot be loaded, the
    // user sees the loader's error.
    const auto printPages = ProgramModules::resolve<PrintPages>("print", "kandira_print_pages", &error);
    if (!printPages) {
        prompt().message(MsgIcon::Warning, QStringLiteral("The report could not be printed:\n%1").arg(error), MsgButtons::Ok);
        return;
    }
    ReportLayout *layout = m_viewer->layout();
    // The printer's page size comes from the first page. The callback receives the chosen range (0
    // and 0 for all pages) and prints it under its own progress dialog.
    printPages(this, m_job.templateName, layout->pageSizeMm(0), layout->pageCount(),
               [&](QPagedPaintDevice &printer, int from, int to) {
                   withProgress(this, QStringLiteral("Printing..."),
                                [&](const ReportProgress &progress) { return layout->print(printer, progress, from, to); });
               });
}

// ---------------------------------------------------------------------------
// ReportWorkbenchWindow

ReportWorkbenchWindow::ReportWorkbenchWindow(const ReportJob &job, QWidget *parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), m_job(job)
{
    setObjectName(QStringLiteral("frmReportWorkbench"));
    setWindowTitle(QStringLiteral("Report Designer - %1").arg(job.templateName));
    auto column = new QVBoxLayout(this);
    auto split = new QSplitter(Qt::Horizontal, this);

    auto left = new QWidget(split);
    auto leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    m_editorLabel = new QLabel(left);
    // Uses m_job's path; save() calls it again once the path changes.
    showTemplatePath();
    m_editor = new QPlainTextEdit(left);
    m_editor->setObjectName(QStringLiteral("edtTemplate"));
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setPlainText(job.templateText);
    m_editorLabel->setBuddy(m_editor);
    // The table lists each field with the value it has in the first row, as a guide for writing
    // the template.
    auto fieldsLabel = new QLabel(QStringLiteral("&Fields of \"%1\" (first row)").arg(job.datasetName), left);
    m_fields = new QTableWidget(left);
    m_fields->setObjectName(QStringLiteral("tblFields"));
    m_fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fieldsLabel->setBuddy(m_fields);
    leftColumn->addWidget(m_editorLabel);
    leftColumn->addWidget(m_editor, 3);
    leftColumn->addWidget(fieldsLabel);
    leftColumn->addWidget(m_fields, 1);

    m_viewer = new ReportViewer(split);
    split->addWidget(left);
    split->addWidget(m_viewer);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    column->addWidget(split, 1);

    auto buttons = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    auto saveButton = new QPushButton(ProgramIcon(QStringLiteral("document-save"), this), QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("btnSave"));
    auto close = new QPushButton(ProgramIcon(QStringLiteral("window-close"), this), QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(m_status, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    column->addLayout(buttons);

    connect(saveButton, &QPushButton::clicked, this, &ReportWorkbenchWindow::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_typing.setSingleShot(true);
    m_typing.setInterval(400);
    connect(&m_typing, &QTimer::timeout, this, &ReportWorkbenchWindow::refreshPreview);
    // Each edit restarts the 400 ms single-shot timer, so the preview is rebuilt once typing
    // pauses, not on every keystroke.
    connect(m_editor, &QPlainTextEdit::textChanged, &m_typing, qOverload<>(&QTimer::start));
    resize(1200, 800);
    fillFields();
    refreshPreview();
    // The text loaded at start must not count as an unsaved change when the window closes.
    m_editor->document()->setModified(false);
}

void ReportWorkbenchWindow::showTemplatePath()
{
    m_editorLabel->setText(QStringLiteral("&Template (%1)").arg(QDir::toNativeSeparators(m_job.templatePath)));
}

void ReportWorkbenchWindow::fillFields()
{
    const ReportData &data = m_job.data;
    m_fields->setColumnCount(2);
    m_fields->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
    m_fields->setRowCount(data.columnCount());
    for (int c = 0; c < data.columnCount(); ++c) {
        // Field names are shown in lower case.
        m_fields->setItem(c, 0, new QTableWidgetItem(data.columns().at(c).toLower()));
        // The values are formatted for display according to each column's kind.
        m_fields->setItem(c, 1, new QTableWidgetItem(ReportData::display(data.value(0, c), data.columnKind(c))));
    }
    m_fields->horizontalHeader()->setStretchLastSection(true);
}

void ReportWorkbenchWindow::refreshPreview()
{
    m_job.templateText = m_editor->toPlainText();
    // Clearing defaultLayout makes the job lay out the edited text.
    m_job.defaultLayout = false;
    m_viewer->setJob(m_job);
    // Fields the template names that the dataset lacks are listed in the status line.
    const QStringList unknown = m_job.unknownFields();
    m_status->setText(unknown.isEmpty() ? QString()
                                        : QStringLiteral("Not in the dataset: %1").arg(unknown.join(QStringLiteral(", "))));
}

bool ReportWorkbenchWindow::isModified() const { return m_editor->document()->isModified(); }

bool ReportWorkbenchWindow::save()
{
    // The target comes from AppPaths::templateSaveFile and may differ from the path the template
    // was read from; its folder is created when missing.
    const QString target = AppPaths::templateSaveFile(m_job.templatePath);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the previous file as it was.
    QSaveFile file(target);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        file.write(m_editor->toPlainText().toUtf8());
        ok = file.commit();
    }
    if (!ok) {
        prompt().message(MsgIcon::Warning,
                         QStringLiteral("The template could not be saved:\n%1\n%2")
                             .arg(QDir::toNativeSeparators(target), file.errorString()),
                         MsgButtons::Ok);
        return false;
    }
    // From now on this window edits the copy it wrote.
    m_job.templatePath = target;
    showTemplatePath();
    m_editor->document()->setModified(false);
    m_status->setText(QStringLiteral("Saved in %1.").arg(QDir::toNativeSeparators(target)));
    return true;
}

void ReportWorkbenchWindow::done(int result)
{
    // Every way of closing the dialog passes through done(). A "Yes" whose save fails keeps the
    // window open; "No" closes it and drops the edits.
    if (isModified()) {
        const MsgAnswer a = prompt().message(MsgIcon::Question, QStringLiteral("Save the changes to the template?"),
                                             MsgButtons::YesNo);
        if (a == MsgAnswer::Yes && !save())
            return;
    }
    QDialog::done(result);
}

} // namespace Kandira

#pragma once
// The report windows: the print preview (pages, zoom, Print, Export PDF) and
// the template workbench (the template text beside a live preview over the
// real dataset). Both show pages through ReportViewer, which lays out a long
// report in the background, page after page, with a progress bar and Cancel,
// so the first page shows at once and the window never freezes.

#include "ReportLayout.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QToolButton;

namespace Kandira {

class ExportAction;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    void setJob(const ReportJob &job);
    ReportLayout *layout() const { return m_layout.get(); }
    int currentPage() const { return m_page; }
    void showPage(int page);
    // 0 = page width.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Lays out what is left with a progress dialog (Cancel allowed); false when cancelled.
    bool finishLayout();

signals:
    void pagesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutSome();
    void refreshImage();
    void updateControls();

    std::unique_ptr<ReportLayout> m_layout;
    int m_page = 0;
    double m_zoom = 0;
    QTimer m_background;
    QElapsedTimer m_started;
    QToolButton *m_first, *m_prev, *m_next, *m_last;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QScrollArea *m_scroll;
    QLabel *m_image;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
};

class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(const ReportJob &job, QWidget *parent = nullptr);
    ReportViewer *viewer() const { return m_viewer; }
    // The report's rows to a spreadsheet.
    ExportAction *exportAction() const { return m_export; }

    // Export PDF: asks for the file through the user seam and writes it.
    void exportPdf();
    void printReport();

private:
    ReportJob m_job;
    ReportViewer *m_viewer;
    ExportAction *m_export;
};

class ReportWorkbenchWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportWorkbenchWindow(const ReportJob &job, QWidget *parent = nullptr);
    ReportViewer *viewer() const { return m_viewer; }
    QPlainTextEdit *editor() const { return m_editor; }

    // Writes the template where it was loaded from, or into the user's
    // folder when that was an installed copy (AppPaths::templateSaveFile),
    // through a temporary file renamed into place; the status line says
    // where. A folder that cannot be written is reported.
    bool save();
    bool isModified() const;

protected:
    void done(int result) override;

private:
    void refreshPreview();
    void fillFields();
    void showTemplatePath();

    ReportJob m_job;
    QLabel *m_editorLabel;
    QPlainTextEdit *m_editor;
    ReportViewer *m_viewer;
    QTableWidget *m_fields;
    QLabel *m_status;
    QTimer m_typing;
};

} // namespace Kandira

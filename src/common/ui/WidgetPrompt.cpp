/*
 * Implements the prompt seam with Qt widgets: message boxes and file dialogs open modally over the
 * active window, and report jobs open in the preview or the template workbench.
 */
#include "WidgetPrompt.h"

#include "ReportViewer.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace Kandira {

MsgAnswer WidgetPrompt::message(MsgIcon icon, const QString &text, MsgButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    // Any result other than Ok, Yes or No, for example Cancel, counts as No in a YesNo box and as
    // Cancel otherwise.
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    }
}

QString WidgetPrompt::chooseOpenFile(const QString &caption, const QString &filter, const QString &startDir)
{
    // When the user cancels, the result is an empty string; the same holds for chooseSaveFile.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, startDir, filter);
}

QString WidgetPrompt::chooseSaveFile(const QString &caption, const QString &filter, const QString &suggested)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter);
}

void WidgetPrompt::showReport(const ReportJob &job)
{
    // Design mode opens the template workbench and every other mode opens the print preview. Each
    // window runs modally and is destroyed when exec returns.
    if (job.mode == ReportMode::Design) {
        ReportWorkbenchWindow window(job);
        window.exec();
    } else {
        ReportPreviewWindow window(job);
        window.exec();
    }
}

} // namespace Kandira

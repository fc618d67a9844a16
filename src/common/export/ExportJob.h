#pragma once
// One export from a source to a spreadsheet file. The file is written under
// a temporary name beside the target and renamed over it only when complete,
// so a failed or cancelled export leaves an older file as it was.

#include "TableWriter.h"

namespace Kandira {

struct ExportRequest {
    QString target;
    ExportFormat format = ExportFormat::Xlsx;
    ExportHeading heading;
    std::shared_ptr<ExportSource> source;
    CsvOptions csv;
    int rowsPerSheet = 1048576;
};

enum class ExportResult { Written, Cancelled, Failed };

struct ExportOutcome {
    ExportResult result = ExportResult::Failed;
    qint64 rows = 0;
    QString error; // why it failed
};

// Rows done so far and the total (-1 when unknown); false cancels.
using ExportProgress = std::function<bool(qint64 done, qint64 total)>;

// The format a file name asks for: ".csv" gives CSV, anything else a workbook.
ExportFormat exportFormatOf(const QString &path);

// Runs in the calling thread (the windows call it from a worker thread).
ExportOutcome runExport(const ExportRequest &request, const ExportProgress &progress = {});

// setting.ini holds the CSV separator and decimal mark ([export] csvseparator
// and csvdecimal; "tab" for a tab). The program names its settings file once.
void setExportSettingsFile(const QString &path);
CsvOptions exportCsvOptions();

} // namespace Kandira

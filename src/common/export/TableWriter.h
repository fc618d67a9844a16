#pragma once
// The spreadsheet formats an export writes. A writer gets the heading and
// the columns once, then the rows in order; any failure throws
// std::runtime_error with the reason the user reads.

#include "ExportTable.h"

#include <QDateTime>

#include <memory>

namespace Kandira {

enum class ExportFormat { Xlsx, Csv };

// How a CSV file is read back by a spreadsheet set to the shop's language.
struct CsvOptions {
    QChar separator = QLatin1Char(';');
    QChar decimalMark = QLatin1Char(',');
};

class TableWriter {
public:
    virtual ~TableWriter() = default;
    virtual void begin(const ExportHeading &heading, const QVector<ExportColumn> &columns) = 0;
    virtual void writeRow(const QVector<QVariant> &row) = 0;
    virtual void finish() = 0;
};

// The file is written at `path` (the caller renames it into place). The
// workbook writer comes from its module: when that cannot be loaded,
// makeXlsxWriter throws std::runtime_error saying why.
std::unique_ptr<TableWriter> makeXlsxWriter(const QString &path, int rowsPerSheet = 1048576);
std::unique_ptr<TableWriter> makeCsvWriter(const QString &path, const CsvOptions &options);

// A text a spreadsheet would take for a formula (= + - @, or a tab or carriage
// return in front of one) is written with an apostrophe in front.
QString formulaSafe(const QString &text);

} // namespace Kandira

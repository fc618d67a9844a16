/*
 * Runs an export. The writer for the chosen format fills a temporary file beside the target while
 * the source is read row by row, and that file is renamed over the target only after finish()
 * succeeds. The XLSX writer comes from a separately loaded module resolved at run time. CSV
 * options come from a settings file named once through setExportSettingsFile and are read again on
 * each call.
 */
#include "ExportJob.h"

#include "IniFile.h"
#include "ProgramModules.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace Kandira {

ExportFormat exportFormatOf(const QString &path)
{
    // Only the suffix decides, ignoring case: "Sales.CSV" is CSV, while "sales.txt" or a name
    // without a suffix becomes a workbook.
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ? ExportFormat::Csv
                                                                                             : ExportFormat::Xlsx;
}

std::unique_ptr<TableWriter> makeXlsxWriter(const QString &path, int rowsPerSheet)
{
    using NewWriter = TableWriter *(*)(const QString &, int);
    QString error;
    // A missing module or symbol throws, which runExport reports as a failed export; the
    // unique_ptr takes ownership of the returned writer.
    const auto newWriter = ProgramModules::resolve<NewWriter>("xlsx", "kandira_new_xlsx_writer", &error);
    if (!newWriter)
        throw std::runtime_error(QStringLiteral("Penulis XLSX tidak dapat dipakai: %1").arg(error).toLocal8Bit().toStdString());
    return std::unique_ptr<TableWriter>(newWriter(path, rowsPerSheet));
}

namespace {

// Progress is reported every so many rows: often enough for a smooth bar
// and a prompt Cancel, rarely enough to cost nothing.
constexpr qint64 ProgressStep = 512;

std::unique_ptr<TableWriter> writerFor(const ExportRequest &request, const QString &path)
{
    if (request.format == ExportFormat::Csv)
        return makeCsvWriter(path, request.csv);
    return makeXlsxWriter(path, request.rowsPerSheet);
}

// Keeps the permissions of the file it replaces; a new one is readable by all.
void takePermissions(const QString &written, const QString &target)
{
    // A new file gets read and write for the owner and read-only for group and others.
    const QFileDevice::Permissions kept = QFileInfo::exists(target)
                                              ? QFile::permissions(target)
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(written, kept);
}

ExportOutcome failed(const QString &reason)
{
    ExportOutcome outcome;
    outcome.error = reason;
    return outcome;
}

} // namespace

ExportOutcome runExport(const ExportRequest &request, const ExportProgress &progress)
{
    const QFileInfo target(request.target);
    // The temporary file sits in the target's own directory, so the rename stays on one file
    // system; Qt replaces the X's with a unique suffix.
    QTemporaryFile partial(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    if (!partial.open())
        return failed(partial.errorString());
    // Closed again so the writer can open the file by name; the temporary file is still removed on
    // every early return, whether the export failed or was cancelled.
    partial.close();

    ExportOutcome outcome;
    try {
        request.source->open();
        const qint64 total = request.source->rowCount();
        auto writer = writerFor(request, partial.fileName());
        writer->begin(request.heading, request.source->columns());
        QVector<QVariant> row;
        // Progress is reported once before any row and then every 512 rows; 1300 rows report 0,
        // 512 and 1024, then 1300 of 1300 after the rename.
        if (progress && !progress(0, total)) {
            outcome.result = ExportResult::Cancelled;
            return outcome;
        }
        while (request.source->next(row)) {
            writer->writeRow(row);
            if (++outcome.rows % ProgressStep == 0 && progress && !progress(outcome.rows, total)) {
                outcome.result = ExportResult::Cancelled;
                return outcome;
            }
        }
        writer->finish();
    } catch (const std::exception &e) {
        return failed(QString::fromLocal8Bit(e.what()));
    }
    takePermissions(partial.fileName(), target.absoluteFilePath());
    // Permissions are set before the rename, so the target never appears with the temporary file's
    // own permissions.
    if (std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    // The temporary name no longer exists after the rename, so this stops the destructor from
    // trying to remove it.
    partial.setAutoRemove(false);
    if (progress)
        progress(outcome.rows, outcome.rows);
    outcome.result = ExportResult::Written;
    return outcome;
}

namespace {
QMutex settingsLock;
QString settingsFile;

QChar storedChar(const IniFile &ini, const QString &key, QChar fallback, const QString &allowed)
{
    const QString value = ini.readString(QStringLiteral("export"), key);
    // "tab" in any case gives a tab where a tab is allowed; otherwise a single allowed character
    // is taken as it is, and anything else, such as "::", gives the fallback.
    if (value.compare(QLatin1String("tab"), Qt::CaseInsensitive) == 0 && allowed.contains(QLatin1Char('\t')))
        return QLatin1Char('\t');
    if (value.size() == 1 && allowed.contains(value.at(0)))
        return value.at(0);
    return fallback;
}
} // namespace

void setExportSettingsFile(const QString &path)
{
    QMutexLocker lock(&settingsLock);
    settingsFile = path;
}

CsvOptions exportCsvOptions()
{
    QString path;
    {
        QMutexLocker lock(&settingsLock);
        // Only the path is read under the lock; the settings file itself is read without holding
        // it.
        path = settingsFile;
    }
    CsvOptions options;
    if (path.isEmpty())
        return options;
    const IniFile ini(path);
    options.separator = storedChar(ini, QStringLiteral("csvseparator"), options.separator, QStringLiteral(";,\t|"));
    options.decimalMark = storedChar(ini, QStringLiteral("csvdecimal"), options.decimalMark, QStringLiteral(",."));
    return options;
}

} // namespace Kandira

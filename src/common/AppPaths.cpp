/*
 * Works out where settings, report templates and data live, from the executable's folder and Qt's
 * standard locations, each extended with a fixed kandira folder. Lookups walk their candidates in
 * order and return the first that exists. The save-location functions redirect writes to the
 * user's own folders when a file came from a machine-wide folder. An override of the program
 * folder replaces the executable's folder for every path derived from it.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// With a default level of warning, the info lines of logLocations() appear only when logging rules
// enable this category.
Q_LOGGING_CATEGORY(lcPaths, "kandira.paths", QtWarningMsg)

namespace Kandira::AppPaths {

namespace {

const QString kFolder = QStringLiteral("kandira");
const QString kSettings = QStringLiteral("setting.ini");
const QString kReport = QStringLiteral("report");

// A function-local static that exists before its first use; an empty string means no override.
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

// cleanPath removes doubled separators and trailing slashes, so folders built here compare equal
// in contains() and ==. For example, "/opt/app/" joined with "report" gives "/opt/app/report".
QString joined(const QString &folder, const QString &name) { return QDir::cleanPath(folder + QLatin1Char('/') + name); }

// Each folder of the kind with kandira/ appended; the user's comes first.
QStringList kandiraFolders(QStandardPaths::StandardLocation kind)
{
    QStringList out;
    for (const QString &base : QStandardPaths::standardLocations(kind))
        out << joined(base, kFolder);
    return out;
}

QString userFolder(QStandardPaths::StandardLocation kind)
{
    return joined(QStandardPaths::writableLocation(kind), kFolder);
}

// The machine's folders of the kind: every one but the user's.
QStringList sharedFolders(QStandardPaths::StandardLocation kind)
{
    QStringList out = kandiraFolders(kind);
    // The writable location is removed from the list. For example, [~/.config/kandira,
    // /etc/xdg/kandira] becomes [/etc/xdg/kandira].
    out.removeAll(userFolder(kind));
    return out;
}

QString folderOf(const QString &file) { return QDir::cleanPath(QFileInfo(file).absolutePath()); }

bool writableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString programReportFolder() { return joined(programFolder(), kReport); }

QStringList settingsCandidates()
{
    // The program's folder comes before the standard ones, so a portable copy's setting.ini wins
    // over any installed one.
    QStringList out{joined(programFolder(), kSettings)};
    for (const QString &folder : kandiraFolders(QStandardPaths::GenericConfigLocation))
        out << joined(folder, kSettings);
    return out;
}

} // namespace

QString programFolder()
{
    const QString &given = programFolderOverride();
    // An empty override falls back to the executable's folder.
    return QDir::cleanPath(given.isEmpty() ? QCoreApplication::applicationDirPath() : given);
}

void setProgramFolder(const QString &folder) { programFolderOverride() = folder; }

QString userSettingsFile() { return joined(userFolder(QStandardPaths::GenericConfigLocation), kSettings); }

QString settingsFile()
{
    for (const QString &candidate : settingsCandidates())
        if (QFileInfo::exists(candidate))
            return candidate;
    return userSettingsFile();
}

QString settingsSaveFile(const QString &readFrom)
{
    // The file's folder decides. For example, /etc/xdg/kandira/setting.ini saves to the user's
    // file, while a file beside the executable saves in place.
    return sharedFolders(QStandardPaths::GenericConfigLocation).contains(folderOf(readFrom)) ? userSettingsFile()
                                                                                            : readFrom;
}

QString userReportFolder() { return joined(userFolder(QStandardPaths::GenericDataLocation), kReport); }

QStringList reportFolders()
{
    QStringList out;
    for (const QString &folder : kandiraFolders(QStandardPaths::GenericDataLocation))
        out << joined(folder, kReport);
    out << programReportFolder();
    // When the program's report folder is also one of the data locations, it is kept once, at its
    // first position.
    out.removeDuplicates();
    return out;
}

QString reportTemplateFile(const QString &fileName)
{
    for (const QString &folder : reportFolders()) {
        const QString candidate = joined(folder, fileName);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // When no copy exists, the path beside the program goes through templateSaveFile, which moves
    // it to the user's folder if that program folder cannot be written.
    return templateSaveFile(joined(programReportFolder(), fileName));
}

QString templateSaveFile(const QString &loadedFrom)
{
    const QString folder = folderOf(loadedFrom);
    QStringList installed;
    for (const QString &shared : sharedFolders(QStandardPaths::GenericDataLocation))
        installed << joined(shared, kReport);
    // The packaged copies belong to the package manager, which replaces them
    // on the next update; even an administrator edits a copy of their own.
    const bool packaged = installed.contains(folder);
    // A report folder beside the program that does not exist counts as not writable, because
    // isDir() is false, so its templates go to the user's folder.
    const bool readOnlyBesideProgram = folder == programReportFolder() && !writableFolder(folder);
    return packaged || readOnlyBesideProgram ? joined(userReportFolder(), QFileInfo(loadedFrom).fileName())
                                             : loadedFrom;
}

QString dataFolder()
{
    const QString program = programFolder();
    // A setting.ini or a report folder beside the executable marks a portable copy. A portable
    // copy in a read-only folder still uses the user's data folder.
    const bool portable = QFileInfo::exists(joined(program, kSettings)) || QFileInfo(programReportFolder()).isDir();
    return portable && writableFolder(program) ? program : userFolder(QStandardPaths::GenericDataLocation);
}

void logLocations(const QString &settingsInUse)
{
    // Returning early skips the file checks when nothing would be logged.
    if (!lcPaths().isInfoEnabled())
        return;
    const bool there = QFileInfo::exists(settingsInUse);
    qCInfo(lcPaths).noquote() << "settings file:" << settingsInUse + (there ? QString() : QStringLiteral(" (not there yet)"));
    for (const QString &folder : reportFolders())
        qCInfo(lcPaths).noquote() << "report folder:" << folder;
    qCInfo(lcPaths).noquote() << "data folder:" << dataFolder();
}

} // namespace Kandira::AppPaths

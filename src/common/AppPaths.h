#pragma once
// Where the program finds setting.ini, its report templates and its
// pictures, and where it writes them and its backups.
//
// A portable copy (and the build tree) keeps everything beside the
// executable. An installed program reads the machine's copies
// (/etc/xdg/kandira, /usr/share/kandira) and writes into the user's own
// folders (~/.config/kandira, ~/.local/share/kandira), which the XDG_*
// variables may move. The folder names are fixed: the application's display
// name would give "~/.config/Aplikasi Kandira".

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// "kandira.paths": at start-up, the files and folders the program chose.
Q_DECLARE_LOGGING_CATEGORY(lcPaths)

namespace Kandira::AppPaths {

// The folder of the executable. Tests put another in its place; an empty
// folder gives the executable's back.
QString programFolder();
void setProgramFolder(const QString &folder);

// setting.ini beside the executable, then the user's, then the one shared by
// every user of the machine; the first that exists. When none does, the
// user's, which the database settings window then creates.
QString settingsFile();
QString userSettingsFile();
// Where settings read from `readFrom` are saved: that file, unless it is the
// machine's shared one, which the user's own copy then overrides.
QString settingsSaveFile(const QString &readFrom);

// The folders searched for a report template, in order: the user's copy,
// the installed ones, beside the executable.
QStringList reportFolders();
QString userReportFolder();
// The first of those folders holding `fileName`; when none does, where a
// new template of that name is saved.
QString reportTemplateFile(const QString &fileName);
// Where a template loaded from `loadedFrom` is saved: in place, unless it is
// an installed copy or one beside an executable whose folder can not be
// written; those are saved into the user's folder.
QString templateSaveFile(const QString &loadedFrom);

// The folder of images/ and backup/: beside the executable in a portable
// copy whose folder can be written, otherwise the user's data folder.
QString dataFolder();

// Writes the choices above to the "kandira.paths" category.
void logLocations(const QString &settingsInUse);

} // namespace Kandira::AppPaths

/*
 * Loads the program's optional modules from a folder beside the program's own and hands out the
 * functions they export. A module is opened once per path and kept in a process-wide table under a
 * mutex, so every later request for any of its functions reuses it.
 */
#include "ProgramModules.h"

#include "AppPaths.h"

#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>

namespace Kandira::ProgramModules {

namespace {

QLibrary *loaded(const QString &path, QString *error)
{
    static QMutex lock;
    static QHash<QString, QLibrary *> libraries; // never unloaded: their code may still be running
    const QMutexLocker locker(&lock);
    // A reference into the table, so the first lookup inserts a null entry and the new QLibrary is
    // stored in place.
    QLibrary *&library = libraries[path];
    if (!library)
        library = new QLibrary(path);
    // A module that failed to load keeps its entry, and the load is tried again on the next call.
    if (!library->isLoaded() && !library->load()) {
        *error = QStringLiteral("modul %1 tidak dapat dimuat (%2)").arg(QDir::toNativeSeparators(path), library->errorString());
        return nullptr;
    }
    return library;
}

} // namespace

QString folder()
{
    // cleanPath folds the "/../" away, so the path is the module folder beside the program folder.
    return QDir::cleanPath(AppPaths::programFolder() + QStringLiteral("/../" KANDIRA_MODULE_FOLDER));
}

void *function(const char *name, const char *symbol, QString *error)
{
    // A name `n` gives <folder>/libkandira_n.so.
    const QString path = folder() + QStringLiteral("/libkandira_%1.so").arg(QLatin1String(name));
    QLibrary *library = loaded(path, error);
    if (!library)
        return nullptr;
    void *found = reinterpret_cast<void *>(library->resolve(symbol));
    // The module stays loaded even when the function is missing.
    if (!found)
        *error = QStringLiteral("modul %1 tidak lengkap (%2)").arg(QDir::toNativeSeparators(path), library->errorString());
    return found;
}

} // namespace Kandira::ProgramModules

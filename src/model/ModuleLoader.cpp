/*
 * Builds paths to modules and helper programs relative to the running program's folder, and loads
 * a module's entry point on request. Resolving tries the module's paths in turn and remembers the
 * function it finds, so a repeated request does not touch the disk. Failures are not remembered,
 * and the next call tries again.
 */
#include "ModuleLoader.h"

#include "ModuleLoaderConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

using namespace Qt::Literals::StringLiterals;

QStringList ModuleLoader::pathsOf(const QString& module)
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString name = module + QStringLiteral(MONDORA_MODULE_SUFFIX);
    return {QDir::cleanPath(program.filePath(QStringLiteral(MONDORA_MODULE_RELATIVE_DIR) + u'/' + name))};
}

QString ModuleLoader::helperPath(const QString& program)
{
    const QDir folder(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(folder.filePath(QStringLiteral(MONDORA_HELPER_RELATIVE_DIR) + u'/' + program +
                                           QStringLiteral(MONDORA_PROGRAM_SUFFIX)));
}

QFunctionPointer ModuleLoader::resolve(const QString& module, const char* entry, QString& problem)
{
    static QMutex lock;
    static QHash<QString, QFunctionPointer> loaded;
    // Held through the loading as well, so threads asking for the same entry at once load it a
    // single time.
    const QMutexLocker guard(&lock);
    const QString key = module + u'/' + QLatin1StringView(entry);
    if (const auto found = loaded.constFind(key); found != loaded.constEnd())
        return *found;
    QStringList reasons;
    for (const QString& path : pathsOf(module)) {
        if (!QFileInfo::exists(path)) {
            reasons << QDir::toNativeSeparators(path);
            continue;
        }
        auto* library = new QLibrary(path);
        // resolve() loads the file first, so nothing comes back either when it cannot be loaded or
        // when it lacks the entry. On success the library object is kept undeleted for the life of
        // the process.
        if (const QFunctionPointer function = library->resolve(entry)) {
            loaded.insert(key, function);
            return function;
        }
        reasons << QDir::toNativeSeparators(path) + u" ("_s + library->errorString() + u')';
        delete library;
    }
    // Set only on failure; a success leaves the caller's text as it was.
    problem = reasons.join(u"\r\n"_s);
    return nullptr;
}

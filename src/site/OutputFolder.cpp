/*
 * Puts folder paths into one form, builds file paths from them and creates folders, reporting
 * failure as a message.
 */
#include "OutputFolder.h"

#include "FileErrors.h"

#include <QDir>

#include <filesystem>

QString OutputFolder::normalized(const QString& folder)
{
    // No folder stays no folder, never the root.
    if (folder.isEmpty())
        return {};
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // cleanPath drops a trailing separator except on a root, so "a//b/" becomes "a/b" and gains
    // one here, while "/" gains none.
    if (!path.endsWith(u'/'))
        path += u'/';
    return QDir::toNativeSeparators(path);
}

QString OutputFolder::filePath(const QString& folder, const QString& fileName)
{
    return normalized(folder) + fileName;
}

QString OutputFolder::create(const QString& folder, bool parents)
{
    const std::filesystem::path path(QDir::fromNativeSeparators(folder).toStdU16String());
    std::error_code error;
    const bool made =
        parents ? std::filesystem::create_directories(path, error) : std::filesystem::create_directory(path, error);
    // An existing folder yields false without an error: that is success with parents, but
    // file_exists without.
    if (!error && (made || (parents && std::filesystem::is_directory(path, error))))
        return {};
    if (!error)
        error = std::make_error_code(std::errc::file_exists);
    return FileErrors::cannotCreateFolder(folder, QString::fromLocal8Bit(error.message()));
}

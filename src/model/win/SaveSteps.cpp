#include "SaveSteps.h"

#include <QDir>
#include <QTemporaryFile>

#include <io.h>
#include <windows.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Windows' own message for the error, in the language of its interface.
QString systemReason(DWORD error)
{
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return u"他のプログラムで使用中です"_s;
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString reason = length > 0 ? QString::fromWCharArray(text, int(length)).trimmed() : QString::number(error);
    LocalFree(text);
    return reason;
}

const wchar_t* native(const QString& path)
{
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

// Whether another program holds the file open so that it cannot go: some
// systems report that as access denied when a rename meets it.
bool isHeldOpen(const QString& path)
{
    const HANDLE file = CreateFileW(native(path), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

} // namespace

QString SaveSteps::notWritable()
{
    return systemReason(ERROR_ACCESS_DENIED);
}

void SaveSteps::giveNewFileMode(QTemporaryFile&)
{
    // A new file takes the folder's permissions.
}

// The copy is written through Qt, whose Windows messages name the reason;
// asking Qt for a C descriptor of the file would leave a second handle
// open, which keeps the copy from being renamed.
QString SaveSteps::writeAll(QTemporaryFile& copy, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = copy.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return copy.errorString();
        done += n;
    }
    if (!copy.flush())
        return copy.errorString();
    return {};
}

void SaveSteps::startWriting(QTemporaryFile&)
{
    // Windows writes a file out only when asked to flush it, and waits.
}

QString SaveSteps::sync(QTemporaryFile& copy)
{
    // Qt's own handle of the copy, which Qt opened for writing.
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(int(copy.handle())));
    if (!copy.flush() || !FlushFileBuffers(file))
        return systemReason(GetLastError());
    return {};
}

QString SaveSteps::rename(std::unique_ptr<QTemporaryFile>& copy, const QString& target)
{
    // Qt keeps a closed temporary file open until it is gone, and Windows
    // renames no file that is open: the copy is let go of first, and
    // removed by its name when it cannot take the target's place.
    const QString from = QDir::toNativeSeparators(copy->fileName());
    copy->setAutoRemove(false);
    copy.reset();
    const QString to = QDir::toNativeSeparators(target);
    // A file another program holds open (Excel keeps its workbooks so) is
    // not replaced, and stays whole.
    if (!MoveFileExW(native(from), native(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED && isHeldOpen(to))
            error = ERROR_SHARING_VIOLATION;
        DeleteFileW(native(from));
        return systemReason(error);
    }
    return {};
}

void SaveSteps::syncFolder(const QString&)
{
    // MOVEFILE_WRITE_THROUGH made the rename last.
}

QStringList SaveSteps::namesStartingWith(const QString& folder, const QString& prefix)
{
    QStringList names;
    const QString pattern = QDir::toNativeSeparators(folder + u'/' + prefix) + u'*';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(native(pattern), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        // The pattern may also match a short 8.3 name: the long one is checked.
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name.startsWith(prefix))
            names << name;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

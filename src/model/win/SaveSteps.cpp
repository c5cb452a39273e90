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

HANDLE handleOf(QTemporaryFile& copy)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(int(copy.handle())));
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

QString SaveSteps::writeAll(QTemporaryFile& copy, const QByteArray& bytes)
{
    const HANDLE file = handleOf(copy);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0)
            return systemReason(GetLastError());
        data += written;
        left -= written;
    }
    return {};
}

QString SaveSteps::sync(QTemporaryFile& copy)
{
    if (!FlushFileBuffers(handleOf(copy)))
        return systemReason(GetLastError());
    return {};
}

QString SaveSteps::rename(QTemporaryFile& copy, const QString& target)
{
    const QString from = QDir::toNativeSeparators(copy.fileName());
    copy.close();
    // A file another program holds open (Excel keeps its workbooks so) is
    // not replaced, and stays whole.
    if (!MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()),
                     reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return systemReason(GetLastError());
    copy.setAutoRemove(false);
    return {};
}

void SaveSteps::syncFolder(const QString&)
{
    // MOVEFILE_WRITE_THROUGH made the rename last.
}

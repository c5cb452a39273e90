/*
 * Opens a path read-only as a C runtime descriptor, then reads the file's facts from the Windows
 * handle beneath it. Directories and anything not on a disk are closed again and give nothing.
 */
#include "ServedFile.h"

#include <QDir>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

std::optional<ServedFile> ServedFile::open(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    // Binary mode matters: text mode would turn CR LF into LF and stop at Ctrl-Z, so the bytes
    // read would no longer match the size reported.
    const int fd = _wopen(reinterpret_cast<const wchar_t*>(native.utf16()), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    // The handle still belongs to the descriptor, so _close ends both and CloseHandle must not be
    // called on it.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (!GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || GetFileType(handle) != FILE_TYPE_DISK) {
        _close(fd);
        return std::nullopt;
    }
    const quint64 size = (quint64(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    // Hundreds of nanoseconds since 1601.
    const quint64 written =
        (quint64(information.ftLastWriteTime.dwHighDateTime) << 32) | information.ftLastWriteTime.dwLowDateTime;
    const quint64 index = (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    ServedFile file;
    file.descriptor = fd;
    file.size = size;
    // Whole seconds, moved from 1601 to 1970: a written value of 116444736000000000 becomes
    // 11644473600 seconds, then 0.
    file.modified = qint64(written / 10'000'000ULL) - 11'644'473'600LL;
    file.identity =
        QByteArray::number(size, 16) + '-' + QByteArray::number(written, 16) + '-' + QByteArray::number(index, 16);
    return file;
}

void ServedFile::close(int descriptor)
{
    _close(descriptor);
}

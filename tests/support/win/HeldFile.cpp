/*
 * Keeps a file open with sharing for reading only, so that others can read it but not write,
 * delete or replace it until the destructor closes the handle.
 */
#include "HeldFile.h"

#include <QDir>

#include <windows.h>

HeldFile::HeldFile(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with this value and not with null, which the destructor tests
    // for.
    if (handle != INVALID_HANDLE_VALUE)
        m_handle = handle;
}

HeldFile::~HeldFile()
{
    if (m_handle)
        CloseHandle(m_handle);
}

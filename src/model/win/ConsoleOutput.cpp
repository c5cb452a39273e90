/*
 * Writes UTF-8 text to a C stream through its Windows handle. The constructor settles the form
 * once: a real console gets UTF-16 characters, while a redirected stream gets bytes in the output
 * code page of the process's console, or UTF-8 when there is none. writeText follows that choice
 * and reports whether everything was written.
 */
#include "ConsoleOutput.h"

#include <QString>

#include <algorithm>

#include <io.h>
#include <windows.h>

namespace {

HANDLE handleOf(std::FILE* stream)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// CONOUT$ names the console itself, so this succeeds even when the stream is redirected to a file
// or pipe.
bool hasConsole()
{
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(console);
    return true;
}

bool writeBytes(HANDLE handle, const char* data, qsizetype size)
{
    while (size > 0) {
        DWORD written = 0;
        // The cap keeps the size within a DWORD, and a call may write less than asked, so the loop
        // advances by what was written: 2.5 MiB takes at least three calls.
        if (!WriteFile(handle, data, DWORD(std::min<qsizetype>(size, 1 << 20)), &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool writeCharacters(HANDLE console, const QString& text)
{
    const auto* characters = reinterpret_cast<const wchar_t*>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, characters, DWORD(std::min<qsizetype>(left, 8192)), &written, nullptr) ||
            written == 0)
            return false;
        characters += written;
        left -= written;
    }
    return true;
}

QByteArray inCodePage(const QString& text, unsigned codePage)
{
    const auto* characters = reinterpret_cast<const wchar_t*>(text.utf16());
    // The first call only measures; the second fills an array of exactly that length.
    const int length = WideCharToMultiByte(codePage, 0, characters, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    WideCharToMultiByte(codePage, 0, characters, int(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

} // namespace

ConsoleOutput::ConsoleOutput(std::FILE* stream) : m_stream(stream)
{
    DWORD mode = 0;
    // GetConsoleMode fails for anything but a console, so a code page is chosen only for
    // redirected output.
    if (!GetConsoleMode(handleOf(stream), &mode))
        m_codePage = hasConsole() && GetConsoleOutputCP() ? GetConsoleOutputCP() : CP_UTF8;
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool ConsoleOutput::writeText(const QByteArray& utf8)
{
    // Whatever the C runtime still holds goes first.
    std::fflush(m_stream);
    const HANDLE handle = handleOf(m_stream);
    if (m_codePage == 0)
        return writeCharacters(handle, QString::fromUtf8(utf8));
    if (m_codePage == CP_UTF8)
        return writeBytes(handle, utf8.constData(), utf8.size());
    const QByteArray bytes = inCodePage(QString::fromUtf8(utf8), m_codePage);
    return writeBytes(handle, bytes.constData(), bytes.size());
}

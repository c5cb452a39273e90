/*
 * Sends bytes to a C stream and flushes them at once.
 */
#include "ConsoleOutput.h"

ConsoleOutput::ConsoleOutput(std::FILE* stream) : m_stream(stream)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool ConsoleOutput::writeText(const QByteArray& utf8)
{
    // A short write returns false without flushing.
    return std::fwrite(utf8.constData(), 1, size_t(utf8.size()), m_stream) == size_t(utf8.size()) &&
           std::fflush(m_stream) == 0;
}

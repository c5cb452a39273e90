#include "ConsoleOutput.h"

#include <algorithm>

namespace {

// The length of the bytes that end on a whole UTF-8 sequence; the rest waits
// for the write that completes it.
qsizetype wholeSequences(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto byte = uchar(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

} // namespace

qint64 ConsoleOutput::writeData(const char* data, qint64 size)
{
    m_pending.append(data, size);
    const qsizetype whole = wholeSequences(m_pending);
    if (whole == 0)
        return size;
    const QByteArray text = m_pending.left(whole);
    m_pending.remove(0, whole);
    return writeText(text) ? size : -1;
}

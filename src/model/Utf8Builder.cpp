/*
 * Keeps one byte array larger than its content: m_used marks where the written bytes end, and only
 * take() cuts the array to that length.
 */
#include "Utf8Builder.h"

#include "Utf8Encoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

Utf8Builder::Utf8Builder(QByteArrayView prefix, qsizetype units)
    : m_bytes(prefix.size() + Utf8Encoder::roomFor(units), Qt::Uninitialized), m_used(prefix.size())
{
    if (!prefix.isEmpty())
        std::memcpy(m_bytes.data(), prefix.data(), size_t(prefix.size()));
}

void Utf8Builder::append(QStringView text)
{
    // Reckoned for the worst case, three bytes a unit and one over: ten units after five used
    // bytes ask for 36.
    const qsizetype needed = m_used + Utf8Encoder::roomFor(text.size());
    if (needed > m_bytes.size())
        m_bytes.resize(std::max(needed, 2 * m_bytes.size()));
    m_used = Utf8Encoder::write(text, m_bytes.data() + m_used) - m_bytes.constData();
}

QByteArray Utf8Builder::take()
{
    m_bytes.truncate(m_used);
    // A large file keeps no room it does not use.
    if (m_bytes.capacity() - m_bytes.size() > 4096)
        m_bytes.squeeze();
    m_used = 0;
    return std::exchange(m_bytes, {});
}

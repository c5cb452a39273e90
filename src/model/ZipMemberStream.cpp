#include "ZipMemberStream.h"

// The packed bytes are the archive's, and zlib only reads them.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// zlib counts in unsigned ints; larger members go through in blocks.
constexpr qint64 largestBlock = qint64(1) << 30;

} // namespace

ZipMemberStream::ZipMemberStream(const ZipArchive::Member& member) : m_member(member)
{
    if (!m_member.deflated)
        return;
    m_stream = std::make_unique<z_stream>();
    if (inflateInit2(m_stream.get(), -MAX_WBITS) != Z_OK) {
        m_stream.reset();
        m_state = State::Damaged;
    }
}

ZipMemberStream::~ZipMemberStream()
{
    if (m_stream)
        inflateEnd(m_stream.get());
}

qint64 ZipMemberStream::read(char* data, qint64 size)
{
    if (m_state == State::Ended)
        return 0;
    if (m_state == State::Damaged)
        return -1;
    if (size <= 0)
        return 0;
    const qint64 n = m_member.deflated ? unpack(data, std::min(size, largestBlock)) : copy(data, size);
    if (n > 0) {
        m_crc = quint32(crc32_z(m_crc, reinterpret_cast<const Bytef*>(data), size_t(n)));
        m_produced += quint64(n);
        return n;
    }
    return n < 0 ? -1 : ended();
}

qint64 ZipMemberStream::copy(char* data, qint64 size)
{
    const qsizetype n = qsizetype(std::min<qint64>(size, m_member.packed.size() - m_taken));
    std::memcpy(data, m_member.packed.constData() + m_taken, size_t(n));
    m_taken += n;
    m_streamEnded = m_taken == m_member.packed.size();
    return n;
}

qint64 ZipMemberStream::unpack(char* data, qint64 size)
{
    z_stream& stream = *m_stream;
    stream.next_out = reinterpret_cast<Bytef*>(data);
    stream.avail_out = uInt(size);
    while (stream.avail_out > 0 && !m_streamEnded) {
        if (stream.avail_in == 0) {
            const qint64 block = std::min<qint64>(largestBlock, m_member.packed.size() - m_taken);
            if (block == 0) {
                // The packed bytes ran out before the stream ended.
                m_state = State::Damaged;
                return -1;
            }
            stream.next_in = reinterpret_cast<const Bytef*>(m_member.packed.constData() + m_taken);
            stream.avail_in = uInt(block);
            m_taken += qsizetype(block);
        }
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            m_streamEnded = true;
        } else if (result != Z_OK) {
            m_state = State::Damaged;
            return -1;
        }
    }
    return size - qint64(stream.avail_out);
}

qint64 ZipMemberStream::ended()
{
    const bool whole = m_streamEnded && m_produced == m_member.size && m_crc == m_member.crc;
    m_state = whole ? State::Ended : State::Damaged;
    return whole ? 0 : -1;
}

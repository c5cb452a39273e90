#include "ZipMemberStream.h"

// The packed bytes are the archive's, and zlib only reads them.
#define ZLIB_CONST
#include <zlib.h>

#if defined(MONDORA_HAVE_ISAL)
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <cstring>

namespace {

// The inflaters count in 32 bits; larger members go through in blocks.
constexpr qint64 largestBlock = qint64(1) << 30;

} // namespace

#if defined(MONDORA_HAVE_ISAL)

// ISA-L inflates a workbook's sheet in a third of zlib's time.
struct ZipMemberStream::Inflater
{
    Inflater() { isal_inflate_init(&state); }

    // Inflates as far as the bytes at hand and the room go: false when the
    // bytes are not deflate, or when nothing could be taken or given.
    bool inflate()
    {
        const uint32_t in = state.avail_in;
        const uint32_t out = state.avail_out;
        const int result = isal_inflate(&state);
        // A call that took nothing and gave nothing would be made again forever.
        return result >= 0 && result != ISAL_NEED_DICT && (state.avail_in != in || state.avail_out != out);
    }
    bool ended() const { return state.block_state == ISAL_BLOCK_FINISH; }
    void setInput(const char* data, qint64 size)
    {
        state.next_in = reinterpret_cast<uint8_t*>(const_cast<char*>(data));
        state.avail_in = uint32_t(size);
    }
    void setOutput(char* data, qint64 size)
    {
        state.next_out = reinterpret_cast<uint8_t*>(data);
        state.avail_out = uint32_t(size);
    }
    qint64 inputLeft() const { return state.avail_in; }
    qint64 outputLeft() const { return state.avail_out; }
    static quint32 checksum(quint32 crc, const char* data, qint64 size)
    {
        return crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(data), uint64_t(size));
    }

    inflate_state state;
    bool ready = true;
};

#else

struct ZipMemberStream::Inflater
{
    Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }

    // As above: zlib says Z_BUF_ERROR when it could take and give nothing.
    bool inflate()
    {
        const int result = ::inflate(&stream, Z_NO_FLUSH);
        streamEnded = result == Z_STREAM_END;
        return result == Z_OK || result == Z_STREAM_END;
    }
    bool ended() const { return streamEnded; }
    void setInput(const char* data, qint64 size)
    {
        stream.next_in = reinterpret_cast<const Bytef*>(data);
        stream.avail_in = uInt(size);
    }
    void setOutput(char* data, qint64 size)
    {
        stream.next_out = reinterpret_cast<Bytef*>(data);
        stream.avail_out = uInt(size);
    }
    qint64 inputLeft() const { return stream.avail_in; }
    qint64 outputLeft() const { return stream.avail_out; }
    static quint32 checksum(quint32 crc, const char* data, qint64 size)
    {
        return quint32(crc32_z(crc, reinterpret_cast<const Bytef*>(data), size_t(size)));
    }

    z_stream stream{};
    bool ready = false;
    bool streamEnded = false;
};

#endif

ZipMemberStream::ZipMemberStream(const ZipArchive::Member& member) : m_member(member)
{
    if (!m_member.deflated)
        return;
    m_inflater = std::make_unique<Inflater>();
    if (!m_inflater->ready) {
        m_inflater.reset();
        m_state = State::Damaged;
    }
}

ZipMemberStream::~ZipMemberStream() = default;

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
        m_crc = Inflater::checksum(m_crc, data, n);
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

void ZipMemberStream::feed()
{
    const qint64 block = std::min<qint64>(largestBlock, m_member.packed.size() - m_taken);
    m_inflater->setInput(m_member.packed.constData() + m_taken, block);
    m_taken += qsizetype(block);
}

qint64 ZipMemberStream::unpack(char* data, qint64 size)
{
    Inflater& inflater = *m_inflater;
    inflater.setOutput(data, size);
    while (inflater.outputLeft() > 0 && !m_streamEnded) {
        // The inflater may hold back some of what it took: asked again with
        // nothing more to take, it gives that. A call that can give nothing
        // (the packed bytes ran out before the stream ended) or bytes that
        // are not deflate make the member damaged.
        if (inflater.inputLeft() == 0)
            feed();
        if (!inflater.inflate()) {
            m_state = State::Damaged;
            return -1;
        }
        m_streamEnded = inflater.ended();
    }
    return size - inflater.outputLeft();
}

qint64 ZipMemberStream::ended()
{
    const bool whole = m_streamEnded && m_produced == m_member.size && m_crc == m_member.crc;
    m_state = whole ? State::Ended : State::Damaged;
    return whole ? 0 : -1;
}

#include "ZipStream.h"

#include "BriefWait.h"
#include "HelperThreads.h"

#include <QDateTime>
#include <QtEndian>

#include <zlib.h>

#if defined(MONDORA_HAVE_ISAL)
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <limits>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace {

// A large part is deflated in pieces side by side: each piece starts a fresh
// stream and ends on a byte with a sync flush, so the pieces joined, and an
// empty last block after them, are one deflate stream. The largest piece is
// how long an archive waits for deflate: at 128 KiB a quiz's page of 1.4 MB
// deflated by zlib in 3 ms instead of 5 on a machine of many cores, for an
// archive 0.4 % larger. A part's tail of less than half a piece stays with
// the piece before it.
constexpr qsizetype pieceSize = 128 * 1024;

// Ends a stream of pieces: a last block, of fixed codes, that holds nothing.
constexpr char lastBlock[] = {0x03, 0x00};

#if defined(MONDORA_HAVE_ISAL)
constexpr QStringView deflaterName = u"ISA-L";
#else
constexpr QStringView deflaterName = u"zlib";
#endif

#if !defined(MONDORA_HAVE_ISAL)
// The fastest level: on a quiz's text it costs a fifth of the default's time
// for a package a twentieth larger.
constexpr int level = Z_BEST_SPEED;
#endif

constexpr quint32 localHeaderSignature = 0x04034B50;
constexpr quint32 centralHeaderSignature = 0x02014B50;
constexpr quint32 endSignature = 0x06054B50;
constexpr quint16 stored = 0;
constexpr quint16 deflated = 8;
// The name is UTF-8.
constexpr quint16 utf8Flag = 1 << 11;
// Made on Unix by zip 2.0, its files rw-r--r--: unzip takes the names of
// an archive made on MS-DOS for its code page, whatever the UTF-8 flag says.
constexpr quint16 madeByUnix = (3 << 8) | 20;
constexpr quint16 regularFile = 0100644;
// Deflated at the fastest level ("super fast").
constexpr quint16 fastestFlag = 3 << 1;

#if defined(MONDORA_HAVE_ISAL)
// ISA-L's level 1 deflates a quiz's page five to six times as fast as zlib's
// fastest level, into an archive no larger.
bool deflate(const char* data, qsizetype size, QByteArray& deflated, quint32& crc)
{
    const auto* in = reinterpret_cast<const uint8_t*>(data);
    crc = crc32_gzip_refl(0, in, uint64_t(size));
    thread_local std::vector<uint8_t> levelBuffer(ISAL_DEF_LVL1_DEFAULT);
    isal_zstream stream;
    isal_deflate_init(&stream);
    stream.level = 1;
    stream.level_buf = levelBuffer.data();
    stream.level_buf_size = uint32_t(levelBuffer.size());
    stream.end_of_stream = 0;
    stream.flush = SYNC_FLUSH;
    stream.next_in = const_cast<uint8_t*>(in);
    stream.avail_in = uint32_t(size);
    // Room for the piece stored as it is; more is made if ever it is not enough.
    deflated.resize(size + size / 16 + 1024);
    for (;;) {
        stream.next_out = reinterpret_cast<uint8_t*>(deflated.data()) + stream.total_out;
        stream.avail_out = uint32_t(deflated.size() - qsizetype(stream.total_out));
        if (isal_deflate(&stream) != COMP_OK)
            return false;
        // A piece is all out once, flushed, it left room.
        if (stream.avail_in == 0 && stream.avail_out != 0)
            break;
        deflated.resize(deflated.size() * 2);
    }
    deflated.truncate(qsizetype(stream.total_out));
    return true;
}
#else
bool deflate(const char* data, qsizetype size, QByteArray& deflated, quint32& crc)
{
    const auto* in = reinterpret_cast<const Bytef*>(data);
    crc = quint32(crc32(0, in, uInt(size)));
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound is for a finished stream; a sync flush adds its empty block.
    deflated.resize(qsizetype(deflateBound(&stream, uLong(size))) + 16);
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
    stream.avail_out = uInt(deflated.size());
    const int rc = ::deflate(&stream, Z_SYNC_FLUSH);
    const bool ok = rc == Z_OK && stream.avail_in == 0;
    deflated.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return ok;
}
#endif

struct Member
{
    QByteArray name;
    quint16 method = stored;
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 size = 0;
    quint32 offset = 0;
    // Its deflated pieces' size together.
    qsizetype deflatedSize = 0;
};

template <typename T>
void put(QByteArray& out, T value)
{
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// The date and time of MS-DOS, which zip keeps: from 1980, to two seconds.
std::pair<quint16, quint16> dosDateTime(const QDateTime& when)
{
    const QDate date = when.date().year() < 1980 ? QDate(1980, 1, 1) : when.date();
    const QTime time = when.date().year() < 1980 ? QTime(0, 0) : when.time();
    return {quint16(((date.year() - 1980) << 9) | (date.month() << 5) | date.day()),
            quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2))};
}

// The fields the local and the central header share, from "version needed" on.
void putCommon(QByteArray& out, const Member& m, std::pair<quint16, quint16> dateTime)
{
    const bool ascii = std::all_of(m.name.begin(), m.name.end(), [](char c) { return uchar(c) < 0x80; });
    put<quint16>(out, m.method == deflated ? 20 : 10);
    put<quint16>(out, quint16((ascii ? 0 : utf8Flag) | (m.method == deflated ? fastestFlag : 0)));
    put<quint16>(out, m.method);
    put<quint16>(out, dateTime.second);
    put<quint16>(out, dateTime.first);
    put<quint32>(out, m.crc);
    put<quint32>(out, m.compressedSize);
    put<quint32>(out, m.size);
    put<quint16>(out, quint16(m.name.size()));
    put<quint16>(out, 0);
}

} // namespace

ZipStream::ZipStream() = default;

ZipStream::~ZipStream()
{
    {
        const std::lock_guard guard(m_lock);
        m_finishing = true;
        m_queued = std::numeric_limits<size_t>::max();
    }
    m_changed.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
}

qsizetype ZipStream::entry(const QString& name)
{
    m_entries.push_back({name, {}, 0, {}});
    return qsizetype(m_entries.size()) - 1;
}

void ZipStream::add(qsizetype entry, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    Entry& e = m_entries[size_t(entry)];
    e.parts.push_back(bytes);
    e.size += bytes.size();
    size_t waiting = 0;
    {
        const std::lock_guard guard(m_lock);
        for (qsizetype from = 0; from < bytes.size();) {
            const qsizetype left = bytes.size() - from;
            const qsizetype size = left < pieceSize * 3 / 2 ? left : pieceSize;
            m_pieces.push_back({bytes, from, size, {}, 0, false});
            e.pieces.push_back(&m_pieces.back());
            from += size;
        }
        m_queued = m_pieces.size();
        waiting = m_pieces.size() - m_next;
    }
    m_changed.notify_all();
    // A helper for each piece waiting beyond those the helpers have, up to
    // the cores: a few small files start none.
    static const qsizetype cores = std::max(1u, std::thread::hardware_concurrency());
    while (!m_helperRefused && qsizetype(m_helpers.size()) < std::min(cores - 1, HelperThreads::most) &&
           waiting > m_helpers.size())
        startHelper();
}

void ZipStream::startHelper()
{
    try {
        m_helpers.emplace_back([this] { deflateOnHelper(); });
    } catch (const std::system_error&) {
        // The pieces are deflated by the helpers there are, or at the end.
        m_helperRefused = true;
    }
}

bool ZipStream::deflateNext(std::unique_lock<std::mutex>& guard)
{
    if (m_next == m_pieces.size())
        return false;
    Piece& piece = m_pieces[m_next++];
    guard.unlock();
    piece.failed = !deflate(piece.bytes.constData() + piece.from, piece.size, piece.deflated, piece.crc);
    guard.lock();
    ++m_done;
    m_changed.notify_all();
    return true;
}

void ZipStream::deflateOnHelper()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        if (deflateNext(guard))
            continue;
        if (m_finishing)
            return;
        const size_t seen = m_pieces.size();
        guard.unlock();
        const bool came = BriefWait::until([&] { return m_queued.load() != seen; });
        guard.lock();
        if (!came)
            m_changed.wait(guard, [&] { return m_pieces.size() != seen || m_finishing; });
    }
}

ZipWriter::Result ZipStream::finish()
{
    {
        std::unique_lock guard(m_lock);
        m_finishing = true;
        m_queued = std::numeric_limits<size_t>::max();
        m_changed.notify_all();
        // What no helper has taken is deflated here.
        while (deflateNext(guard)) {
        }
        m_changed.wait(guard, [this] { return m_done == m_pieces.size(); });
    }
    for (std::thread& helper : m_helpers)
        helper.join();
    m_helpers.clear();

    // The classic format holds 65535 entries of under 4 GB each.
    constexpr qsizetype most = std::numeric_limits<quint32>::max() - 1024;
    qsizetype total = 0;
    for (const Entry& entry : m_entries)
        total += entry.size + entry.name.size() * 3 + 128;
    if (m_entries.size() > 0xFFFF || total > most)
        return {{}, u"zip に収められる大きさ (4 GB) を超えています"_s};

    std::vector<Member> members(m_entries.size());
    for (size_t e = 0; e < m_entries.size(); ++e) {
        Member& m = members[e];
        m.name = m_entries[e].name.toUtf8();
        m.size = quint32(m_entries[e].size);
        // The pieces' checksums joined are the entry's, stored or deflated.
        for (const Piece* piece : m_entries[e].pieces) {
            if (piece->failed)
                return {{}, u"圧縮できませんでした (%1)"_s.arg(deflaterName)};
            m.crc = piece == m_entries[e].pieces.front()
                        ? piece->crc
                        : quint32(crc32_combine(m.crc, piece->crc, z_off_t(piece->size)));
            m.deflatedSize += piece->deflated.size();
        }
        if (m.deflatedSize > 0)
            m.deflatedSize += qsizetype(sizeof lastBlock);
    }

    const std::pair<quint16, quint16> now = dosDateTime(QDateTime::currentDateTime());
    QByteArray out;
    out.reserve(total);
    for (size_t e = 0; e < m_entries.size(); ++e) {
        Member& m = members[e];
        Entry& entry = m_entries[e];
        // What deflate cannot shrink (a picture, an empty file) is stored.
        const bool smaller = m.deflatedSize > 0 && m.deflatedSize < entry.size;
        m.method = smaller ? deflated : stored;
        m.compressedSize = quint32(smaller ? m.deflatedSize : entry.size);
        m.offset = quint32(out.size());
        put<quint32>(out, localHeaderSignature);
        putCommon(out, m, now);
        out += m.name;
        if (!smaller) {
            for (const QByteArray& part : entry.parts)
                out += part;
            continue;
        }
        // The pieces go into the archive as they are, and are let go.
        for (Piece* piece : entry.pieces) {
            out += piece->deflated;
            piece->deflated = QByteArray();
        }
        out.append(lastBlock, sizeof lastBlock);
    }
    const quint32 directory = quint32(out.size());
    for (const Member& m : members) {
        put<quint32>(out, centralHeaderSignature);
        put<quint16>(out, madeByUnix);
        putCommon(out, m, now);
        put<quint16>(out, 0); // comment
        put<quint16>(out, 0); // disk
        put<quint16>(out, 0); // internal attributes
        put<quint32>(out, quint32(regularFile) << 16);
        put<quint32>(out, m.offset);
        out += m.name;
    }
    const quint32 directorySize = quint32(out.size()) - directory;
    put<quint32>(out, endSignature);
    put<quint16>(out, 0);
    put<quint16>(out, 0);
    put<quint16>(out, quint16(members.size()));
    put<quint16>(out, quint16(members.size()));
    put<quint32>(out, directorySize);
    put<quint32>(out, directory);
    put<quint16>(out, 0);
    return {out, {}};
}

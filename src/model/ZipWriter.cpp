#include "ZipWriter.h"

#include "HelperThreads.h"

#include <QDateTime>
#include <QtEndian>

#include <zlib.h>

#if defined(MONDORA_HAVE_ISAL)
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A large entry is deflated in pieces side by side, as pigz does: each piece
// starts a fresh stream and ends on a byte with a sync flush, so the pieces
// joined are one deflate stream. The largest piece is how long a package
// waits for deflate: at 128 KiB a quiz's page of 1.4 MB deflated by zlib in
// 3 ms instead of 5 on a machine of many cores, for an archive 0.4 % larger.
constexpr qsizetype pieceSize = 128 * 1024;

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

struct Piece
{
    qsizetype entry = 0;
    qsizetype from = 0;
    qsizetype size = 0;
    bool last = false;
    QByteArray deflated;
    quint32 crc = 0;
    bool failed = false;
};

#if defined(MONDORA_HAVE_ISAL)
// ISA-L's level 1 deflates a quiz's page five to six times as fast as zlib's
// fastest level, into an archive no larger.
void deflatePiece(const QByteArray& bytes, Piece& piece)
{
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.constData() + piece.from);
    piece.crc = crc32_gzip_refl(0, in, uint64_t(piece.size));
    thread_local std::vector<uint8_t> levelBuffer(ISAL_DEF_LVL1_DEFAULT);
    isal_zstream stream;
    isal_deflate_init(&stream);
    stream.level = 1;
    stream.level_buf = levelBuffer.data();
    stream.level_buf_size = uint32_t(levelBuffer.size());
    stream.end_of_stream = piece.last ? 1 : 0;
    stream.flush = piece.last ? NO_FLUSH : SYNC_FLUSH;
    stream.next_in = const_cast<uint8_t*>(in);
    stream.avail_in = uint32_t(piece.size);
    // Room for the piece stored as it is; more is made if ever it is not enough.
    piece.deflated.resize(piece.size + piece.size / 16 + 1024);
    for (;;) {
        stream.next_out = reinterpret_cast<uint8_t*>(piece.deflated.data()) + stream.total_out;
        stream.avail_out = uint32_t(piece.deflated.size() - qsizetype(stream.total_out));
        if (isal_deflate(&stream) != COMP_OK) {
            piece.failed = true;
            return;
        }
        // A piece is all out once its stream has ended or, flushed, left room.
        const bool done =
            piece.last ? stream.internal_state.state == ZSTATE_END : stream.avail_in == 0 && stream.avail_out != 0;
        if (done)
            break;
        piece.deflated.resize(piece.deflated.size() * 2);
    }
    piece.deflated.truncate(qsizetype(stream.total_out));
}
#else
void deflatePiece(const QByteArray& bytes, Piece& piece)
{
    const auto* in = reinterpret_cast<const Bytef*>(bytes.constData() + piece.from);
    piece.crc = quint32(crc32(0, in, uInt(piece.size)));
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        piece.failed = true;
        return;
    }
    // deflateBound is for a finished stream; a sync flush adds its empty block.
    piece.deflated.resize(qsizetype(deflateBound(&stream, uLong(piece.size))) + 16);
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = uInt(piece.size);
    stream.next_out = reinterpret_cast<Bytef*>(piece.deflated.data());
    stream.avail_out = uInt(piece.deflated.size());
    const int rc = deflate(&stream, piece.last ? Z_FINISH : Z_SYNC_FLUSH);
    piece.failed = piece.last ? rc != Z_STREAM_END : (rc != Z_OK || stream.avail_in != 0);
    piece.deflated.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
}
#endif

// Every piece of every entry, on the helper threads.
std::vector<Piece> deflateAll(const QList<ZipWriter::Entry>& entries)
{
    std::vector<Piece> pieces;
    for (qsizetype e = 0; e < entries.size(); ++e) {
        const qsizetype size = entries[e].bytes.size();
        for (qsizetype from = 0; from < size; from += pieceSize)
            pieces.push_back({e, from, std::min(pieceSize, size - from), from + pieceSize >= size, {}, 0, false});
    }
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < pieces.size(); i = next++)
            deflatePiece(entries[pieces[i].entry].bytes, pieces[i]);
    };
    HelperThreads::run(qsizetype(pieces.size()), work);
    return pieces;
}

struct Member
{
    QByteArray name;
    quint16 method = stored;
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 size = 0;
    quint32 offset = 0;
    // Its deflated pieces, from the first on, and their size together.
    size_t firstPiece = 0;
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

ZipWriter::Result ZipWriter::archive(const QList<Entry>& entries)
{
    // The classic format holds 65535 entries of under 4 GB each.
    constexpr qsizetype most = std::numeric_limits<quint32>::max() - 1024;
    qsizetype total = 0;
    for (const Entry& entry : entries)
        total += entry.bytes.size() + entry.name.size() * 3 + 128;
    if (entries.size() > 0xFFFF || total > most)
        return {{}, u"zip に収められる大きさ (4 GB) を超えています"_s};

    std::vector<Piece> pieces = deflateAll(entries);
    std::vector<Member> members(size_t(entries.size()));
    for (qsizetype e = 0; e < entries.size(); ++e) {
        members[size_t(e)].name = entries[e].name.toUtf8();
        members[size_t(e)].size = quint32(entries[e].bytes.size());
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (piece.failed)
            return {{}, u"圧縮できませんでした (%1)"_s.arg(deflaterName)};
        Member& m = members[size_t(piece.entry)];
        if (piece.from == 0)
            m.firstPiece = i;
        m.crc = piece.from == 0 ? piece.crc : quint32(crc32_combine(m.crc, piece.crc, z_off_t(piece.size)));
        m.deflatedSize += piece.deflated.size();
    }

    const std::pair<quint16, quint16> now = dosDateTime(QDateTime::currentDateTime());
    QByteArray out;
    out.reserve(total);
    for (qsizetype e = 0; e < entries.size(); ++e) {
        Member& m = members[size_t(e)];
        // What deflate cannot shrink (a picture, an empty file) is stored.
        const bool smaller = m.deflatedSize > 0 && m.deflatedSize < entries[e].bytes.size();
        m.method = smaller ? deflated : stored;
        m.compressedSize = quint32(smaller ? m.deflatedSize : entries[e].bytes.size());
        m.offset = quint32(out.size());
        put<quint32>(out, localHeaderSignature);
        putCommon(out, m, now);
        out += m.name;
        if (!smaller) {
            out += entries[e].bytes;
            continue;
        }
        // The pieces go into the archive as they are, and are let go.
        for (size_t i = m.firstPiece; i < pieces.size() && pieces[i].entry == e; ++i) {
            out += pieces[i].deflated;
            pieces[i].deflated = QByteArray();
        }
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

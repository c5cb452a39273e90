/*
 * Cuts a long text after line feeds, decodes the pieces in parallel into one shared buffer, and
 * closes the gaps between them. The first piece is decoded alone, and its failure ends the work
 * before helpers start. The decoder is called from several threads at once, so it must not rely on
 * unguarded shared state.
 */
#include "PieceDecoding.h"

#include "HelperThreads.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

QList<qsizetype> PieceDecoding::starts(QByteArrayView bytes)
{
    QList<qsizetype> result{0};
    if (bytes.size() < 2 * pieceSize)
        return result;
    for (qsizetype from = firstPieceSize; from < bytes.size();) {
        const void* feed = std::memchr(bytes.data() + from, '\n', size_t(bytes.size() - from));
        if (!feed)
            break;
        const qsizetype next = static_cast<const char*>(feed) - bytes.data() + 1;
        // A feed as the last byte starts no piece, which would be empty.
        if (next == bytes.size())
            break;
        result.append(next);
        from = next + pieceSize;
    }
    return result;
}

bool PieceDecoding::decode(QByteArrayView bytes, QString& text, const Decoder& decoder)
{
    // One unit a byte is the most a piece may write; a decoder exceeding it would run into the
    // next piece's room.
    text.resize(bytes.size());
    if (bytes.isEmpty())
        return true;
    char16_t* const out = reinterpret_cast<char16_t*>(text.data());
    const QList<qsizetype> from = starts(bytes);
    const auto pieceOf = [&](qsizetype k) {
        const qsizetype end = k + 1 < from.size() ? from[k + 1] : bytes.size();
        return bytes.sliced(from[k], end - from[k]);
    };
    // Each piece is written where its bytes start, which leaves it room, and
    // is moved down to the end of the one before afterwards.
    char16_t* const firstEnd = decoder(pieceOf(0), out);
    if (!firstEnd || from.size() == 1) {
        text.truncate(firstEnd ? firstEnd - out : 0);
        return firstEnd != nullptr;
    }
    std::vector<char16_t*> ends(size_t(from.size()), nullptr);
    ends[0] = firstEnd;
    std::atomic<qsizetype> next{1};
    const auto work = [&] {
        // The atomic counter gives each piece to one thread, and each thread writes only its own
        // pieces' slots in ends, so no lock is needed.
        for (qsizetype k = next++; k < from.size(); k = next++)
            ends[size_t(k)] = decoder(pieceOf(k), out + from[k]);
    };
    // The first piece is read; the others are left.
    HelperThreads::run(from.size() - 1, work);
    if (std::find(ends.begin(), ends.end(), nullptr) != ends.end())
        return false;
    char16_t* joined = ends[0];
    for (qsizetype k = 1; k < from.size(); ++k) {
        const char16_t* start = out + from[k];
        const qsizetype length = ends[size_t(k)] - start;
        // Source and target may overlap, hence memmove: if 5001 bytes gave 5000 units, the second
        // piece moves down by just one. Going in ascending order keeps later pieces from being
        // overwritten before their move.
        std::memmove(joined, start, size_t(length) * sizeof(char16_t));
        joined += length;
    }
    text.truncate(joined - out);
    return true;
}

#pragma once

#include "ZipArchive.h"
#include "ZipMemberStream.h"

#include <QByteArray>
#include <QIODevice>

#include <any>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// One part of a workbook's archive, unpacked as it is read, so that no part
// stands whole in memory; more bytes than the archive's directory gives, or
// than the limit, end it as too large. So does a text or a tag longer than a
// megabyte: Excel's longest cell is 32767 characters, and an XML reader
// holds a text whole, however long. A thread unpacks a few pieces ahead of
// the reader, so unpacking and reading the XML go on side by side.
//
// A long part may also be cut into stretches, each beginning at a start tag
// of one element (a sheet's rows, the shared strings), that helper threads
// read while the part is read in order. Where the reading comes to a
// stretch's beginning between two tokens, it may take what a helper made of
// the stretch and pass over its bytes instead of reading them.
class PartDevice : public QIODevice
{
public:
    // What a helper makes of a stretch, given its bytes; nothing when the
    // stretch cannot be read on its own, and the reading reads it in order.
    using StretchReader = std::function<std::any(QIODevice&)>;
    struct ReadStretch
    {
        std::any result;
        qint64 length = 0;
    };

    explicit PartDevice(const ZipArchive::Member& member);
    ~PartDevice() override;
    PartDevice(const PartDevice&) = delete;
    PartDevice& operator=(const PartDevice&) = delete;

    bool isSequential() const override { return true; }
    bool broken() const;
    bool tooLarge() const;

    // Cuts the rest of the part, if it is long, into stretches that begin at
    // a start tag of the element, each read by reader on a helper thread.
    void readStretches(const QByteArray& element, StretchReader reader);
    // What a helper made of the stretch that begins at the place (bytes from
    // the part's start), waiting for the helper reading it. Nothing when no
    // stretch begins there, when no helper has begun it (the caller reads it
    // then), or when it could not be read on its own.
    std::optional<ReadStretch> takeStretch(qint64 place);
    // No more stretches: returns once no helper reads one. Whatever the
    // reader of stretches uses must last until then.
    void endStretches();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 skipData(qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qint64 longestRun = 1024 * 1024;
    static constexpr qint64 pieceSize = 64 * 1024;
    static constexpr size_t piecesAhead = 4;
    // Long enough that a helper's start costs little beside it, short enough
    // that a sheet of a thousand rows makes thirty.
    static constexpr qint64 stretchLength = 128 * 1024;
    static constexpr int mostHelpers = 4;

    struct Stretch
    {
        enum class State { Waiting, Reading, Read, Taken };
        qint64 start = 0;
        qint64 end = 0;
        // The pieces it lies in, from start's place in the first.
        std::vector<QByteArray> pieces;
        qint64 offset = 0;
        // Set under the lock; read without it by a reader that waits.
        std::atomic<State> state{State::Waiting};
        std::any result;
    };

    void unpack();
    // One piece more for the reader; false once the part has ended.
    bool unpackPiece();
    bool hasPieceOrEnded() const;
    // The reader's bytes: up to maxSize into data, or passed over.
    qint64 take(char* data, qint64 maxSize);
    bool tagsComeOften(const char* data, qint64 size);
    // Notes the piece, which begins at the place, in the stretches: whether
    // a stretch was cut.
    bool cut(const QByteArray& piece, qint64 place);
    void readStretchesOnHelper();
    // The next stretch for a helper, or nothing once there will be none.
    std::shared_ptr<Stretch> stretchForHelper();
    std::shared_ptr<Stretch> nextWaiting() const;
    void noteFirstStretch();

    // The unpacker's own.
    ZipMemberStream m_stream;
    quint64 m_size;
    qint64 m_sinceTag = 0;
    quint64 m_read = 0;
    bool m_broken = false;
    bool m_tooLarge = false;
    // Between the unpacker and the reader.
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_pieces;
    size_t m_piecesAhead = piecesAhead;
    qint64 m_taken = 0;
    bool m_ended = false;
    bool m_stop = false;
    // The stretches, between the unpacker, the helpers and the reader.
    QByteArray m_marker;
    StretchReader m_stretchReader;
    std::shared_ptr<Stretch> m_building;
    qint64 m_cutFrom = 0;
    std::deque<std::shared_ptr<Stretch>> m_stretches;
    std::condition_variable m_stretchesChanged;
    // Counts the stretches cut and the part's end, read without the lock
    // by a helper that waits.
    std::atomic<int> m_cuts{0};
    bool m_helpersStop = false;
    // The first stretch's beginning, read without the lock: a place before
    // it needs no look at the stretches.
    std::atomic<qint64> m_firstStretch{std::numeric_limits<qint64>::max()};
    std::vector<std::thread> m_helpers;
    int m_helpersTaken = 0;
    std::thread m_unpacker;
};

#pragma once

#include "ZipWriter.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// A zip archive built in memory while its entries are still being made:
// each part given is cut into pieces that helpers deflate at once, as pigz
// does, so deflating goes on beside the making. An entry may be given in
// parts of any size, several entries side by side; they stand in the
// archive in the order they were named. What does not shrink is stored.
class ZipStream
{
public:
    ZipStream();
    ~ZipStream();
    ZipStream(const ZipStream&) = delete;
    ZipStream& operator=(const ZipStream&) = delete;

    // A new entry; its bytes follow, in order, through add.
    qsizetype entry(const QString& name);
    void add(qsizetype entry, const QByteArray& bytes);
    // The archive, once every piece is deflated; nothing can be added after.
    ZipWriter::Result finish();

private:
    struct Piece
    {
        QByteArray bytes;
        qsizetype from = 0;
        qsizetype size = 0;
        QByteArray deflated;
        quint32 crc = 0;
        bool failed = false;
    };
    struct Entry
    {
        QString name;
        // Its parts as given, kept to be stored when deflate does not shrink them.
        std::vector<QByteArray> parts;
        qsizetype size = 0;
        std::vector<Piece*> pieces;
    };

    void deflateOnHelper();
    // Deflates the next piece no one has taken; false when none is left.
    bool deflateNext(std::unique_lock<std::mutex>& guard);
    void startHelper();

    std::vector<Entry> m_entries;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Piece> m_pieces;
    // How many pieces were given, read without the lock by a helper that
    // waits for one.
    std::atomic<size_t> m_queued{0};
    size_t m_next = 0;
    size_t m_done = 0;
    bool m_finishing = false;
    std::vector<std::thread> m_helpers;
    bool m_helperRefused = false;
};

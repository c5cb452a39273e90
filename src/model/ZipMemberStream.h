#pragma once

#include "ZipArchive.h"

#include <memory>

// One member of a ZipArchive, unpacked as it is read, so that it never
// stands whole in memory. It has ended whole only when its deflate stream
// ended, and what it unpacked to has the size and checksum the directory
// gives; anything else makes it damaged. Bytes past the size the directory
// gives are passed on all the same: the reader decides when a member is too
// large.
class ZipMemberStream
{
public:
    explicit ZipMemberStream(const ZipArchive::Member& member);
    ~ZipMemberStream();
    ZipMemberStream(const ZipMemberStream&) = delete;
    ZipMemberStream& operator=(const ZipMemberStream&) = delete;

    // Up to size (more than none) more bytes into data: how many, 0 once
    // the member has ended whole, -1 once it is damaged.
    qint64 read(char* data, qint64 size);

private:
    enum class State { Reading, Ended, Damaged };

    qint64 unpack(char* data, qint64 size);
    qint64 copy(char* data, qint64 size);
    qint64 ended();
    // Hands the next block of packed bytes, if any is left, to the inflater.
    void feed();

    // zlib's stream, or ISA-L's where the build has it.
    struct Inflater;

    ZipArchive::Member m_member;
    std::unique_ptr<Inflater> m_inflater;
    qsizetype m_taken = 0;
    quint64 m_produced = 0;
    quint32 m_crc = 0;
    bool m_streamEnded = false;
    State m_state = State::Reading;
};

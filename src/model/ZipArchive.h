#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <optional>

// A zip archive held in memory, read as a workbook is read: its directory
// once, then a member at a time through ZipMemberStream. Members are stored
// or deflated (all that Office files use); a member that is encrypted,
// packed another way or reaches outside the archive counts as damaged.
// ZIP64 directories are read, archives split over disks are not. The bytes
// must outlive the archive.
class ZipArchive
{
public:
    // Where a member's packed bytes lie, and what they unpack to.
    struct Member
    {
        QByteArrayView packed;
        quint64 size = 0;
        quint32 crc = 0;
        bool deflated = false;
    };

    explicit ZipArchive(QByteArrayView bytes);

    // False when the bytes are no zip archive or its directory is damaged.
    bool isOpen() const { return m_open; }

    // The first member of that name, its ASCII letters matched in either
    // case, or -1.
    qsizetype find(QStringView name) const;
    // What the directory says a member unpacks to, before it is opened.
    quint64 sizeOf(qsizetype index) const { return m_entries.at(index).size; }
    // The member's bytes as its local header places them; nothing when the
    // member is damaged or packed in a way this reader does not unpack.
    std::optional<Member> member(qsizetype index) const;

private:
    struct Entry
    {
        QByteArrayView name;
        quint64 headerOffset = 0;
        quint64 packedSize = 0;
        quint64 size = 0;
        quint32 crc = 0;
        quint16 flags = 0;
        quint16 method = 0;
    };
    struct Directory
    {
        quint64 offset = 0;
        quint64 size = 0;
        quint64 entries = 0;
        // Where the directory must have ended: at its end record.
        quint64 end = 0;
    };

    std::optional<Directory> directory() const;
    std::optional<Directory> zip64Directory(qsizetype endRecord) const;
    bool readEntries(const Directory& directory);

    QByteArrayView m_bytes;
    QList<Entry> m_entries;
    bool m_open = false;
};

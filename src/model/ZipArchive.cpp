/*
 * Lists the entries of a ZIP archive held in memory and hands out their data still packed. The
 * constructor finds the end record, takes from it where the central directory lies, and turns each
 * header there into an entry; if any step fails, the list is left empty. find() then gives a
 * name's index, and member() goes from that index through the local header to the packed bytes.
 * Nothing is unpacked here, and no checksum is compared.
 */
#include "ZipArchive.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr quint32 localHeaderSignature = 0x04034B50;
constexpr quint32 centralHeaderSignature = 0x02014B50;
constexpr quint32 endSignature = 0x06054B50;
constexpr quint32 zip64EndSignature = 0x06064B50;
constexpr quint32 zip64LocatorSignature = 0x07064B50;
constexpr qsizetype localHeaderSize = 30;
constexpr qsizetype centralHeaderSize = 46;
constexpr qsizetype endRecordSize = 22;
constexpr qsizetype zip64LocatorSize = 20;
constexpr qsizetype zip64EndSize = 56;
constexpr qsizetype longestComment = 0xFFFF;
constexpr quint16 zip64ExtraId = 0x0001;
constexpr quint16 encryptedFlag = 1;
constexpr quint16 storedMethod = 0;
constexpr quint16 deflatedMethod = 8;
// A field too small for its value holds this, and the value is in the
// ZIP64 extra field.
constexpr quint32 in64_32 = 0xFFFFFFFF;

// Reads a little-endian number at any alignment. It tests no bounds, so the caller must have made
// sure that the whole number lies inside bytes.
template <typename T>
T at(QByteArrayView bytes, quint64 offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Whether size bytes from offset lie inside a block of length bytes,
// without adding numbers a hostile header could make overflow.
bool fits(quint64 offset, quint64 size, quint64 length)
{
    // The first test keeps the subtraction from wrapping. With length 100 and offset 90, a size of
    // 10 fits and 11 does not.
    return offset <= length && size <= length - offset;
}

// Only A to Z change, so the bytes of a UTF-8 character beyond ASCII must match exactly.
char foldedAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameNameAnyCase(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldedAscii(x) == foldedAscii(y); });
}

// The ZIP64 values of the fields that hold 0xFFFFFFFF, in the order they
// stand in the extra field; false when one is missing.
bool readZip64Extra(QByteArrayView extra, quint64& size, quint64& packedSize, quint64& headerOffset)
{
    // The extra field is a row of blocks, each with a two-byte id, a two-byte length and its data.
    // One to three bytes left at the end are ignored.
    while (extra.size() >= 4) {
        const quint16 id = at<quint16>(extra, 0);
        const quint16 length = at<quint16>(extra, 2);
        if (length > extra.size() - 4)
            return false;
        QByteArrayView field = extra.sliced(4, length);
        if (id == zip64ExtraId) {
            // Only fields that hold the marker have a value here. If just headerOffset does, the
            // block's first eight bytes are the offset, not the size.
            for (quint64* value : {&size, &packedSize, &headerOffset}) {
                if (*value != in64_32)
                    continue;
                if (field.size() < 8)
                    return false;
                *value = at<quint64>(field, 0);
                field = field.sliced(8);
            }
            return true;
        }
        extra = extra.sliced(4 + length);
    }
    // Without a ZIP64 block the entry is good only if no field refers to one.
    return size != in64_32 && packedSize != in64_32 && headerOffset != in64_32;
}

} // namespace

ZipArchive::ZipArchive(QByteArrayView bytes) : m_bytes(bytes)
{
    if (const std::optional<Directory> found = directory())
        m_open = readEntries(*found);
    // readEntries() may fail after it has added some entries; a half-read list must not be seen.
    if (!m_open)
        m_entries.clear();
}

// The end record is looked for from the end, past a comment of up to 64 KiB.
// One whose comment ends the archive is taken first; failing that, the last
// whose comment fits, so bytes appended to an archive do not hide it. Only
// one candidate's directory is read, so a file full of false signatures
// costs no more than a true one.
std::optional<ZipArchive::Directory> ZipArchive::directory() const
{
    if (m_bytes.size() < endRecordSize)
        return std::nullopt;
    // The record's 22 fixed bytes must fit, so in an archive of 100 bytes the search runs from 78
    // down to 0.
    const qsizetype last = m_bytes.size() - endRecordSize;
    const qsizetype first = std::max<qsizetype>(0, last - longestComment);
    qsizetype chosen = -1;
    for (qsizetype p = last; p >= first; --p) {
        if (at<quint32>(m_bytes, p) != endSignature)
            continue;
        const qsizetype commentEnd = p + endRecordSize + at<quint16>(m_bytes, p + 20);
        if (commentEnd == m_bytes.size()) {
            chosen = p;
            break;
        }
        if (commentEnd < m_bytes.size() && chosen < 0)
            chosen = p;
    }
    if (chosen < 0)
        return std::nullopt;
    // The ZIP64 locator, when there is one, stands directly before the end record.
    if (chosen >= zip64LocatorSize && at<quint32>(m_bytes, chosen - zip64LocatorSize) == zip64LocatorSignature)
        return zip64Directory(chosen);
    const quint16 disk = at<quint16>(m_bytes, chosen + 4);
    const quint16 directoryDisk = at<quint16>(m_bytes, chosen + 6);
    const quint16 entriesHere = at<quint16>(m_bytes, chosen + 8);
    Directory found;
    found.entries = at<quint16>(m_bytes, chosen + 10);
    found.size = at<quint32>(m_bytes, chosen + 12);
    found.offset = at<quint32>(m_bytes, chosen + 16);
    // The directory has to end at or before this record; readEntries() holds it to that.
    found.end = quint64(chosen);
    // An archive split over several disks is refused, as its directory may point outside these
    // bytes.
    if (disk != 0 || directoryDisk != 0 || entriesHere != found.entries)
        return std::nullopt;
    return found;
}

std::optional<ZipArchive::Directory> ZipArchive::zip64Directory(qsizetype endRecord) const
{
    const qsizetype locator = endRecord - zip64LocatorSize;
    const quint32 recordDisk = at<quint32>(m_bytes, locator + 4);
    const quint64 record = at<quint64>(m_bytes, locator + 8);
    const quint32 disks = at<quint32>(m_bytes, locator + 16);
    // The ZIP64 record must lie wholly before the locator, which also makes the fixed-offset reads
    // below stay inside the bytes.
    if (recordDisk != 0 || disks > 1 || !fits(record, zip64EndSize, quint64(locator)) ||
        at<quint32>(m_bytes, record) != zip64EndSignature)
        return std::nullopt;
    const quint32 disk = at<quint32>(m_bytes, record + 16);
    const quint32 directoryDisk = at<quint32>(m_bytes, record + 20);
    const quint64 entriesHere = at<quint64>(m_bytes, record + 24);
    Directory found;
    found.entries = at<quint64>(m_bytes, record + 32);
    found.size = at<quint64>(m_bytes, record + 40);
    found.offset = at<quint64>(m_bytes, record + 48);
    found.end = record;
    if (disk != 0 || directoryDisk != 0 || entriesHere != found.entries)
        return std::nullopt;
    return found;
}

bool ZipArchive::readEntries(const Directory& directory)
{
    // Each header takes at least 46 bytes, so a directory of 460 bytes can hold ten entries at
    // most. This bounds the reserve below before the count is relied on.
    if (!fits(directory.offset, directory.size, directory.end) ||
        directory.entries > directory.size / centralHeaderSize)
        return false;
    const QByteArrayView headers = m_bytes.sliced(qsizetype(directory.offset), qsizetype(directory.size));
    m_entries.reserve(qsizetype(directory.entries));
    qsizetype p = 0;
    for (quint64 i = 0; i < directory.entries; ++i) {
        if (!fits(quint64(p), centralHeaderSize, quint64(headers.size())) ||
            at<quint32>(headers, p) != centralHeaderSignature)
            return false;
        Entry entry;
        entry.flags = at<quint16>(headers, p + 8);
        entry.method = at<quint16>(headers, p + 10);
        entry.crc = at<quint32>(headers, p + 16);
        entry.packedSize = at<quint32>(headers, p + 20);
        entry.size = at<quint32>(headers, p + 24);
        const quint16 nameLength = at<quint16>(headers, p + 28);
        const quint16 extraLength = at<quint16>(headers, p + 30);
        const quint16 commentLength = at<quint16>(headers, p + 32);
        entry.headerOffset = at<quint32>(headers, p + 42);
        // Name, extra field and comment follow the fixed part in this order; their sum also leads
        // to the next header.
        const qsizetype variable = qsizetype(nameLength) + extraLength + commentLength;
        if (!fits(quint64(p + centralHeaderSize), quint64(variable), quint64(headers.size())))
            return false;
        entry.name = headers.sliced(p + centralHeaderSize, nameLength);
        if (!readZip64Extra(headers.sliced(p + centralHeaderSize + nameLength, extraLength), entry.size,
                            entry.packedSize, entry.headerOffset))
            return false;
        m_entries.append(entry);
        p += centralHeaderSize + variable;
    }
    return true;
}

// Compares one entry after another; of several names that differ only in ASCII case, the first in
// the directory wins.
qsizetype ZipArchive::find(QStringView name) const
{
    const QByteArray wanted = name.toUtf8();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (sameNameAnyCase(m_entries.at(i).name, wanted))
            return i;
    }
    return -1;
}

std::optional<ZipArchive::Member> ZipArchive::member(qsizetype index) const
{
    // The index must be that of an entry: a -1 from find() has to be caught by the caller.
    const Entry& entry = m_entries.at(index);
    // Stored data is its own unpacked form, so two different sizes contradict each other.
    if ((entry.flags & encryptedFlag) || (entry.method != storedMethod && entry.method != deflatedMethod) ||
        (entry.method == storedMethod && entry.packedSize != entry.size))
        return std::nullopt;
    const auto total = quint64(m_bytes.size());
    if (!fits(entry.headerOffset, localHeaderSize, total) ||
        at<quint32>(m_bytes, entry.headerOffset) != localHeaderSignature)
        return std::nullopt;
    // The name and extra lengths come from the local header, since they can differ from the
    // directory's. A header at 100 with a name of 8 bytes and no extra field puts the data at 138.
    const quint64 data = entry.headerOffset + localHeaderSize + at<quint16>(m_bytes, entry.headerOffset + 26) +
                         at<quint16>(m_bytes, entry.headerOffset + 28);
    if (!fits(data, entry.packedSize, total))
        return std::nullopt;
    Member found;
    found.packed = m_bytes.sliced(qsizetype(data), qsizetype(entry.packedSize));
    // Size and checksum are what the directory states; whoever unpacks the data has to compare
    // them with the result.
    found.size = entry.size;
    found.crc = entry.crc;
    found.deflated = entry.method == deflatedMethod;
    return found;
}

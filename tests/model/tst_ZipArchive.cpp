/*
 * Checks that ZipArchive and ZipMemberStream read the archive forms that programs write and turn
 * down damaged ones. build lays out an archive field by field and notes where its records start;
 * the damage rows then overwrite one place in a copy. Reading goes in steps: open the archive,
 * find a name, ask for the member, then stream its bytes until 0 or a negative result. Fault names
 * the step at which a damaged archive has to fail. ZipWriter's own output is read back the same
 * way.
 */
#include "ZipArchive.h"
#include "ZipMemberStream.h"
#include "ZipWriter.h"

#include <QTest>
#include <QtEndian>

#include <zlib.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// One member to write: content is the unpacked bytes, which build deflates or stores as they are.
struct Part
{
    QByteArray name;
    QByteArray content;
    bool deflate = true;
};

// How the archive is laid out: the forms other programs write.
struct Layout
{
    // Sizes and checksum after the data, as a writer that streams puts them.
    bool descriptors = false;
    // ZIP64 extra fields and end record, as for a member over 4 GiB.
    bool zip64 = false;
    // Follows the end record, whose length field counts it.
    QByteArray comment;
    // Follows the comment and is counted nowhere, so the end record and its comment no longer
    // reach the end of the bytes.
    QByteArray appended;
};

// Sets one field and leaves the rest at their defaults. T is deduced from both arguments, so the
// value must have the field's exact type; that is why callers pass a QByteArray and not a bare
// literal.
template <typename T>
Layout layoutWith(T Layout::*field, T value)
{
    Layout layout;
    layout.*field = value;
    return layout;
}

// An archive built field by field, and where its records start, so that a
// test can damage one field.
struct Built
{
    // The offsets below point at each record's signature within these bytes and hold as long as a
    // change keeps the length.
    QByteArray bytes;
    QList<qsizetype> local;
    QList<qsizetype> central;
    // Stays -1 unless the layout asks for ZIP64.
    qsizetype zip64End = -1;
    qsizetype end = 0;
};

// ZIP numbers are little-endian: the low byte goes first. put32 and put64 build on this by writing
// their low half first, so 0x04034B50 comes out as 50 4B 03 04, which starts with "PK".
void put16(QByteArray& bytes, quint16 v)
{
    bytes.append(char(v & 0xFF)).append(char(v >> 8));
}
void put32(QByteArray& bytes, quint32 v)
{
    put16(bytes, quint16(v & 0xFFFF));
    put16(bytes, quint16(v >> 16));
}
void put64(QByteArray& bytes, quint64 v)
{
    put32(bytes, quint32(v & 0xFFFFFFFF));
    put32(bytes, quint32(v >> 32));
}
// Overwrites sizeof(T) bytes in place, so callers spell out T to match the field's width. A wider
// type would spill into the next field.
template <typename T>
void patch(QByteArray& bytes, qsizetype at, T v)
{
    qToLittleEndian<T>(v, bytes.data() + at);
}

QByteArray rawDeflate(const QByteArray& content)
{
    z_stream stream{};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, the form
    // a ZIP member holds.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound allows for the worst case under the settings just made, so the one call with
    // Z_FINISH below has room to complete the stream.
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(content.size()))), Qt::Uninitialized);
    // zlib's input pointer is not const by default, though deflate does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    packed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

quint32 crcOf(const QByteArray& content)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())));
}

// Writes the local headers with their data, then the directory, the ZIP64 end record and its
// locator if asked for, and last the end record. The damage rows rely on the resulting offsets, so
// a field added or resized here shifts theirs too.
Built build(const QList<Part>& parts, const Layout& layout = {})
{
    // A 32-bit field filled with ones says that the real value is in the ZIP64 extra field.
    constexpr quint32 in64 = 0xFFFFFFFF;
    const quint16 needed = layout.zip64 ? 45 : 20;
    Built built;
    QByteArray& out = built.bytes;
    QByteArray directory;
    for (const Part& part : parts) {
        const QByteArray packed = part.deflate ? rawDeflate(part.content) : part.content;
        const quint32 crc = crcOf(part.content);
        // Bit 11 marks the name as UTF-8; bit 3, the 8, says that checksum and sizes follow the
        // data.
        const quint16 flags = (1 << 11) | (layout.descriptors ? 8 : 0);
        const quint16 method = part.deflate ? 8 : 0;
        const auto offset = quint64(out.size());
        built.local << out.size();
        put32(out, 0x04034B50);
        put16(out, needed);
        put16(out, flags);
        put16(out, method);
        // A constant time and date, so the same parts give the same bytes on each run.
        put32(out, 0x5A210000);
        put32(out, layout.descriptors ? 0 : crc);
        // Packed size first, then unpacked size. With descriptors both are zero here, and a reader
        // has to take them from the directory.
        put32(out, layout.descriptors ? 0 : layout.zip64 ? in64 : quint32(packed.size()));
        put32(out, layout.descriptors ? 0 : layout.zip64 ? in64 : quint32(part.content.size()));
        put16(out, quint16(part.name.size()));
        // Two bytes of tag, two of length and two 8-byte sizes make 20.
        put16(out, layout.zip64 ? 20 : 0);
        out += part.name;
        if (layout.zip64) {
            put16(out, 0x0001);
            put16(out, 16);
            // The extra field has the unpacked size first, the reverse of the fixed fields above.
            put64(out, quint64(part.content.size()));
            put64(out, quint64(packed.size()));
        }
        out += packed;
        if (layout.descriptors) {
            put32(out, 0x08074B50);
            put32(out, crc);
            put32(out, quint32(packed.size()));
            put32(out, quint32(part.content.size()));
        }
        // Counted from the directory's own start, as its place in the archive is not known until
        // the last member is written; the loop after this one adds that.
        built.central << directory.size();
        put32(directory, 0x02014B50);
        put16(directory, 0x031E);
        put16(directory, needed);
        put16(directory, flags);
        put16(directory, method);
        put32(directory, 0x5A210000);
        put32(directory, crc);
        put32(directory, layout.zip64 ? in64 : quint32(packed.size()));
        put32(directory, layout.zip64 ? in64 : quint32(part.content.size()));
        put16(directory, quint16(part.name.size()));
        // As in the local header but with the member's offset as a third value: 4 + 24 bytes.
        put16(directory, layout.zip64 ? 28 : 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, layout.zip64 ? in64 : quint32(offset));
        directory += part.name;
        if (layout.zip64) {
            put16(directory, 0x0001);
            put16(directory, 24);
            put64(directory, quint64(part.content.size()));
            put64(directory, quint64(packed.size()));
            put64(directory, offset);
        }
    }
    const qsizetype directoryStart = out.size();
    for (qsizetype& at : built.central)
        at += directoryStart;
    out += directory;
    if (layout.zip64) {
        built.zip64End = out.size();
        put32(out, 0x06064B50);
        // Counts the record's bytes after this field: 2 + 2 + 4 + 4 and four 8-byte values.
        put64(out, 44);
        put16(out, 0x031E);
        put16(out, needed);
        put32(out, 0);
        put32(out, 0);
        put64(out, quint64(parts.size()));
        put64(out, quint64(parts.size()));
        put64(out, quint64(directory.size()));
        put64(out, quint64(directoryStart));
        // The locator: 20 bytes directly before the end record that tell where the ZIP64 record
        // starts.
        put32(out, 0x07064B50);
        put32(out, 0);
        put64(out, quint64(built.zip64End));
        put32(out, 1);
    }
    built.end = out.size();
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    // The 16-bit counts have their own all-ones value, which sends the reader to the ZIP64 record.
    put16(out, layout.zip64 ? 0xFFFF : quint16(parts.size()));
    put16(out, layout.zip64 ? 0xFFFF : quint16(parts.size()));
    put32(out, layout.zip64 ? in64 : quint32(directory.size()));
    put32(out, layout.zip64 ? in64 : quint32(directoryStart));
    // The appended bytes are left out of this length.
    put16(out, quint16(layout.comment.size()));
    out += layout.comment + layout.appended;
    return built;
}

QByteArray japaneseText(int lines)
{
    QByteArray text;
    for (int line = 0; line < lines; ++line)
        text += u"第%1問：次のうち、日本の歴史について正しいものを選びなさい。\r\n"_s.arg(line).toUtf8();
    return text;
}

// The member unpacked in pieces of the given size, or nothing when the
// stream reports it damaged.
std::optional<QByteArray> unpacked(const ZipArchive& archive, qsizetype index, qsizetype pieceSize = 1000)
{
    // A refused member and a damaged one both end as nullopt; a test that must tell them apart
    // asks archive.member itself.
    const std::optional<ZipArchive::Member> member = archive.member(index);
    if (!member)
        return std::nullopt;
    ZipMemberStream stream(*member);
    QByteArray all;
    QByteArray piece(pieceSize, Qt::Uninitialized);
    for (;;) {
        // A count above 0 is data, 0 is the end and a negative value is damage, so bytes already
        // gathered are dropped when the fault comes late.
        const qint64 n = stream.read(piece.data(), piece.size());
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        all += piece.first(n);
    }
    // An ended member stays ended.
    if (stream.read(piece.data(), piece.size()) != 0)
        return std::nullopt;
    return all;
}

// How far a damaged archive gets: it does not open, it opens but gives no member, or it gives the
// member and reading it fails.
enum class Fault { NoArchive, MemberRefused, MemberDamaged };

} // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Built)
Q_DECLARE_METATYPE(Fault)

class TestZipArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheFormsWritersUse_data();
    void readsTheFormsWritersUse();
    void readsOurOwnArchives();
    void findsNamesInEitherCase();
    void refusesDamage_data();
    void refusesDamage();
    void passesOnWhatIsTooLarge();
};

void TestZipArchive::readsTheFormsWritersUse_data()
{
    QTest::addColumn<Built>("built");
    QTest::addColumn<qsizetype>("pieceSize");
    // The order matters: readsTheFormsWritersUse expects each name at the same index. Both empty
    // members are here because a deflated one still has a few packed bytes, while a stored one has
    // none.
    const QList<Part> parts{{"xl/sharedStrings.xml", japaneseText(2000)},
                            {"[Content_Types].xml", "<Types/>", false},
                            {"問題/空.xml", {}},
                            {"empty-stored", {}, false}};
    // clang-format off
    QTest::newRow("stored and deflated")          << build(parts) << qsizetype(1000);
    QTest::newRow("a byte at a time")             << build(parts) << qsizetype(1);
    QTest::newRow("large pieces")                 << build(parts) << qsizetype(1 << 20);
    QTest::newRow("sizes after the data")         << build(parts, layoutWith(&Layout::descriptors, true)) << qsizetype(4096);
    QTest::newRow("ZIP64")                        << build(parts, layoutWith(&Layout::zip64, true)) << qsizetype(4096);
    // The comment holds the end record's signature, so a search from the back meets a false one
    // first. The comment is 17 bytes long, too short for a 22-byte record to start in it.
    QTest::newRow("a comment")                    << build(parts, layoutWith(&Layout::comment, QByteArray("PK\x05\x06 made by hand"))) << qsizetype(4096);
    QTest::newRow("bytes appended to the archive") << build(parts, layoutWith(&Layout::appended, QByteArray(300, 'x'))) << qsizetype(4096);
    // clang-format on
}

void TestZipArchive::readsTheFormsWritersUse()
{
    QFETCH(Built, built);
    QFETCH(qsizetype, pieceSize);
    const ZipArchive archive(built.bytes);
    QVERIFY(archive.isOpen());
    const QList<std::pair<QString, QByteArray>> expected{{u"xl/sharedStrings.xml"_s, japaneseText(2000)},
                                                         {u"[Content_Types].xml"_s, "<Types/>"},
                                                         {u"問題/空.xml"_s, {}},
                                                         {u"empty-stored"_s, {}}};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const auto& [name, content] = expected.at(i);
        QCOMPARE(archive.find(name), i);
        // sizeOf gives the unpacked size, also where the local header has zeros or the 32-bit
        // fields are all ones.
        QCOMPARE(archive.sizeOf(i), quint64(content.size()));
        QCOMPARE(unpacked(archive, i, pieceSize), std::optional<QByteArray>(content));
    }
}

// The package writer deflates a large member in pieces joined by sync
// flushes, and stores what does not shrink.
void TestZipArchive::readsOurOwnArchives()
{
    QByteArray noise(70000, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + (i >> 3) * 104729) % 251);
    const QList<ZipWriter::Entry> entries{{u"index.html"_s, japaneseText(20000)}, {u"ct1.gif"_s, noise}};
    const ZipWriter::Result written = ZipWriter::archive(entries);
    QVERIFY(written.ok());
    const ZipArchive archive(written.bytes);
    QVERIFY(archive.isOpen());
    for (const ZipWriter::Entry& entry : entries) {
        // Looked up by name, so the test does not depend on the order in which the writer puts its
        // entries.
        const qsizetype index = archive.find(entry.name);
        QVERIFY(index >= 0);
        QCOMPARE(unpacked(archive, index, 65536), std::optional<QByteArray>(entry.bytes));
    }
}

void TestZipArchive::findsNamesInEitherCase()
{
    const ZipArchive archive(
        build({{"xl/Workbook.xml", "a"}, {"xl/workbook.xml", "b"}, {"ａ.xml", "c"}, {"xl/worksheets/sheet1.xml", "d"}})
            .bytes);
    QVERIFY(archive.isOpen());
    // The query matches neither spelling exactly and both when case is ignored; the first in the
    // directory is the answer.
    QCOMPARE(archive.find(u"XL/WORKBOOK.XML"), 0);
    QCOMPARE(archive.find(u"xl/worksheets/Sheet1.xml"), 3);
    QCOMPARE(archive.find(u"ａ.xml"), 2);
    // Only ASCII letters are matched in either case.
    QCOMPARE(archive.find(u"Ａ.xml"), -1);
    // The whole name has to match: one letter short or one space more finds nothing.
    QCOMPARE(archive.find(u"xl/worksheets/sheet1.xm"), -1);
    QCOMPARE(archive.find(u"xl/worksheets/sheet1.xml "), -1);
}

void TestZipArchive::refusesDamage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Fault>("fault");
    const Part text{"sheet.xml", japaneseText(300)};
    const Part plain{"plain.xml", japaneseText(3), false};
    const Built one = build({text});
    const Built stored = build({plain});
    const Built wide = build({text}, layoutWith(&Layout::zip64, true));
    const qsizetype local = one.local.at(0);
    const qsizetype central = one.central.at(0);
    // Takes the archive by value, so each row damages its own copy and the three bases stay whole
    // for the next. The offsets the rows capture fit the copy because the changes keep its length.
    const auto damaged = [](Built built, auto change) {
        change(built.bytes);
        return built.bytes;
    };

    QTest::newRow("nothing") << QByteArray() << Fault::NoArchive;
    QTest::newRow("a CSV file") << QByteArray("q,a\r\n") << Fault::NoArchive;
    QTest::newRow("cut short") << one.bytes.chopped(1) << Fault::NoArchive;
    // Stops where the end record would begin, so the member and its directory are whole but
    // nothing points to them.
    QTest::newRow("its start only") << one.bytes.first(one.end) << Fault::NoArchive;
    // 80000 bytes in which every fourth starts a possible end record, none of which leads to a
    // directory.
    QTest::newRow("end signatures and nothing else") << QByteArray("PK\x05\x06").repeated(20000) << Fault::NoArchive;
    QTest::newRow("directory entry's signature")
        << damaged(one, [&](QByteArray& b) { patch<quint32>(b, central, 0x02014B51); }) << Fault::NoArchive;
    // Both counts are raised, so they still agree with each other; that the directory holds a
    // single entry is what gives it away.
    QTest::newRow("more entries than the directory holds") << damaged(one, [&](QByteArray& b) {
        patch<quint16>(b, one.end + 8, 2);
        patch<quint16>(b, one.end + 10, 2);
    }) << Fault::NoArchive;
    QTest::newRow("split over disks") << damaged(one, [&](QByteArray& b) { patch<quint16>(b, one.end + 4, 1); })
                                      << Fault::NoArchive;
    // The first entry starts the directory, so one byte further on, with the size unchanged, the
    // directory reaches one byte into the end record.
    QTest::newRow("directory past its end record")
        << damaged(one, [&](QByteArray& b) { patch<quint32>(b, one.end + 16, quint32(central + 1)); })
        << Fault::NoArchive;
    QTest::newRow("name running past the directory")
        << damaged(one, [&](QByteArray& b) { patch<quint16>(b, central + 28, 0x7FFF); }) << Fault::NoArchive;
    // The locator starts 20 bytes before the end record and holds the ZIP64 record's offset at its
    // byte 8.
    QTest::newRow("ZIP64 record outside the archive")
        << damaged(wide, [&](QByteArray& b) { patch<quint64>(b, wide.end - 20 + 8, quint64(1) << 40); })
        << Fault::NoArchive;
    // The offset becomes 2^64 - 9. Adding the directory's 83 bytes wraps round to 74, which would
    // look like a place inside the archive if the sum were not checked for overflow.
    QTest::newRow("ZIP64 record's directory wrapping round")
        << damaged(wide, [&](QByteArray& b) { patch<quint64>(b, wide.zip64End + 48, ~quint64(0) - 8); })
        << Fault::NoArchive;
    // Past the 46-byte header, the 9-byte name and the 2-byte tag lies the field's length. With 16
    // in place of 24 there is no room for the offset, though the 32-bit field still points to it.
    QTest::newRow("ZIP64 extra field missing a value")
        << damaged(wide, [&](QByteArray& b) { patch<quint16>(b, wide.central.at(0) + 46 + 9 + 2, 16); })
        << Fault::NoArchive;

    // Sets bit 0, encryption, and keeps bit 11 for the UTF-8 name. The archive still opens; the
    // member is what cannot be had.
    QTest::newRow("encrypted") << damaged(one, [&](QByteArray& b) { patch<quint16>(b, central + 8, 0x0801); })
                               << Fault::MemberRefused;
    QTest::newRow("packed another way") << damaged(one, [&](QByteArray& b) { patch<quint16>(b, central + 10, 12); })
                                        << Fault::MemberRefused;
    // A stored member is not packed, so its two sizes have to be equal.
    QTest::newRow("stored with two sizes")
        << damaged(stored, [&](QByteArray& b) { patch<quint32>(b, stored.central.at(0) + 20, 5); })
        << Fault::MemberRefused;
    // Points the member at the end record, where 22 bytes are left and a local header needs 30.
    QTest::newRow("local header past the end")
        << damaged(one, [&](QByteArray& b) { patch<quint32>(b, central + 42, quint32(one.end)); })
        << Fault::MemberRefused;
    QTest::newRow("local header's signature")
        << damaged(one, [&](QByteArray& b) { patch<quint32>(b, local, 0x04034B51); }) << Fault::MemberRefused;
    QTest::newRow("local name running past the end")
        << damaged(one, [&](QByteArray& b) { patch<quint16>(b, local + 26, 0xFFFF); }) << Fault::MemberRefused;
    // The whole archive's size as the packed size: the data starts after a local header, so it
    // must run past the end.
    QTest::newRow("packed bytes past the end")
        << damaged(one, [&](QByteArray& b) { patch<quint32>(b, central + 20, quint32(b.size())); })
        << Fault::MemberRefused;
    // In the extra field, 4 bytes of tag and length and two sizes come before the offset, hence
    // the 20. From 2^64 - 9, the local header's 30 bytes wrap round to 21.
    QTest::newRow("ZIP64 offset wrapping round")
        << damaged(wide, [&](QByteArray& b) { patch<quint64>(b, wide.central.at(0) + 46 + 9 + 20, ~quint64(0) - 8); })
        << Fault::MemberRefused;

    // Flips one bit of the checksum in the directory. The data itself is whole, so the fault shows
    // once all of it has been read.
    QTest::newRow("checksum") << damaged(one, [&](QByteArray& b) { b[central + 16] = char(b[central + 16] ^ 1); })
                              << Fault::MemberDamaged;
    QTest::newRow("stored member's checksum") << damaged(stored, [&](QByteArray& b) {
        b[stored.central.at(0) + 17] = char(b[stored.central.at(0) + 17] ^ 1);
    }) << Fault::MemberDamaged;
    // The stream ends properly, one byte before the size that the directory gives.
    QTest::newRow("fewer bytes than the directory says")
        << damaged(one, [&](QByteArray& b) { patch<quint32>(b, central + 24, quint32(text.content.size() + 1)); })
        << Fault::MemberDamaged;
    QTest::newRow("deflate stream cut short")
        << damaged(one, [&](QByteArray& b) { patch<quint32>(b, central + 20, 40); }) << Fault::MemberDamaged;
    // Overwrites the start of the packed data, after the 30-byte header and 9-byte name. Ones in
    // the first bits ask for a block type that deflate reserves.
    QTest::newRow("deflate stream broken")
        << damaged(one, [&](QByteArray& b) { b.replace(local + 30 + 9, 8, QByteArray(8, '\xFF')); })
        << Fault::MemberDamaged;
}

void TestZipArchive::refusesDamage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Fault, fault);
    const ZipArchive archive(bytes);
    QCOMPARE(archive.isOpen(), fault != Fault::NoArchive);
    if (fault == Fault::NoArchive)
        return;
    // The rows are built from two archives with one member each, so whichever name is found is the
    // damaged one.
    const qsizetype index = archive.find(u"sheet.xml") >= 0 ? archive.find(u"sheet.xml") : archive.find(u"plain.xml");
    QVERIFY(index >= 0);
    QCOMPARE(archive.member(index).has_value(), fault != Fault::MemberRefused);
    QCOMPARE(unpacked(archive, index), std::nullopt);
}

// A member that unpacks to more than the directory says hands on every
// byte before it is found damaged, so that the reader can call it too large.
void TestZipArchive::passesOnWhatIsTooLarge()
{
    const QByteArray content = japaneseText(100);
    Built built = build({{"sheet.xml", content}});
    // The directory now claims 10 unpacked bytes for a text of 100 lines.
    patch<quint32>(built.bytes, built.central.at(0) + 24, 10);
    const ZipArchive archive(built.bytes);
    QCOMPARE(archive.sizeOf(0), quint64(10));
    const std::optional<ZipArchive::Member> member = archive.member(0);
    QVERIFY(member);
    ZipMemberStream stream(*member);
    // Room for more than the content, so the count returned below is set by the stream and not by
    // the buffer.
    QByteArray all(content.size() + 100, Qt::Uninitialized);
    QCOMPARE(stream.read(all.data(), all.size()), content.size());
    QCOMPARE(all.first(content.size()), content);
    // The damage is reported by the read after the last bytes, so a caller that counts what it got
    // sees more than 10 before the error.
    QCOMPARE(stream.read(all.data(), all.size()), -1);
}

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ZipArchive.moc"

/*
 * Writes ZIP archives in two ways and reads them back: ZipWriter::archive takes a finished list of
 * entries, ZipStream takes parts of several entries in turn. Both give a ZipWriter::Result, whose
 * bytes ZipContents::read turns back into entries, to compare names, contents and the choice
 * between deflating and storing. Beyond that round trip, an empty archive is compared with its
 * exact bytes, and the external unzip tool unpacks an archive from disk.
 */
#include "ZipContents.h"
#include "ZipStream.h"
#include "ZipWriter.h"

#include <QFile>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The same size gives the same bytes, which unzipKeepsTheNames relies on when it builds its
// expected content a second time. The cut may fall inside a UTF-8 character, so the result is to
// be compared as bytes.
QByteArray japaneseText(qsizetype size)
{
    QByteArray text;
    for (int line = 0; text.size() < size; ++line)
        text += u"第%1問：日本の歴史について正しいものを選びなさい。\r\n"_s.arg(line).toUtf8();
    return text.first(size);
}

// Seeded random bytes leave deflate no pattern to use, and the fixed seed repeats them on each
// run, so the rows that expect "stored" give a steady result.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

} // namespace

class TestZipWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackAsWritten_data();
    void readsBackAsWritten();
    void readsBackEntriesGivenInParts_data();
    void readsBackEntriesGivenInParts();
    void emptyArchive();
    void unzipKeepsTheNames();
};

void TestZipWriter::readsBackAsWritten_data()
{
    QTest::addColumn<QList<ZipWriter::Entry>>("entries");
    // One flag for each entry, in the same order: the test walks both lists with one index, so a
    // new row needs lists of equal length.
    QTest::addColumn<QList<bool>>("deflated");
    // A piece is 128 KiB: entries on either side of its edges.
    constexpr qsizetype piece = 128 * 1024;
    QTest::newRow("an empty file and a one-byte file are stored")
        << QList<ZipWriter::Entry>{{u"empty.txt"_s, {}}, {u"a.txt"_s, "a"}} << QList<bool>{false, false};
    QTest::newRow("a page") << QList<ZipWriter::Entry>{{u"index.html"_s, japaneseText(20000)}} << QList<bool>{true};
    // 131072 bytes fill one piece exactly; 131073 leave a single byte over for a second one.
    QTest::newRow("text of exactly one piece, and one byte more")
        << QList<ZipWriter::Entry>{{u"one.txt"_s, japaneseText(piece)}, {u"two.txt"_s, japaneseText(piece + 1)}}
        << QList<bool>{true, true};
    // The long text has 667705 bytes, five full pieces and 12345 bytes more. With a small entry on
    // either side, a wrong length or offset for it would spoil what is read after it.
    QTest::newRow("text of many pieces among small files")
        << QList<ZipWriter::Entry>{{u"imsmanifest.xml"_s, japaneseText(900)},
                                   {u"index.html"_s, japaneseText(5 * piece + 12345)},
                                   {u"ims_xml.xsd"_s, japaneseText(1200)}}
        << QList<bool>{true, true, true};
    QTest::newRow("a picture that deflate cannot shrink is stored")
        << QList<ZipWriter::Entry>{{u"images/写真.jpg"_s, randomBytes(3 * piece, 28)}} << QList<bool>{false};
    QTest::newRow("Japanese names in folders")
        << QList<ZipWriter::Entry>{{u"問題/日本の歴史.txt"_s, japaneseText(3000)},
                                   {u"images/ｶﾀｶﾅ ﾌｧｲﾙ.png"_s, randomBytes(500, 7)}}
        << QList<bool>{true, false};
}

void TestZipWriter::readsBackAsWritten()
{
    QFETCH(QList<ZipWriter::Entry>, entries);
    QFETCH(QList<bool>, deflated);
    const ZipWriter::Result zip = ZipWriter::archive(entries);
    QVERIFY2(zip.ok(), qPrintable(zip.error));
    const QList<ZipContents::Entry> read = ZipContents::read(zip.bytes);
    // Must come before the loop: QCOMPARE returns from the test on a mismatch, which keeps read[i]
    // within range.
    QCOMPARE(read.size(), entries.size());
    qsizetype total = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(read[i].name, entries[i].name);
        QVERIFY2(read[i].whole, qPrintable(entries[i].name));
        QCOMPARE(read[i].bytes, entries[i].bytes);
        QCOMPARE(read[i].deflated, deflated[i]);
        // The unpacked total sets the size bound after the loop. For the row with names in
        // folders, 3000 + 500 bytes must give an archive under 2625 bytes, headers and names
        // included.
        total += entries[i].bytes.size();
    }
    // Deflating pays: a text shrinks to well under its size.
    if (deflated.contains(true))
        QVERIFY(zip.bytes.size() < total * 3 / 4);
}

void TestZipWriter::readsBackEntriesGivenInParts_data()
{
    QTest::addColumn<QList<qsizetype>>("partSizes");
    QTest::addColumn<bool>("random");
    constexpr qsizetype piece = 128 * 1024;
    // clang-format off
    QTest::newRow("one part")                       << QList<qsizetype>{300000} << false;
    QTest::newRow("parts of a piece and a little more") << QList<qsizetype>{piece + 100, piece + 100, 7} << false;
    QTest::newRow("parts of many sizes")            << QList<qsizetype>{1, piece * 3 / 2 - 1, piece * 3 / 2, 0, 5000, piece * 5} << false;
    QTest::newRow("small parts only")               << QList<qsizetype>{10, 20, 30, 40} << false;
    QTest::newRow("bytes that do not shrink, in parts") << QList<qsizetype>{piece, 1000, piece * 2} << true;
    QTest::newRow("nothing but empty parts")        << QList<qsizetype>{0, 0} << false;
    // clang-format on
}

// Entries given in parts, side by side with others, read back whole and in
// the order they were named: deflated where that shrinks them, else stored.
void TestZipWriter::readsBackEntriesGivenInParts()
{
    QFETCH(QList<qsizetype>, partSizes);
    QFETCH(bool, random);
    ZipStream zip;
    const qsizetype first = zip.entry(u"xl/sharedStrings.xml"_s);
    const qsizetype small = zip.entry(u"styles.xml"_s);
    const qsizetype second = zip.entry(u"問題/シート.xml"_s);
    QByteArray firstBytes;
    QByteArray secondBytes;
    for (qsizetype i = 0; i < partSizes.size(); ++i) {
        // Each part its own, so that one out of its place shows.
        const auto own = [i](qsizetype size) { return (QByteArray::number(i) + ':' + japaneseText(size)).first(size); };
        // own() puts the part's number in front and cuts to size: 7 bytes for part 2 are "2:" and
        // five bytes of text, and size 0 gives an empty part.
        const QByteArray part = random ? randomBytes(partSizes[i], quint32(i + 1)) : own(partSizes[i]);
        const QByteArray other = own(partSizes[i] / 3);
        zip.add(first, part);
        zip.add(second, other);
        firstBytes += part;
        secondBytes += other;
    }
    // Filled after the other two although named between them: the order read back must follow the
    // calls of entry(), not those of add().
    zip.add(small, "<styleSheet/>");
    const ZipWriter::Result archive = zip.finish();
    QVERIFY2(archive.ok(), qPrintable(archive.error));
    const QList<ZipContents::Entry> read = ZipContents::read(archive.bytes);
    QCOMPARE(read.size(), 3);
    QCOMPARE(read[0].name, u"xl/sharedStrings.xml"_s);
    QCOMPARE(read[1].name, u"styles.xml"_s);
    QCOMPARE(read[2].name, u"問題/シート.xml"_s);
    for (const ZipContents::Entry& entry : read)
        QVERIFY2(entry.whole, qPrintable(entry.name));
    QCOMPARE(read[0].bytes, firstBytes);
    QCOMPARE(read[1].bytes, QByteArray("<styleSheet/>"));
    QCOMPARE(read[2].bytes, secondBytes);
    // Two cases expect "stored": random bytes, and text of 100 bytes or less, as in the row of
    // small parts with 10 + 20 + 30 + 40 = 100.
    QCOMPARE(read[0].deflated, !random && firstBytes.size() > 100);
    QCOMPARE(read[2].deflated, secondBytes.size() > 100);
}

void TestZipWriter::emptyArchive()
{
    // An archive without entries is the 22-byte end record alone: 4 bytes of signature, then 18
    // zero bytes for the disk numbers, counts, size, offset and comment length.
    const ZipWriter::Result zip = ZipWriter::archive({});
    QVERIFY(zip.ok());
    // Only the end of the directory: its signature and no entries.
    QCOMPARE(zip.bytes, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    QVERIFY(ZipContents::read(zip.bytes).isEmpty());
}

// Info-ZIP's unzip, as platforms and teachers' tools unpack with it, takes
// the names as written: Japanese ones too, in folders, with their rights.
void TestZipWriter::unzipKeepsTheNames()
{
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("unzip opens archives on the machine that builds the program, not under Windows");
    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    // A missing tool fails the test instead of skipping it, so this check cannot drop out
    // unnoticed.
    if (unzip.isEmpty())
        QFAIL("unzip is needed (scripts/install-deps installs it)");
    // Between them the names have a space, full-width and half-width Japanese, and folders that
    // unzip has to create.
    const QStringList names{u"index.html"_s, u"images/地図 1.png"_s, u"問題/ｶﾀｶﾅ.txt"_s};
    QList<ZipWriter::Entry> entries;
    for (const QString& name : names)
        entries.append({name, japaneseText(2000)});
    const ZipWriter::Result zip = ZipWriter::archive(entries);
    QVERIFY(zip.ok());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile archive(dir.filePath(u"package.zip"_s));
    QVERIFY(archive.open(QIODevice::WriteOnly));
    archive.write(zip.bytes);
    // Closing flushes QFile's buffer, so that unzip, a process of its own, finds the whole archive
    // on disk.
    archive.close();
    QProcess run;
    run.start(unzip, {u"-q"_s, archive.fileName(), u"-d"_s, dir.filePath(u"out"_s)});
    QVERIFY(run.waitForFinished(30000));
    // unzip exits with 1 for mere warnings, so 0 also means that it had none.
    QCOMPARE(run.exitCode(), 0);
    for (const QString& name : names) {
        // Opening the file by its original name shows that it was unpacked under that name, in its
        // folder, and that this user may read it.
        QFile file(dir.filePath(u"out/"_s + name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QCOMPARE(file.readAll(), japaneseText(2000));
    }
}

QTEST_GUILESS_MAIN(TestZipWriter)
#include "tst_ZipWriter.moc"

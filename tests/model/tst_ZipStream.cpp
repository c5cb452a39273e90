/*
 * Checks that archive entries written in parts, in turn with one another, come back whole. Each
 * data row gives a list of part sizes; the test names three entries on one ZipStream, feeds two of
 * them alternately while collecting the same bytes itself, and fills the third last. It then reads
 * the finished archive with ZipContents and compares names, order and bytes, and for the two long
 * entries whether they were deflated.
 */
#include "ZipContents.h"
#include "ZipStream.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds whole lines until there are at least size bytes, then cuts to size. The cut may split a
// UTF-8 character, which does no harm as the test compares bytes. The seed stands in each line, so
// that parts differ.
QByteArray japaneseText(qsizetype size, int seed)
{
    QByteArray text;
    for (int line = 0; text.size() < size; ++line)
        text += u"第%1問（%2）：正しいものを選びなさい。\r\n"_s.arg(line).arg(seed).toUtf8();
    return text.first(size);
}

// The fixed seed repeats the same bytes on each run, so whether they shrink does not vary.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

} // namespace

class TestZipStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackEntriesGivenInParts_data();
    void readsBackEntriesGivenInParts();
};

void TestZipStream::readsBackEntriesGivenInParts_data()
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
void TestZipStream::readsBackEntriesGivenInParts()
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
        const QByteArray part = random ? randomBytes(partSizes[i], quint32(i + 1)) : japaneseText(partSizes[i], int(i));
        // In the row of small parts a third of 10, 20, 30 and 40 is 3, 6, 10 and 13: 32 bytes, so
        // this entry is expected stored.
        const QByteArray other = japaneseText(partSizes[i] / 3, int(i) + 100);
        zip.add(first, part);
        zip.add(second, other);
        firstBytes += part;
        secondBytes += other;
    }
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
    // The small parts add up to exactly 100 bytes, which is not above the bound, so they too are
    // expected stored.
    QCOMPARE(read[0].deflated, !random && firstBytes.size() > 100);
    // The second entry is text even in the random row, so its 131404 bytes there are expected
    // deflated.
    QCOMPARE(read[2].deflated, secondBytes.size() > 100);
}

QTEST_GUILESS_MAIN(TestZipStream)
#include "tst_ZipStream.moc"

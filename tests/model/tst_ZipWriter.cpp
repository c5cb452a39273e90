#include "ZipWriter.h"

#include <QRandomGenerator>
#include <QTest>

#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ReadEntry
{
    QString name;
    QByteArray bytes;
    bool deflated = false;
    bool read = false;
};

// The archive as libzip reads it, its consistency checked: each local
// header against the directory, each entry's checksum as it is read.
QList<ReadEntry> unpack(const QByteArray& whole)
{
    QList<ReadEntry> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(whole.constData(), zip_uint64_t(whole.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        // Strictly: a name without the UTF-8 flag would be read as code page 437.
        zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_STRICT, &stat);
        ReadEntry entry{QString::fromUtf8(stat.name), QByteArray(qsizetype(stat.size), Qt::Uninitialized),
                        stat.comp_method == ZIP_CM_DEFLATE, false};
        if (zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            // One byte more than the entry holds shows a stream that runs on.
            QByteArray room(entry.bytes.size() + 1, Qt::Uninitialized);
            const zip_int64_t n = zip_fread(file, room.data(), zip_uint64_t(room.size()));
            entry.read = n == entry.bytes.size();
            entry.bytes = room.first(std::max<zip_int64_t>(n, 0));
            zip_fclose(file);
        }
        entries.append(entry);
    }
    zip_close(archive);
    return entries;
}

QByteArray japaneseText(qsizetype size)
{
    QByteArray text;
    for (int line = 0; text.size() < size; ++line)
        text += u"第%1問：日本の歴史について正しいものを選びなさい。\r\n"_s.arg(line).toUtf8();
    return text.first(size);
}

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
    void emptyArchive();
};

void TestZipWriter::readsBackAsWritten_data()
{
    QTest::addColumn<QList<ZipWriter::Entry>>("entries");
    QTest::addColumn<QList<bool>>("deflated");
    // A piece is 256 KiB: entries on either side of its edges.
    constexpr qsizetype piece = 256 * 1024;
    QTest::newRow("an empty file and a one-byte file are stored")
        << QList<ZipWriter::Entry>{{u"empty.txt"_s, {}}, {u"a.txt"_s, "a"}} << QList<bool>{false, false};
    QTest::newRow("a page") << QList<ZipWriter::Entry>{{u"index.html"_s, japaneseText(20000)}} << QList<bool>{true};
    QTest::newRow("text of exactly one piece, and one byte more")
        << QList<ZipWriter::Entry>{{u"one.txt"_s, japaneseText(piece)}, {u"two.txt"_s, japaneseText(piece + 1)}}
        << QList<bool>{true, true};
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
    const QList<ReadEntry> read = unpack(zip.bytes);
    QCOMPARE(read.size(), entries.size());
    qsizetype total = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(read[i].name, entries[i].name);
        QVERIFY2(read[i].read, qPrintable(entries[i].name));
        QCOMPARE(read[i].bytes, entries[i].bytes);
        QCOMPARE(read[i].deflated, deflated[i]);
        total += entries[i].bytes.size();
    }
    // Deflating pays: a text shrinks to well under its size.
    if (deflated.contains(true))
        QVERIFY(zip.bytes.size() < total * 3 / 4);
}

void TestZipWriter::emptyArchive()
{
    const ZipWriter::Result zip = ZipWriter::archive({});
    QVERIFY(zip.ok());
    // Only the end of the directory: its signature and no entries.
    QCOMPARE(zip.bytes, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    QVERIFY(unpack(zip.bytes).isEmpty());
}

QTEST_APPLESS_MAIN(TestZipWriter)
#include "tst_ZipWriter.moc"

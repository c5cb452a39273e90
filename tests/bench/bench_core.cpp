// The readers, converters and writers against their floors, in one run: each
// pair is printed side by side and their ratio is what counts, so a slower
// or faster machine changes both alike.
#include "AtomicFileSaver.h"
#include "BenchData.h"
#include "CodePage.h"
#include "DataJsText.h"
#include "PageWriters.h"
#include "Prompter.h"
#include "QuestionFormat.h"
#include "QuestionFormats.h"
#include "QuestionSectionReader.h"
#include "QuizDocument.h"
#include "SettingsFileWriter.h"
#include "SettingsSectionReader.h"
#include "SitePages.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers Yes to whatever it is asked, so WriteSitePage can go over a page left by an earlier pass
// without waiting for a person.
class AllowAll : public Prompter
{
public:
    Prompt::Answer ask(const Prompt&) override { return Prompt::Answer::Yes; }
};

// Ends the whole program when the file cannot be opened. QVERIFY would not do here: it works by a
// plain return, which a function returning a value cannot take, and a benchmark that went on with
// no bytes would print a very good time.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Gives a benchmark one row per size, named after the number, so 1000 is shown as "1000". The
// column must stay an int called size, because the benchmarks fetch it by that name and type.
void addSizes(std::initializer_list<int> sizes)
{
    QTest::addColumn<int>("size");
    for (int n : sizes)
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

// These sizes go through BenchData::fill, which takes no more questions than a quiz may hold. The
// reader sizes below can go higher because their files are built without a document.
const std::initializer_list<int> quizSizes{10, 100, 1000};
const std::initializer_list<int> readerSizes{10, 100, 1000, 10000, 32767};

} // namespace

// Most benchmarks come as a floor and the code measured against it, both over the same sizes. A
// change to what one of them does inside its timed block has to be made in its partner too, or the
// ratio no longer means anything.
class BenchCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void read_bytes_csv_data() { addSizes(readerSizes); }
    void read_bytes_csv();
    void csv_parse_data() { addSizes(readerSizes); }
    void csv_parse();
    void read_bytes_gift_data() { addSizes(readerSizes); }
    void read_bytes_gift();
    void gift_parse_data() { addSizes(readerSizes); }
    void gift_parse();

    void read_bytes_datajs_data() { addSizes(readerSizes); }
    void read_bytes_datajs();
    void cp932_decode_data() { addSizes(readerSizes); }
    void cp932_decode();
    void icu_decode_data() { addSizes(readerSizes); }
    void icu_decode();
    void cp932_encode_data() { addSizes(readerSizes); }
    void cp932_encode();
    void icu_encode_data() { addSizes(readerSizes); }
    void icu_encode();
    void datajs_read_data() { addSizes(readerSizes); }
    void datajs_read();

    void save_copy_datajs_data() { addSizes(quizSizes); }
    void save_copy_datajs();
    void datajs_write_data() { addSizes(quizSizes); }
    void datajs_write();
    void save_copy_pages();
    void page_writers();

private:
    void readBytes(const QString& kind);
    void parseBank(const QString& format);
    // The file for a kind and a size: "csv" and 100 give csv-100 in the temporary folder.
    // parseBank() uses the same word as the format's name, so a kind must be spelled as
    // QuestionFormats knows it.
    QString file(const QString& kind, int n) const { return m_dir.filePath(u"%1-%2"_s.arg(kind).arg(n)); }
    void saveCopy(const QString& target, const QByteArray& bytes);

    QTemporaryDir m_dir;
    // One converter for the whole run, so that creating it is not part of any timed block.
    std::unique_ptr<CodePage> m_cp = CodePage::cp932();
};

// Runs once before the benchmarks and writes a file of each kind for each reader size. A size used
// by a reader benchmark but left out of readerSizes would have no file, and readAll() would end
// the program.
void BenchCore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (int n : readerSizes) {
        const QString text = BenchData::dataJs(n);
        const std::pair<QString, QByteArray> files[]{
            {u"csv"_s, BenchData::csv(n)}, {u"gift"_s, BenchData::gift(n)}, {u"datajs"_s, m_cp->encode(text)}};
        for (const auto& [kind, bytes] : files) {
            QFile out(file(kind, n));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
    }
}

// The floor of every reader: the file's bytes, as the reader gets them.
void BenchCore::readBytes(const QString& kind)
{
    QFETCH(int, size);
    QBENCHMARK
    {
        readAll(file(kind, size));
    }
}

// The reader is looked up before timing starts, but the file is read inside the timed block, just
// as readBytes() does it. What a parse takes beyond its floor is therefore the parsing alone.
void BenchCore::parseBank(const QString& format)
{
    QFETCH(int, size);
    const QuestionFormat* reader = QuestionFormats::named(format);
    QBENCHMARK
    {
        const ImportedQuestions read = reader->read(readAll(file(format, size)), {*m_cp});
        QCOMPARE(read.found, size);
    }
}

void BenchCore::read_bytes_csv()
{
    readBytes(u"csv"_s);
}

void BenchCore::csv_parse()
{
    parseBank(u"csv"_s);
}

void BenchCore::read_bytes_gift()
{
    readBytes(u"gift"_s);
}

void BenchCore::gift_parse()
{
    parseBank(u"gift"_s);
}

void BenchCore::read_bytes_datajs()
{
    readBytes(u"datajs"_s);
}

// The bytes are read before the timed block, so only the conversion counts. icu_decode() takes the
// same file and is the time to compare with.
void BenchCore::cp932_decode()
{
    QFETCH(int, size);
    const QByteArray bytes = readAll(file(u"datajs"_s, size));
    QBENCHMARK
    {
        m_cp->decode(bytes);
    }
}

// ICU's windows-31j, the peer converter Qt offers.
void BenchCore::icu_decode()
{
    QFETCH(int, size);
    const QByteArray bytes = readAll(file(u"datajs"_s, size));
    // The decoder is made anew in each pass, so its set-up is part of the time. decode() returns a
    // proxy that converts only when it is turned into a QString; without the named variable
    // nothing would be decoded.
    QBENCHMARK
    {
        QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        QVERIFY(!text.isEmpty());
    }
}

void BenchCore::cp932_encode()
{
    QFETCH(int, size);
    const QString text = BenchData::dataJs(size);
    QBENCHMARK
    {
        m_cp->encode(text);
    }
}

void BenchCore::icu_encode()
{
    QFETCH(int, size);
    const QString text = BenchData::dataJs(size);
    // As in icu_decode(), the encoder is made in each pass, and the text is converted only when
    // the result becomes a QByteArray.
    QBENCHMARK
    {
        QStringEncoder encoder("windows-31j", QStringEncoder::Flag::Stateless);
        const QByteArray bytes = encoder.encode(text);
        QVERIFY(!bytes.isEmpty());
    }
}

// Both readers of the editor, from the file on disk.
void BenchCore::datajs_read()
{
    QFETCH(int, size);
    // The file is read and split into lines once, and both section readers then work on those same
    // lines. The floor for this is read_bytes_datajs().
    QBENCHMARK
    {
        const DataJsText text = DataJsText::fromBytes(readAll(file(u"datajs"_s, size)), file(u"datajs"_s, size), *m_cp);
        const QuestionSectionReader::Result questions = QuestionSectionReader::parse(text.lines, 0);
        SettingsSectionReader::parse(text.lines, QuizSettings::defaults());
        QCOMPARE(questions.rows.size(), size);
    }
}

// The floor of the writers: bytes that are ready beforehand go to QSaveFile's temporary file, and
// commit() puts it in place. A short write or a failed commit ends the program rather than passing
// for a quick save.
void BenchCore::saveCopy(const QString& target, const QByteArray& bytes)
{
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        qFatal("cannot write %s", qPrintable(target));
}

void BenchCore::save_copy_datajs()
{
    QFETCH(int, size);
    QuizDocument document;
    BenchData::fill(document, size);
    // The bytes are made before timing starts, so this measures saving alone, while datajs_write()
    // times making and saving them together.
    const QByteArray bytes = SettingsFileWriter(*m_cp).bytes(document);
    QBENCHMARK
    {
        saveCopy(m_dir.filePath(u"copy.js"_s), bytes);
    }
}

void BenchCore::datajs_write()
{
    QFETCH(int, size);
    QuizDocument document;
    BenchData::fill(document, size);
    const SettingsFileWriter writer(*m_cp);
    QBENCHMARK
    {
        QVERIFY(writer.save(m_dir.filePath(u"data.js"_s), document).ok());
    }
}

// The five pages are first written by the real writer into a folder of their own and read back.
// The timed block then saves exactly the bytes that page_writers() has to produce, five files a
// pass in both.
void BenchCore::save_copy_pages()
{
    QList<QByteArray> pages;
    QTemporaryDir folder;
    AllowAll prompter;
    for (const QString& name : {u"index.html"_s, u"main.html"_s, u"score.html"_s, u"Quiz.html"_s, u"end.html"_s}) {
        QVERIFY(WriteSitePage(SitePages::named(name), folder.path() + u'/', prompter, *m_cp).ok());
        pages << readAll(folder.filePath(name));
    }
    QBENCHMARK
    {
        for (int i = 0; i < pages.size(); ++i)
            saveCopy(m_dir.filePath(u"copy%1.html"_s.arg(i)), pages[i]);
    }
}

void BenchCore::page_writers()
{
    AllowAll prompter;
    const QString folder = m_dir.path() + u'/';
    // From the second pass on the pages of the pass before are in the folder, which is why the
    // prompter has to agree to everything.
    QBENCHMARK
    {
        for (const QString& name : {u"index.html"_s, u"main.html"_s, u"score.html"_s, u"Quiz.html"_s, u"end.html"_s})
            QVERIFY(WriteSitePage(SitePages::named(name), folder, prompter, *m_cp).ok());
    }
}

QTEST_GUILESS_MAIN(BenchCore)
#include "bench_core.moc"

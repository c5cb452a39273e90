/*
 * Checks the data.js file that SettingsFileWriter makes from a quiz document, at three levels:
 * bytes() returns the content, write() sends it to an open device, and save() puts it in place of
 * a file. The content is compared with stored fixtures in code page 932 and with a UTF-8 form
 * derived from the same fixtures. The saving tests then make the folder or the write fail and
 * check that the old file survives, that no other file stays beside it, and that the error names
 * the path.
 */
#include "AtomicFileSaver.h"
#include "CodePage.h"
#include "FailingDevice.h"
#include "Fixtures.h"
#include "QuizDocument.h"
#include "SampleQuiz.h"
#include "SettingsFileWriter.h"
#include "SystemReasons.h"
#include "UnwritableFolder.h"
#include "Utf8Listing.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts CR LF pairs, not single LFs, so a line with the wrong ending lowers the number.
int countLines(const QByteArray& bytes)
{
    return int(bytes.count("\r\n"));
}

} // namespace

// Makes the builder type known to Qt's meta type system, through which test data columns pass. The
// macro has to stand outside any namespace and before the type is used in a column.
Q_DECLARE_METATYPE(SampleQuiz::Builder)

class TestSettingsFileWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writesFileByteForByte_data();
    void writesFileByteForByte();
    void writesTheUtf8Twin_data();
    void writesTheUtf8Twin();
    void everyLineEndsInCrLf();
    void savesThroughAFile();
    void reportsAFailingDevice();
    void unwritableFolderKeepsExistingFile();
    void failureMidwayKeepsExistingFile();
    void saveIntoMissingFolderNamesTheFile();

private:
    // Each writer in the tests borrows this object by reference, so it must outlive them.
    std::unique_ptr<CodePage> m_cp;
};

void TestSettingsFileWriter::initTestCase()
{
    m_cp = CodePage::cp932();
}

// Makes one row for each sample quiz: the function that builds it, the folder with the expected
// file, and the number of lines in that file.
void TestSettingsFileWriter::writesFileByteForByte_data()
{
    QTest::addColumn<SampleQuiz::Builder>("build");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("lines");

    for (const SampleQuiz& quiz : SampleQuiz::all())
        QTest::newRow(quiz.description) << quiz.build << quiz.fixture << quiz.lines;
}

void TestSettingsFileWriter::writesFileByteForByte()
{
    QFETCH(SampleQuiz::Builder, build);
    QFETCH(QString, fixture);
    QFETCH(int, lines);

    QuizDocument document;
    build(document);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(SettingsFileWriter(*m_cp).write(buffer, document));

    const QByteArray expected = Fixtures::read(u"data-js/"_s + fixture + u"/data.js"_s);
    // The line count comes first because a failed comparison ends the test: a lost or added line
    // then shows as two numbers instead of two long byte arrays.
    QCOMPARE(countLines(buffer.data()), lines);
    QCOMPARE(buffer.data(), expected);
}

void TestSettingsFileWriter::writesTheUtf8Twin_data()
{
    // Takes over the same rows, so a new sample quiz is tested in both encodings at once. The
    // lines column is simply not fetched by the UTF-8 test.
    writesFileByteForByte_data();
}

// The same text line for line, with every character as it is.
void TestSettingsFileWriter::writesTheUtf8Twin()
{
    QFETCH(SampleQuiz::Builder, build);
    QFETCH(QString, fixture);

    QuizDocument document;
    build(document);
    // Set after build(), so that nothing the builder does to the document can undo it.
    document.Encoding = SiteEncoding::Utf8;
    const QByteArray written = SettingsFileWriter(*m_cp).bytes(document);
    // The expected bytes are derived from the code page 932 fixture, so there is no second set of
    // files to keep in step.
    QCOMPARE(written, Utf8Listing::of(Fixtures::read(u"data-js/"_s + fixture + u"/data.js"_s)));
}

void TestSettingsFileWriter::everyLineEndsInCrLf()
{
    QuizDocument document;
    SampleQuiz::fill(u"thousand-questions"_s, document);
    const QByteArray bytes = SettingsFileWriter(*m_cp).bytes(document);
    QVERIFY(bytes.startsWith("\r\n"));
    QVERIFY(bytes.endsWith("/mondora/\r\n"));
    // Together the two counts rule out a stray line end: a lone LF would make the first count
    // larger than the number of pairs, a lone CR the second.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    // The literals are split after \x9a and \xeb because a hex escape takes in all the hex digits
    // that follow, and the 1000 would become part of it. Index 999 is the thousandth question.
    QVERIFY(bytes.contains("\r\nAns[999]=new Array(\"\x93\x9a"
                           "1000\",\"\x8c\xeb"
                           "1000\");\r\n\r\n"));
}

void TestSettingsFileWriter::savesThroughAFile()
{
    QTemporaryDir dir(QDir::tempPath() + u"/ｸｲｽﾞ保存-XXXXXX"_s);
    QVERIFY(dir.isValid());
    QuizDocument document;
    SampleQuiz::fill(u"one-question"_s, document);
    const QString path = dir.filePath(u"data.js"_s);
    {
        // Gives save() an existing file to replace. Its 5000 bytes would show up in the comparison
        // below if any of them were left. The block closes the file before the save.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }

    const FileWriteResult result = SettingsFileWriter(*m_cp).save(path, document);
    QCOMPARE(result.status, FileWriteResult::Written);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), Fixtures::read(u"data-js/one-question/data.js"_s));
    // The finished file must be the only one in the folder, so no temporary file may stay behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"data.js"_s});
}

void TestSettingsFileWriter::reportsAFailingDevice()
{
    QuizDocument document;
    SampleQuiz::fill(u"one-question"_s, document);
    FailingDevice device(100);
    QVERIFY(device.open(QIODevice::WriteOnly));
    QVERIFY(!SettingsFileWriter(*m_cp).write(device, document));
    // Exactly 100 bytes got through, so the failure came partway and not at the start; write() has
    // to notice it and return false.
    QCOMPARE(device.written().size(), 100);
}

void TestSettingsFileWriter::unwritableFolderKeepsExistingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"data.js"_s);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old quiz");
    }
    QuizDocument document;
    SampleQuiz::fill(u"one-question"_s, document);

    // Declared outside the block so that the result outlives the lock on the folder, which ends
    // before the checks below.
    FileWriteResult result;
    {
        // Some file systems or users can write in spite of the lock. QSKIP then leaves the test,
        // since a successful save would prove nothing about failure.
        UnwritableFolder locked(dir.path());
        if (!locked.isEffective())
            QSKIP("this file system cannot make a folder unwritable");
        result = SettingsFileWriter(*m_cp).save(path, document);
    }

    QCOMPARE(result.status, FileWriteResult::Failed);
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    // The wording of the system's reason differs between platforms, so either phrase is accepted.
    QVERIFY2(result.error.contains(u"not permitted"_s) || result.error.contains(u"denied"_s), qPrintable(result.error));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old quiz"));
}

void TestSettingsFileWriter::failureMidwayKeepsExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"data.js"_s);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old quiz");
    }
    // As when the disk fills up halfway through the new file.
    const FileWriteResult result = AtomicFileSaver::save(path, [](QIODevice& device) {
        // These bytes do reach the device, but false tells the saver that the content is
        // incomplete. It must then drop the new content and keep the old file.
        device.write("half a quiz");
        return false;
    });

    QCOMPARE(result.status, FileWriteResult::Failed);
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old quiz"));
    // The half-written content must not remain under another name either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"data.js"_s});
}

void TestSettingsFileWriter::saveIntoMissingFolderNamesTheFile()
{
    QTemporaryDir dir;
    // The folder does not exist, and save() is expected to fail with that reason rather than
    // create it.
    const QString path = dir.filePath(u"消えたﾌｫﾙﾀﾞ/data.js"_s);
    QuizDocument document;
    SampleQuiz::fill(u"one-question"_s, document);

    const FileWriteResult result = SettingsFileWriter(*m_cp).save(path, document);
    QCOMPARE(result.status, FileWriteResult::Failed);
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    QVERIFY2(result.error.contains(SystemReasons::noSuchFolder()), qPrintable(result.error));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestSettingsFileWriter)
#include "tst_SettingsFileWriter.moc"

/*
 * Checks that writing the settings file asks before replacing an existing file, and that the
 * answer decides what ends up on disk. For each test init() supplies a new temporary folder; the
 * test puts there whatever should be in the way, runs the code with a scripted prompter, and then
 * compares the result, the prompts recorded and the files left behind. The document and the code
 * page are built once and shared by the tests. The last test calls the overwrite check directly
 * and writes no settings file.
 */
#include "CodePage.h"
#include "ConfirmOverwrite.h"
#include "Fixtures.h"
#include "QuizDocument.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "WriteSettingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The content must agree with the data-js/one-question fixture, which several tests compare byte
// for byte. Place 0 holds the correct answer; places 2 and 3 are left unset, so the fixture also
// covers a gap between choices.
void fillOneQuestion(QuizDocument& d)
{
    d.QuestionCount = 1;
    d.QuizSettings = QuizSettings::defaults();
    d.QuestionText(1) = u"1+1は？"_s;
    d.Choice(1, 0) = u"2"_s;
    d.Choice(1, 1) = u"3"_s;
    d.Choice(1, 4) = u"4"_s;
}

// The names arrive already quoted, so one helper serves both a single "data.js" and the pair of
// gif names.
QString overwriteQuestion(const QString& quotedNames)
{
    return u"指定されたﾌｫﾙﾀﾞには既に"_s + quotedNames + u"ﾌｧｲﾙが存在します。\r\n上書きしますか？"_s;
}

} // namespace

class TestWriteSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void emptyFolderAsksNothing();
    void existingFileAsksOnce();
    void yesReplacesTheFile();
    void noLeavesTheFileUntouched();
    void questionNamesDataJsWhateverThePath();
    void onlyAnOrdinaryFileCounts();
    void oneQuestionCoversSeveralFiles_data();
    void oneQuestionCoversSeveralFiles();

private:
    std::unique_ptr<CodePage> m_cp;
    // Held by pointer so that init() can swap in a new folder; destroying the old object removes
    // its folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QuizDocument m_document;
};

void TestWriteSettingsFile::initTestCase()
{
    m_cp = CodePage::cp932();
    fillOneQuestion(m_document);
}

void TestWriteSettingsFile::init()
{
    // The non-ASCII folder name makes every test use a path with Japanese characters; Qt replaces
    // XXXXXX with a unique suffix.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/出力先-XXXXXX"_s);
    QVERIFY(m_dir->isValid());
}

void TestWriteSettingsFile::emptyFolderAsksNothing()
{
    // No answers are scripted, since no prompt is expected here.
    ScriptedPrompter prompter;
    const QString path = m_dir->filePath(u"data.js"_s);
    const FileWriteResult result = WriteSettingsFile(m_document, path, prompter, *m_cp);
    QCOMPARE(result.status, FileWriteResult::Written);
    QVERIFY(prompter.asked().isEmpty());
    QCOMPARE(TestFiles::read(path), Fixtures::read(u"data-js/one-question/data.js"_s));
}

void TestWriteSettingsFile::existingFileAsksOnce()
{
    const QString path = m_dir->filePath(u"data.js"_s);
    TestFiles::write(path, "old");
    // Only the prompt matters in this test, so the answer is No and the write result is ignored.
    ScriptedPrompter prompter({Prompt::Answer::No});
    WriteSettingsFile(m_document, path, prompter, *m_cp);

    // QCOMPARE leaves the test when it fails, so first() below is never called on an empty list.
    QCOMPARE(prompter.asked().size(), 1);
    const Prompt& asked = prompter.asked().first();
    QCOMPARE(asked.title, u"上書き確認"_s);
    QCOMPARE(asked.text, overwriteQuestion(u"\"data.js\""_s));
    QCOMPARE(asked.buttons, Prompt::Buttons::YesNo);
    QCOMPARE(asked.icon, Prompt::Icon::Question);
    QCOMPARE(asked.defaultAnswer, Prompt::Answer::Yes);
}

void TestWriteSettingsFile::yesReplacesTheFile()
{
    const QString path = m_dir->filePath(u"data.js"_s);
    // The old content is long so that a write which did not cut the file to its new length would
    // leave x bytes after a shorter text and fail the comparison.
    TestFiles::write(path, QByteArray(20000, 'x'));
    ScriptedPrompter prompter({Prompt::Answer::Yes});
    const FileWriteResult result = WriteSettingsFile(m_document, path, prompter, *m_cp);
    QCOMPARE(result.status, FileWriteResult::Written);
    QCOMPARE(TestFiles::read(path), Fixtures::read(u"data-js/one-question/data.js"_s));
}

void TestWriteSettingsFile::noLeavesTheFileUntouched()
{
    const QString path = m_dir->filePath(u"data.js"_s);
    TestFiles::write(path, "old quiz");
    // Dated an hour back so that a rewrite, even one with the same bytes, would show as a newer
    // modification time.
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-3600);
    {
        // The inner scope closes the file before its time is read back and before the code under
        // test opens the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // Read back from disk instead of reusing stamp, because a file system may store times more
    // coarsely than QDateTime does.
    const QDateTime before = QFileInfo(path).lastModified();

    ScriptedPrompter prompter({Prompt::Answer::No});
    const FileWriteResult result = WriteSettingsFile(m_document, path, prompter, *m_cp);

    QCOMPARE(result.status, FileWriteResult::Skipped);
    QCOMPARE(prompter.asked().size(), 1);
    QCOMPARE(TestFiles::read(path), QByteArray("old quiz"));
    QCOMPARE(QFileInfo(path).lastModified(), before);
    // The folder must hold data.js alone: a refused write may not leave a temporary or backup file
    // beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"data.js"_s});
}

void TestWriteSettingsFile::questionNamesDataJsWhateverThePath()
{
    // The file on disk has another name, yet the question below still says "data.js"; the content
    // goes to the path that was given.
    const QString path = m_dir->filePath(u"私のｸｲｽﾞ.txt"_s);
    TestFiles::write(path, "old");
    ScriptedPrompter prompter({Prompt::Answer::Yes});
    const FileWriteResult result = WriteSettingsFile(m_document, path, prompter, *m_cp);

    QCOMPARE(result.status, FileWriteResult::Written);
    QCOMPARE(prompter.asked().size(), 1);
    QCOMPARE(prompter.asked().first().text, overwriteQuestion(u"\"data.js\""_s));
    QCOMPARE(TestFiles::read(path), Fixtures::read(u"data-js/one-question/data.js"_s));
}

void TestWriteSettingsFile::onlyAnOrdinaryFileCounts()
{
    // A folder in the file's place is not a file to replace: no question, and
    // the write fails with a message that names it.
    const QString path = m_dir->filePath(u"data.js"_s);
    QVERIFY(QDir(m_dir->path()).mkdir(u"data.js"_s));
    ScriptedPrompter prompter;
    const FileWriteResult result = WriteSettingsFile(m_document, path, prompter, *m_cp);
    QVERIFY(prompter.asked().isEmpty());
    QCOMPARE(result.status, FileWriteResult::Failed);
    // The message shows the path with the system's own separators, so the expected path is
    // converted before the search.
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    QVERIFY(QFileInfo(path).isDir());
}

void TestWriteSettingsFile::oneQuestionCoversSeveralFiles_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("asks");

    // Each row lists the files that exist beforehand and whether a question is due. With both
    // present there is still one question, not two.
    QTest::newRow("neither") << QStringList{} << false;
    QTest::newRow("first") << QStringList{u"ct1.gif"_s} << true;
    QTest::newRow("second") << QStringList{u"ct2.gif"_s} << true;
    QTest::newRow("both") << QStringList{u"ct1.gif"_s, u"ct2.gif"_s} << true;
}

void TestWriteSettingsFile::oneQuestionCoversSeveralFiles()
{
    QFETCH(QStringList, present);
    QFETCH(bool, asks);
    for (const QString& name : present)
        TestFiles::write(m_dir->filePath(name), "gif");

    // Yes is scripted for the "neither" row too, where it stays unused. The check returns true in
    // every row, so the number of prompts tells the cases apart.
    ScriptedPrompter prompter({Prompt::Answer::Yes});
    const bool go = ConfirmOverwriteAny({m_dir->filePath(u"ct1.gif"_s), m_dir->filePath(u"ct2.gif"_s)},
                                        u"\"ct1.gif\"又は\"ct2.gif\""_s, prompter);
    QVERIFY(go);
    QCOMPARE(prompter.asked().size(), asks ? 1 : 0);
    if (asks)
        QCOMPARE(prompter.asked().first().text, overwriteQuestion(u"\"ct1.gif\"又は\"ct2.gif\""_s));
}

// The guiless main creates a QCoreApplication, which is enough because the prompts are scripted
// and no window is shown.
QTEST_GUILESS_MAIN(TestWriteSettingsFile)
#include "tst_WriteSettingsFile.moc"

/*
 * Runs five page writers through one shared signature, each into a fresh temporary folder, with a
 * ScriptedPrompter standing in for the user. In an empty folder a writer must ask nothing and
 * produce exactly the bytes of the stored fixture. Where the page already exists, it must ask once
 * and, on No, leave the old file untouched. Both tests share the table of writers and the code
 * page made in initTestCase.
 */
#include "CodePage.h"
#include "Fixtures.h"
#include "PageWriters.h"
#include "ScriptedPrompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using PageWriter = FileWriteResult (*)(const QString&, Prompter&, const CodePage&);
// Lets the function pointer travel through Qt's meta-type system, which addColumn and QFETCH use.
Q_DECLARE_METATYPE(PageWriter)

class TestPageWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writesPageByteForByte_data();
    void writesPageByteForByte();
    void noKeepsTheOldPage_data();
    void noKeepsTheOldPage();

private:
    std::unique_ptr<CodePage> m_cp;
};

void TestPageWriters::initTestCase()
{
    m_cp = CodePage::cp932();
}

void TestPageWriters::writesPageByteForByte_data()
{
    QTest::addColumn<PageWriter>("writer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("lines");

    // clang-format off
    QTest::newRow("frameset") << PageWriter(&WriteFramesetPage) << u"index.html"_s << 19;
    QTest::newRow("start")    << PageWriter(&WriteStartPage)    << u"main.html"_s  << 56;
    QTest::newRow("score")    << PageWriter(&WriteScorePage)    << u"score.html"_s << 67;
    QTest::newRow("question") << PageWriter(&WriteQuestionPage) << u"Quiz.html"_s  << 141;
    QTest::newRow("result")   << PageWriter(&WriteResultPage)   << u"end.html"_s   << 89;
    // clang-format on
}

void TestPageWriters::writesPageByteForByte()
{
    QFETCH(PageWriter, writer);
    QFETCH(QString, fileName);
    QFETCH(int, lines);

    QTemporaryDir dir(QDir::tempPath() + u"/ｻｲﾄ 出力-XXXXXX"_s);
    QVERIFY(dir.isValid());
    ScriptedPrompter prompter;
    const FileWriteResult result = writer(dir.path() + u'/', prompter, *m_cp);

    QCOMPARE(result.status, FileWriteResult::Written);
    QVERIFY(prompter.asked().isEmpty());
    QFile file(dir.filePath(fileName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(int(bytes.count("\r\n")), lines);
    // Equal counts mean that each LF follows a CR; a single bare LF would make the first count
    // larger.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes, Fixtures::read(u"site/expected/"_s + fileName));
    if (fileName == u"index.html"_s)
        QCOMPARE(bytes.size(), 374);
}

void TestPageWriters::noKeepsTheOldPage_data()
{
    // The same rows serve here; the lines column is simply not fetched.
    writesPageByteForByte_data();
}

void TestPageWriters::noKeepsTheOldPage()
{
    QFETCH(PageWriter, writer);
    QFETCH(QString, fileName);

    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    {
        // The inner scope closes the file, so "old page" is on disk before the writer runs.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old page");
    }
    ScriptedPrompter prompter({Prompt::Answer::No});
    // The folder is passed without a trailing separator here, unlike in writesPageByteForByte, so
    // the writers have to accept both forms.
    QCOMPARE(writer(dir.path(), prompter, *m_cp).status, FileWriteResult::Skipped);
    QCOMPARE(prompter.asked().size(), 1);
    QCOMPARE(prompter.asked().first().text,
             u"指定されたﾌｫﾙﾀﾞには既に\""_s + fileName + u"\"ﾌｧｲﾙが存在します。\r\n上書きしますか？"_s);
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old page"));
}

QTEST_GUILESS_MAIN(TestPageWriters)
#include "tst_PageWriters.moc"

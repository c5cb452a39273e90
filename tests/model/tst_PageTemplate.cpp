/*
 * Checks how a page template turns text into lines: @name@ inside a line takes a value, and a line
 * with nothing but //@name@ gives way to a block of lines. One table runs small texts against a
 * fixed set of values and blocks, a second compares the place names found in the program's pages
 * with a list, and the last test sends place-like quiz text through SettingsFileWriter. A data
 * function fills the columns that the test of the same name fetches, so column names and types
 * must agree on both sides.
 */
#include "AppIdentity.h"
#include "CodePage.h"
#include "CreditComment.h"
#include "PageTemplate.h"
#include "QuizDocument.h"
#include "SettingsFileWriter.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestPageTemplate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillsValuesAndBlocks_data();
    void fillsValuesAndBlocks();
    void everyPageOfTheProgramIsThere_data();
    void everyPageOfTheProgramIsThere();
    void aQuizTextThatLooksLikeAPlaceIsWrittenAsTyped();
};

void TestPageTemplate::fillsValuesAndBlocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // clang-format off
    QTest::newRow("plain lines, the last LF ends the last line")
        << u"one\n\ntwo\n"_s << QStringList{u"one"_s, u""_s, u"two"_s};
    QTest::newRow("values inside lines") << u"var a=@a@;//@c-d@ and @a@\n"_s << QStringList{u"var a=1;//x and 1"_s};
    // The value of b is itself @a@, and the result is [@a@], not [1]: inserted text is not
    // searched for places.
    QTest::newRow("a value is never read again") << u"[@b@]\n"_s << QStringList{u"[@a@]"_s};
    // The block's lines come out without the two spaces that stand before //@many@.
    QTest::newRow("a block of many lines") << u"<\n  //@many@\n>\n"_s << QStringList{u"<"_s, u"m1"_s, u"m2"_s, u">"_s};
    QTest::newRow("a block of none takes its line away") << u"<\n//@none@\n>\n"_s << QStringList{u"<"_s, u">"_s};
    QTest::newRow("an unknown block is none") << u"//@unknown@\n"_s << QStringList{};
    QTest::newRow("@ that names no place stays")
        << u"mail@example.com @media (x) a@b c\n"_s << QStringList{u"mail@example.com @media (x) a@b c"_s};
    // From the left: the first @ is followed by another @ and stays, @a@ gives 1, @b stops at a
    // space and stays, @c-d@ gives x. @_1@ is a valid name without a value and leaves nothing,
    // hence the two spaces. A digit opens no name, so @9 stays and the next @ opens @a@.
    QTest::newRow("an @ that opens no name is text, and the next may")
        << u"@@a@@ x@b c@c-d@ @_1@ @9@a@c-d@ end@\n"_s << QStringList{u"@1@ x@b cx  @91c-d@ end@"_s};
    // 9a, "a b" and the empty name break the name rule, so these lines stay as text. The tab
    // before and the space after //@many@ do not keep it from being a block line.
    QTest::newRow("a block's name is a value's name")
        << u"//@9a@\n//@a b@\n//@@\n\t//@many@ \n"_s << QStringList{u"//@9a@"_s, u"//@a b@"_s, u"//@@"_s, u"m1"_s, u"m2"_s};
    QTest::newRow("a comment with more than a block name is text")
        << u"//@a@ here\n"_s << QStringList{u"//1 here"_s};
    // Neither name is among the values and blocks the test passes in, so the template has to
    // supply both itself.
    QTest::newRow("the credit comment and the title are always at hand")
        << u"@title@\n    //@credit@\n"_s << (QStringList{AppIdentity::title()} + CreditComment::lines());
    // clang-format on
}

void TestPageTemplate::fillsValuesAndBlocks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const PageTemplate::Values values{{u"a"_s, u"1"_s}, {u"b"_s, u"@a@"_s}, {u"c-d"_s, u"x"_s}};
    const PageTemplate::Blocks blocks{{u"many"_s, {u"m1"_s, u"m2"_s}}, {u"none"_s, {}}};
    QCOMPARE(PageTemplate::fromText(text).lines(values, blocks), expected);
}

void TestPageTemplate::everyPageOfTheProgramIsThere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("places");
    // clang-format off
    QTest::newRow("index.html") << u"index.html"_s << QStringList{};
    QTest::newRow("main.html") << u"main.html"_s << QStringList{u"credit"_s, u"title"_s};
    QTest::newRow("score.html") << u"score.html"_s << QStringList{u"credit"_s};
    QTest::newRow("Quiz.html") << u"Quiz.html"_s << QStringList{u"answer-report"_s, u"credit"_s};
    QTest::newRow("end.html") << u"end.html"_s << QStringList{u"answer-report"_s, u"credit"_s};
    QTest::newRow("data.js") << u"data.js"_s << QStringList{u"Ans"_s, u"B_pass"_s, u"EndQ_N"_s, u"Max_T"_s,
        u"Qz"_s, u"ans"_s, u"comment"_s, u"credit"_s, u"fM"_s, u"imgN"_s, u"imgN2"_s, u"msg"_s, u"msg2"_s,
        u"tM"_s, u"timeC"_s};
    QTest::newRow("offline.html") << u"offline.html"_s << QStringList{u"body"_s, u"data"_s, u"engine"_s,
        u"fixedTime"_s, u"host"_s, u"images"_s, u"quizTitle"_s, u"review"_s, u"rules"_s, u"style"_s, u"title"_s};
    QTest::newRow("scorm-client.js") << u"scorm-client.js"_s << QStringList{u"mastery"_s};
    QTest::newRow("offline-engine.js") << u"offline-engine.js"_s << QStringList{};
    QTest::newRow("quiz-rules.js") << u"quiz-rules.js"_s << QStringList{};
    // clang-format on
}

void TestPageTemplate::everyPageOfTheProgramIsThere()
{
    QFETCH(QString, name);
    QFETCH(QStringList, places);
    const PageTemplate& page = PageTemplate::named(name);
    QVERIFY(!page.lines().isEmpty());
    QStringList found = page.placeholders();
    // Sorting both lists makes the order within the page irrelevant. Case counts, because data.js
    // has both Ans and ans, and a name reported twice would fail the comparison.
    found.sort(Qt::CaseSensitive);
    places.sort(Qt::CaseSensitive);
    QCOMPARE(found, places);
}

void TestPageTemplate::aQuizTextThatLooksLikeAPlaceIsWrittenAsTyped()
{
    QuizDocument document;
    document.QuestionCount = 1;
    // The document counts questions from 1 and the written file from 0, so this question's choices
    // appear as Ans[0].
    document.QuestionText(1) = u"@EndQ_N@ と @title@"_s;
    document.Choice(1, 0) = u"@msg@"_s;
    // This replaces the whole settings object, so msg has to be set after it.
    document.QuizSettings = QuizSettings::defaults();
    document.QuizSettings.msg = u"//@Ans@"_s;
    const QStringList lines = SettingsFileWriter::lines(document);
    QVERIFY(lines.contains(u"var Qz=new Array(\"@EndQ_N@ と @title@\");//----問題データ"_s));
    QVERIFY(lines.contains(u"Ans[0]=new Array(\"@msg@\");"_s));
    QVERIFY(lines.contains(u"var msg=\"//@Ans@\";//----前置きコメント"_s));
}

QTEST_GUILESS_MAIN(TestPageTemplate)
#include "tst_PageTemplate.moc"

/*
 * Checks an Aiken reader and writer against fixed texts: which questions come out, which problems
 * are reported at which line, and which bytes are written. Each data table pairs an input with its
 * expected result, and Qt Test runs the function of the same name once per row. Most reading goes
 * through the helper read(), which needs the code page that initTestCase() loads, so that slot has
 * to run first. The last table tests a separate step, the choice of a format from a file's path
 * and bytes.
 */
#include "AikenFormat.h"
#include "CodePage.h"
#include "Fixtures.h"
#include "QuestionFile.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using Questions = QList<ImportedQuestion>;
using Problems = QList<Problem>;

// The right answer has to be the first of the choices. The line is the 1-based line where the
// question's text starts.
ImportedQuestion q(const QString& text, const QStringList& choices, int line)
{
    return {text, choices, line};
}

Problem at(int line, const QString& text)
{
    return {QString(), line, text};
}

} // namespace

// Moodle's Aiken text, read as Moodle reads it and written so that Moodle
// reads the same quiz back.
class TestAikenFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsTheExamplesOfMoodlesDocumentation();
    void readsAsMoodleReads_data();
    void readsAsMoodleReads();
    void reportsWhatItCannotRead_data();
    void reportsWhatItCannotRead();
    void writesWhatMoodleReadsBack();
    void reportsWhatAikenCannotHold_data();
    void reportsWhatAikenCannotHold();
    void aTextFileIsReadByWhatItHolds_data();
    void aTextFileIsReadByWhatItHolds();

private:
    // Encodes to UTF-8 first because the format takes bytes, as from a file. It dereferences m_cp,
    // so it must not run before initTestCase().
    ImportedQuestions read(const QString& text) const { return AikenFormat().read(text.toUtf8(), {*m_cp}); }

    // Owned by the test object and shared by its tests; null until initTestCase() fills it.
    std::unique_ptr<CodePage> m_cp;
};

void TestAikenFormat::initTestCase()
{
    // Qt Test finds this slot by its name and calls it once before the first test.
    m_cp = CodePage::cp932();
}

// The right answer comes first, the others keep their order.
void TestAikenFormat::readsTheExamplesOfMoodlesDocumentation()
{
    const ImportedQuestions read = AikenFormat().read(Fixtures::read(u"format/moodle-docs.aiken"_s), {*m_cp});
    QCOMPARE(read.problems, Problems());
    QCOMPARE(read.questions,
             (Questions{
                 q(u"What is the correct answer to this question?"_s,
                   {u"Must be this one!"_s, u"Is it this one?"_s, u"Maybe this answer?"_s, u"Possibly this one?"_s}, 1),
                 q(u"Which LMS has the most quiz import formats?"_s,
                   {u"Moodle"_s, u"ATutor"_s, u"Claroline"_s, u"Blackboard"_s, u"WebCT"_s, u"Ilias"_s}, 8),
                 q(u"日本の首都は？"_s, {u"東京"_s, u"大阪"_s}, 17)}));
}

void TestAikenFormat::readsAsMoodleReads_data()
{
    QTest::addColumn<QString>("aiken");
    QTest::addColumn<Questions>("expected");

    // clang-format off
    QTest::newRow("no blank line between")  << u"Q1\nA. a\nB. b\nANSWER: A\nQ2\nA. c\nB. d\nANSWER: B\n"_s
                                            << Questions{q(u"Q1"_s, {u"a"_s, u"b"_s}, 1), q(u"Q2"_s, {u"d"_s, u"c"_s}, 5)};
    // Spaces go at both ends of a line and after the letter. The answer is B, so b moves to the
    // front and a follows.
    QTest::newRow("spaces around")          << u"  Q  \n  A.  a  \n B. b\n ANSWER:  B \n"_s << Questions{q(u"Q"_s, {u"b"_s, u"a"_s}, 1)};
    QTest::newRow("a question of two lines") << u"1行目\n2行目\nA. a\nB. b\nANSWER: A"_s << Questions{q(u"1行目\n2行目"_s, {u"a"_s, u"b"_s}, 1)};
    // While no question is open, a line is its text even if it looks like a choice. The second
    // "A." line is then the first choice.
    QTest::newRow("a question like a choice first") << u"A. は正しい？\nA. はい\nB. いいえ\nANSWER: A"_s
                                            << Questions{q(u"A. は正しい？"_s, {u"はい"_s, u"いいえ"_s}, 1)};
    QTest::newRow("HTML kept as written")   << u"<b>Q</b>\nA. x<y\nB. y\nANSWER: A"_s << Questions{q(u"<b>Q</b>"_s, {u"x<y"_s, u"y"_s}, 1)};
    // Ten is the most a question may hold. J is the tenth choice, so "10" moves to the front and 1
    // to 9 keep their order behind it.
    QTest::newRow("ten choices")            << u"Q\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nG. 7\nH. 8\nI. 9\nJ. 10\nANSWER: J"_s
                                            << Questions{q(u"Q"_s, {u"10"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}, 1)};
    // clang-format on
}

void TestAikenFormat::readsAsMoodleReads()
{
    QFETCH(QString, aiken);
    QFETCH(Questions, expected);
    const ImportedQuestions result = read(aiken);
    QCOMPARE(result.problems, Problems());
    QCOMPARE(result.questions, expected);
}

void TestAikenFormat::reportsWhatItCannotRead_data()
{
    QTest::addColumn<QString>("aiken");
    QTest::addColumn<Problems>("expected");

    // clang-format off
    QTest::newRow("no answer line")          << u"Q\nA. a\nB. b\n"_s << Problems{at(1, u"ANSWER: の行がありません"_s)};
    QTest::newRow("an answer of no choice")  << u"Q\nA. a\nB. b\nANSWER: C\n"_s << Problems{at(1, u"ANSWER: C に当たる選択肢がありません"_s)};
    QTest::newRow("no choices")              << u"Q\nANSWER: A\n"_s << Problems{at(1, u"選択肢がありません"_s)};
    QTest::newRow("a line among the choices") << u"Q\nA. a\nほか\nB. b\nANSWER: A\n"_s
                                             << Problems{at(1, u"選択肢の間に、A. や B) で始まらない行があります"_s)};
    QTest::newRow("eleven choices")          << u"Q\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nG. 7\nH. 8\nI. 9\nJ. 10\nK. 11\nANSWER: A"_s
                                             << Problems{at(1, u"選択肢が10個を超えています"_s)};
    QTest::newRow("the next one still read") << u"Q\nANSWER: A\n\nR\nA. a\nANSWER: A\n\nS\nA. b\n"_s
                                             << Problems{at(1, u"選択肢がありません"_s), at(8, u"ANSWER: の行がありません"_s)};
    QTest::newRow("nothing")                 << u"\n\n"_s << Problems{at(0, u"問題がありません"_s)};
    // clang-format on
}

void TestAikenFormat::reportsWhatItCannotRead()
{
    QFETCH(QString, aiken);
    QFETCH(Problems, expected);
    QCOMPARE(read(aiken).problems, expected);
}

// Each question as Moodle's documentation writes one, read back the same.
void TestAikenFormat::writesWhatMoodleReadsBack()
{
    // The empty second choice is a gap. The writer skips it and letters the rest without a hole,
    // so 大阪 becomes B and not C.
    const Questions questions{q(u"日本の首都は？"_s, {u"東京"_s, QString(), u"大阪"_s, u"京都"_s}, 1),
                              q(u"<b>1+1</b>は？"_s, {u"2"_s, u"3"_s}, 2)};
    const WrittenQuestions written = AikenFormat().write(questions);
    QCOMPARE(written.problems, Problems());
    // The bytes start with the UTF-8 byte order mark, which the reader must take off again, or the
    // first question's text would not compare equal below.
    QCOMPARE(written.bytes, "\xEF\xBB\xBF"
                            "日本の首都は？\nA. 東京\nB. 大阪\nC. 京都\nANSWER: A\n\n"
                            "<b>1+1</b>は？\nA. 2\nB. 3\nANSWER: A\n\n"_ba);
    const ImportedQuestions back = AikenFormat().read(written.bytes, {*m_cp});
    QCOMPARE(back.problems, Problems());
    QCOMPARE(back.questions, (Questions{q(u"日本の首都は？"_s, {u"東京"_s, u"大阪"_s, u"京都"_s}, 1),
                                        q(u"<b>1+1</b>は？"_s, {u"2"_s, u"3"_s}, 7)}));
}

void TestAikenFormat::reportsWhatAikenCannotHold_data()
{
    QTest::addColumn<ImportedQuestion>("question");
    QTest::addColumn<QString>("problem");

    // clang-format off
    QTest::newRow("a written answer")  << q(u"Q"_s, {u"答え"_s}, 1) << u"記述式の問題は Aiken に書き出せません (選択肢が2つ以上要ります)"_s;
    // Reading accepts a question of two lines, but writing refuses one, so not all that can be
    // read can be written again.
    QTest::newRow("a line break")      << q(u"1行目\n2行目"_s, {u"a"_s, u"b"_s}, 1) << u"改行のある問題文や選択肢は Aiken に書き出せません"_s;
    QTest::newRow("like a choice")     << q(u"B) どちら？"_s, {u"a"_s, u"b"_s}, 1) << u"問題文が A. や ANSWER: で始まるため、Moodle は選択肢として読みます"_s;
    QTest::newRow("spaces at the end") << q(u"Q"_s, {u"a "_s, u"b"_s}, 1) << u"前後に空白のある選択肢は、Moodle が空白を取って読みます"_s;
    // clang-format on
}

void TestAikenFormat::reportsWhatAikenCannotHold()
{
    QFETCH(ImportedQuestion, question);
    QFETCH(QString, problem);
    // A good question goes first, so the message has to name the second one, and the good one
    // shows whether anything is still written.
    const WrittenQuestions written = AikenFormat().write({q(u"Q"_s, {u"a"_s, u"b"_s}, 1), question});
    QCOMPARE(written.problems, (Problems{at(0, u"2問目: "_s + problem)}));
    // One question that cannot be held leaves the whole output empty, not just its own part.
    QVERIFY(written.bytes.isEmpty());
}

void TestAikenFormat::aTextFileIsReadByWhatItHolds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");

    // clang-format off
    QTest::newRow("Aiken as .txt")  << u"問題.txt"_s << "Q\nA. a\nB. b\nANSWER: A\n"_ba << u"aiken"_s;
    // The path is the same .txt in the first four rows, so only the bytes can decide between the
    // formats.
    QTest::newRow("GIFT as .txt")   << u"問題.txt"_s << "Q{=a ~b}\n"_ba << u"gift"_s;
    QTest::newRow("a table")        << u"問題.txt"_s << "Q\ta\tb\r\n"_ba << u"tsv"_s;
    // The tab wins over the "ANSWER:" at the start of the line, so a table whose first cell looks
    // like Aiken stays a table.
    QTest::newRow("ANSWER: in a table") << u"問題.txt"_s << "ANSWER: A\ta\r\n"_ba << u"tsv"_s;
    QTest::newRow("the ending")     << u"問題.aiken"_s << "Q\nA. a\nANSWER: A\n"_ba << u"aiken"_s;
    // clang-format on
}

void TestAikenFormat::aTextFileIsReadByWhatItHolds()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    const QuestionFormat* found = QuestionFile::formatOf(path, bytes);
    // A null result ends the row here, before the pointer is used in the next line.
    QVERIFY(found);
    QCOMPARE(found->name(), format);
}

// Runs without a GUI application. The moc file has to be included below because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestAikenFormat)
#include "tst_AikenFormat.moc"

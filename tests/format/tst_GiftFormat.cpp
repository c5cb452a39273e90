/*
 * Checks a GIFT reader and writer: the questions read, the kinds of question refused, the exact
 * text written, and the reading of long banks. The reader takes text and gives questions and
 * problems, each with its line; the writer takes questions and gives either bytes or problems. The
 * two meet in the test that writes a list, compares it with the expected text and reads that text
 * back. The last two tests use input larger than several of the reader's pieces and check that
 * cutting it changes neither the results, their order, their lines nor the limits.
 */
#include "Fixtures.h"
#include "GiftReader.h"
#include "GiftWriter.h"
#include "QuizStore.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Questions = QList<ImportedQuestion>;
using Problems = QList<Problem>;

// The right answer goes first. The line is where the question itself starts, after any comment
// lines above it.
ImportedQuestion q(const QString& text, const QStringList& choices, int line)
{
    return {text, choices, line};
}

Problem at(int line, const QString& text)
{
    return {QString(), line, text};
}

// Builds the message shared by the refused kinds, so the tables need to name only the kind.
QString unsupported(const QString& kind)
{
    return u"対応していない種類の問題です: "_s + kind;
}

} // namespace

// Reading and writing are called as static functions, so the tests share no state and can run in
// any order.
class TestGiftFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAsMoodleReads_data();
    void readsAsMoodleReads();
    void reportsWhatAQuizCannotHold_data();
    void reportsWhatAQuizCannotHold();
    void readsABankOfEveryKind();
    void writesWhatMoodleReadsBack_data();
    void writesWhatMoodleReadsBack();
    void escapesEachMarkAlone_data();
    void escapesEachMarkAlone();
    void reportsWhatMoodleWouldReadAsAnotherKind_data();
    void reportsWhatMoodleWouldReadAsAnotherKind();
    void aLongBankReadsAsItsPartsDo_data();
    void aLongBankReadsAsItsPartsDo();
    void aLongBankKeepsTheLimits();
};

void TestGiftFormat::readsAsMoodleReads_data()
{
    QTest::addColumn<QString>("gift");
    QTest::addColumn<Questions>("expected");

    QTest::newRow("title and choices") << u"::t::Q {=a ~b ~c}"_s << Questions{q(u"Q"_s, {u"a"_s, u"b"_s, u"c"_s}, 1)};
    QTest::newRow("[html] dropped") << u"[html]<b>Q</b>{=a ~b}"_s << Questions{q(u"<b>Q</b>"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("[moodle] dropped") << u"[moodle]Q{=a ~b}"_s << Questions{q(u"Q"_s, {u"a"_s, u"b"_s}, 1)};
    // The reader turns Markdown into HTML, since the format of a text is not kept with the
    // question.
    QTest::newRow("[markdown] shown as Moodle shows it")
        << u"[markdown]**Q**{=a ~b}"_s << Questions{q(u"<strong>Q</strong>"_s, {u"a"_s, u"b"_s}, 1)};
    // A quiz text is HTML, so the marks of a plain text have to be escaped, or "<b" would start a
    // tag.
    QTest::newRow("[plain] shown as written")
        << u"[plain]a<b & c{=x ~y}"_s << Questions{q(u"a&lt;b &amp; c"_s, {u"x"_s, u"y"_s}, 1)};
    QTest::newRow("another bracket is text") << u"[note]Q{=a ~b}"_s << Questions{q(u"[note]Q"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("marker after the title") << u"::t::[html]Q{=a ~b}"_s << Questions{q(u"Q"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("marker before an answer")
        << u"Q{=[html]<i>a</i> ~b}"_s << Questions{q(u"Q"_s, {u"<i>a</i>"_s, u"b"_s}, 1)};
    QTest::newRow("Moodle's export of a short answer")
        << u"// question: 1  name: Q\n::Q::[html]Q{\n\t=%100%answer#well done\n}"_s
        << Questions{q(u"Q"_s, {u"answer"_s}, 2)};
    QTest::newRow("short answer without =") << u"Q{answer}"_s << Questions{q(u"Q"_s, {u"answer"_s}, 1)};
    // The ~ makes this a multiple choice, so the arrow is only text. With nothing but = answers,
    // arrows make a matching question, which is refused.
    QTest::newRow("-> inside a multiple-choice answer")
        << u"Q{=a->b ~c}"_s << Questions{q(u"Q"_s, {u"a->b"_s, u"c"_s}, 1)};
    QTest::newRow("\\n in an [html] text is a break of its source")
        << u"[html]line1\\nline2{=a ~b}"_s << Questions{q(u"line1 line2"_s, {u"a"_s, u"b"_s}, 1)};
    // A <BR> put here would break the tag in two. The escaped colon shows that the other escapes
    // still work inside the attribute.
    QTest::newRow("\\n inside an [html] attribute leaves the tag whole")
        << u"[html]<p style=\"text-indent\\:\\n-18pt\">Q</p>{=a ~b}"_s
        << Questions{q(u"<p style=\"text-indent: -18pt\">Q</p>"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("\\n in a [markdown] text")
        << u"[markdown]*a*\\nb{=a ~b}"_s << Questions{q(u"<em>a</em> b"_s, {u"a"_s, u"b"_s}, 1)};
    // Moodle's own format is used when no marker is given. It shows breaks, so \n becomes <BR>,
    // where the [html] row above has a space.
    QTest::newRow("\\n in Moodle's own format is a break")
        << u"line1\\nline2{=a ~b}"_s << Questions{q(u"line1<BR>line2"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("\\n at a text's end is trimmed") << u"Q\\n{=a\\n ~b}"_s << Questions{q(u"Q"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("line break in Moodle's own format")
        << u"line1\nline2{=a ~b}"_s << Questions{q(u"line1<BR>line2"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("line break in HTML is a space")
        << u"[html]line1\nline2{=a ~b}"_s << Questions{q(u"line1 line2"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("\\\\ is one backslash")
        << u"C:\\\\dir{=\\\\ ~a\\\\\\=b}"_s << Questions{q(u"C:\\dir"_s, {u"\\"_s, u"a\\=b"_s}, 1)};
    QTest::newRow("title with an escaped colon") << u"::a\\:b::Q{=x ~y}"_s << Questions{q(u"Q"_s, {u"x"_s, u"y"_s}, 1)};
    // Without a closing :: there is no title, but the opening colons are still dropped from the
    // text.
    QTest::newRow("title without its end") << u"::Q{=x ~y}"_s << Questions{q(u"Q"_s, {u"x"_s, u"y"_s}, 1)};
    QTest::newRow("CR-only line ends") << u"Q1{=a ~b}\r\rQ2{=c}\r"_s
                                       << Questions{q(u"Q1"_s, {u"a"_s, u"b"_s}, 1), q(u"Q2"_s, {u"c"_s}, 3)};
    QTest::newRow("CR LF line ends") << u"Q1{=a ~b}\r\n\r\nQ2{=c}\r\n"_s
                                     << Questions{q(u"Q1"_s, {u"a"_s, u"b"_s}, 1), q(u"Q2"_s, {u"c"_s}, 3)};
    QTest::newRow("feedback dropped") << u"Q{=a#good ~b#bad ####general}"_s
                                      << Questions{q(u"Q"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("escaped specials") << u"a\\=b？{=\\{正\\} ~\\~誤 ~\\#1}"_s
                                      << Questions{q(u"a=b？"_s, {u"{正}"_s, u"~誤"_s, u"#1"_s}, 1)};
    // The ~ opens an answer which the = at once ends. That empty wrong answer is left out, and a
    // is the right one.
    QTest::newRow("= right after ~ leaves an empty answer, not shown")
        << u"Q{~=a ~b}"_s << Questions{q(u"Q"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("a weight of naught is a wrong answer")
        << u"Q{=a ~%0%b}"_s << Questions{q(u"Q"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("an answer over two lines") << u"Q{=a\nb ~c}"_s << Questions{q(u"Q"_s, {u"a<BR>b"_s, u"c"_s}, 1)};
    // The break before the # belongs to the answer and is kept. In the next row it stands in the
    // feedback and goes with it.
    QTest::newRow("a break before an answer's feedback")
        << u"Q{=a\nb#good ~c}"_s << Questions{q(u"Q"_s, {u"a<BR>b"_s, u"c"_s}, 1)};
    QTest::newRow("a break in an answer's feedback only")
        << u"Q{=a#good\nwork ~c}"_s << Questions{q(u"Q"_s, {u"a"_s, u"c"_s}, 1)};
    // Only the ends are trimmed: the two spaces inside stay, and &amp; is neither decoded nor
    // escaped again.
    QTest::newRow("breaks around an answer are trimmed")
        << u"Q{=\n x  y&amp;z\n ~c}"_s << Questions{q(u"Q"_s, {u"x  y&amp;z"_s, u"c"_s}, 1)};
    QTest::newRow("breaks around an HTML answer are trimmed")
        << u"[html]Q{=\n x  <b>y</b>\n ~c}"_s << Questions{q(u"Q"_s, {u"x  <b>y</b>"_s, u"c"_s}, 1)};
    QTest::newRow("an escaped break in an answer")
        << u"Q{=a\\nb ~c}"_s << Questions{q(u"Q"_s, {u"a<BR>b"_s, u"c"_s}, 1)};
    // A marker in front of an answer holds for that answer alone, here escaping its < as in a
    // plain text.
    QTest::newRow("a plain answer's marks") << u"Q{=[plain]a<b ~c}"_s << Questions{q(u"Q"_s, {u"a&lt;b"_s, u"c"_s}, 1)};
    QTest::newRow("answers on their own lines")
        << u"::t::Q?{\n=a\n~b\n~c\n}"_s << Questions{q(u"Q?"_s, {u"a"_s, u"b"_s, u"c"_s}, 1)};
    QTest::newRow("comment lines inside a question")
        << u"// c\nQ{\n// inside\n=a ~b}"_s << Questions{q(u"Q"_s, {u"a"_s, u"b"_s}, 2)};
    QTest::newRow("indented lines, a comment among the answers, no last break")
        << u"  Q{\n\t=a  \n// note\n ~b }"_s << Questions{q(u"Q"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("a comment ending a question, a comment-only block")
        << u"Q1{=a}\n// x\n\n// y\n\nQ2{=b}\n"_s << Questions{q(u"Q1"_s, {u"a"_s}, 1), q(u"Q2"_s, {u"b"_s}, 6)};
    QTest::newRow("category block passed over")
        << u"$CATEGORY: $course$/x\n\nQ{=a}"_s << Questions{q(u"Q"_s, {u"a"_s}, 3)};
    // QString::trimmed() would also take away U+3000, which is a space to Qt. The reader has to
    // trim the tabs and keep the ideographic space as part of the text.
    QTest::newRow("tabs trimmed, an ideographic space kept")
        << u"\tQ\u3000\t{\t=\ta\t ~b\t}\t"_s << Questions{q(u"Q\u3000"_s, {u"a"_s, u"b"_s}, 1)};
    QTest::newRow("ideographic space kept") << u"\u3000Q\u3000{=a}"_s << Questions{q(u"\u3000Q\u3000"_s, {u"a"_s}, 1)};
    QTest::newRow("zero-weight answer is wrong") << u"Q{=a ~%0%b}"_s << Questions{q(u"Q"_s, {u"a"_s, u"b"_s}, 1)};
}

void TestGiftFormat::readsAsMoodleReads()
{
    QFETCH(QString, gift);
    QFETCH(Questions, expected);
    // The reader gets text that is already decoded, so byte order marks and encodings play no part
    // in this table.
    const ImportedQuestions read = GiftReader::read(gift);
    QCOMPARE(read.problems, Problems());
    QCOMPARE(read.questions, expected);
}

void TestGiftFormat::reportsWhatAQuizCannotHold_data()
{
    QTest::addColumn<QString>("gift");
    QTest::addColumn<Problems>("expected");

    // Without a = in front, T is the mark for true. The writer's table below has {=TRUE}, which is
    // an ordinary written answer.
    QTest::newRow("true/false") << u"Q{T}"_s << Problems{at(1, unsupported(u"○×問題 (true/false)"_s))};
    QTest::newRow("true/false with feedback")
        << u"Q{TRUE#fb}"_s << Problems{at(1, unsupported(u"○×問題 (true/false)"_s))};
    QTest::newRow("numerical") << u"Q{#3:1}"_s << Problems{at(1, unsupported(u"数値問題 (numerical)"_s))};
    QTest::newRow("matching") << u"Q{=a -> 1 =b -> 2}"_s
                              << Problems{at(1, unsupported(u"組み合わせ問題 (matching)"_s))};
    QTest::newRow("essay") << u"Q{}"_s << Problems{at(1, unsupported(u"記述問題 (essay)"_s))};
    QTest::newRow("description") << u"Only text"_s << Problems{at(1, unsupported(u"説明文 (description)"_s))};
    // Weights that share the credit and no = answer make a question with several right answers.
    // With a full right answer beside it, as in "partial credit" below, the same 50% gives another
    // message.
    QTest::newRow("multiple answers") << u"Q{~%50%a ~%50%b ~c}"_s
                                      << Problems{at(1, unsupported(u"正解を複数選ぶ問題 (multiple answers)"_s))};
    QTest::newRow("two right answers") << u"Q{=a =b ~c}"_s << Problems{at(1, unsupported(u"正解が2つ以上ある問題"_s))};
    // A weight of 100% makes even a ~ answer right, so this has two right answers just as the row
    // above.
    QTest::newRow("a second right by weight")
        << u"Q{=a ~%100%b}"_s << Problems{at(1, unsupported(u"正解が2つ以上ある問題"_s))};
    QTest::newRow("partial credit") << u"Q{=a ~%50%b}"_s
                                    << Problems{at(1, unsupported(u"部分点のある問題 (partial credit)"_s))};
    QTest::newRow("penalty") << u"Q{=a ~%-50%b}"_s
                             << Problems{at(1, unsupported(u"部分点のある問題 (partial credit)"_s))};
    QTest::newRow("short answer with two answers")
        << u"Q{=a =b}"_s << Problems{at(1, unsupported(u"正解が2つ以上ある問題"_s))};
    // A single answer with a = is still refused if its weight is less than full.
    QTest::newRow("short answer with partial credit")
        << u"Q{=%50%a}"_s << Problems{at(1, unsupported(u"部分点のある問題 (partial credit)"_s))};
    // Text behind the closing brace puts the answers in the middle of the sentence, which is
    // another kind of question.
    QTest::newRow("missing word") << u"富士山は{=日本 ~中国}の山"_s
                                  << Problems{at(1, unsupported(u"穴埋め問題 (missing word)"_s))};
    QTest::newRow("brace not closed") << u"Q{=a ~b"_s << Problems{at(1, u"答えを囲む { } が対になっていません"_s)};
    QTest::newRow("brace closed first") << u"Q}{=a ~b"_s << Problems{at(1, u"答えを囲む { } が対になっていません"_s)};
    // One ~ answer is a choice with nothing to choose from. A single = answer would be a written
    // answer and is accepted.
    QTest::newRow("one choice") << u"Q{~a}"_s << Problems{at(1, u"答えが2つ以上必要です"_s)};
    QTest::newRow("empty correct answer") << u"Q{= ~b}"_s << Problems{at(1, u"問題「Q」の正解が空です"_s)};
    QTest::newRow("eleven answers") << u"Q{=1 ~2 ~3 ~4 ~5 ~6 ~7 ~8 ~9 ~10 ~11}"_s
                                    << Problems{at(1, u"答えが10個を超えています"_s)};
    QTest::newRow("control character") << u"Q\x01{=a}"_s << Problems{at(1, u"制御文字 (U+0001) が含まれています"_s)};
    // The control character is on the second line, but the problem carries the line where the
    // question starts.
    QTest::newRow("a control character far into a block") << u"長い問題文がここに続きます。\n二行目です\x1B{=a}"_s
                                                          << Problems{at(1, u"制御文字 (U+001B) が含まれています"_s)};
    // The reader uses these code points, U+FDD0 to U+FDD7, for escaped marks while it works. Found
    // in the input they would be taken for such marks, so the question is refused.
    QTest::newRow("a character the reader keeps for escapes")
        << u"Q\uFDD0{=a}"_s << Problems{at(1, u"使えない文字 (U+FDD0) が含まれています"_s)};
    QTest::newRow("the last of those, far into a block")
        << u"長い問題文がここに続きます\uFDD7{=a}"_s << Problems{at(1, u"使えない文字 (U+FDD7) が含まれています"_s)};
    // U+FDD0 comes first in the text, yet the control character is the one named, and a block
    // gives one problem and not two.
    QTest::newRow("a control character before one of those")
        << u"Q\uFDD0\x02{=a}"_s << Problems{at(1, u"制御文字 (U+0002) が含まれています"_s)};
    QTest::newRow("every problem, by line")
        << u"A{=a}\n\nB{T}\n\nC{=c}\n\n// x\nD{#1}\n"_s
        << Problems{at(3, unsupported(u"○×問題 (true/false)"_s)), at(8, unsupported(u"数値問題 (numerical)"_s))};
    QTest::newRow("no question") << u"// only a comment\n\n$CATEGORY: x\n"_s << Problems{at(0, u"問題がありません"_s)};
}

void TestGiftFormat::reportsWhatAQuizCannotHold()
{
    QFETCH(QString, gift);
    QFETCH(Problems, expected);
    // Only the problems are compared, so a row may also hold good questions.
    QCOMPARE(GiftReader::read(gift).problems, expected);
}

// A bank with one question of every kind Moodle knows, in the forms Moodle's
// documentation shows; the two a quiz holds are read, the others named.
void TestGiftFormat::readsABankOfEveryKind()
{
    // The fixture's line numbers are written out below, so any line added to it or removed from it
    // shifts the ones that follow.
    const ImportedQuestions read = GiftReader::read(QString::fromUtf8(Fixtures::read(u"format/every-kind.gift"_s)));
    // The right answer comes first whatever its place in the file. A short answer is a question
    // with one choice.
    QCOMPARE(read.questions,
             (Questions{q(u"Who's buried in Grant's tomb?"_s, {u"no one"_s, u"Grant"_s, u"Jefferson"_s}, 4),
                        q(u"What is the capital of Japan?"_s, {u"Tokyo"_s}, 16),
                        q(u"What is two plus two?"_s, {u"four"_s}, 19)}));
    // Together the two lists account for 13 blocks: 3 are read and 10 refused, each in the order
    // of the file.
    QCOMPARE(
        read.problems,
        (Problems{at(7, unsupported(u"穴埋め問題 (missing word)"_s)), at(10, unsupported(u"○×問題 (true/false)"_s)),
                  at(13, unsupported(u"正解が2つ以上ある問題"_s)), at(22, unsupported(u"組み合わせ問題 (matching)"_s)),
                  at(28, unsupported(u"数値問題 (numerical)"_s)), at(31, unsupported(u"数値問題 (numerical)"_s)),
                  at(34, unsupported(u"正解を複数選ぶ問題 (multiple answers)"_s)),
                  at(41, unsupported(u"記述問題 (essay)"_s)), at(44, unsupported(u"説明文 (description)"_s)),
                  at(47, unsupported(u"部分点のある問題 (partial credit)"_s))}));
}

void TestGiftFormat::writesWhatMoodleReadsBack_data()
{
    QTest::addColumn<Questions>("questions");
    QTest::addColumn<QString>("gift");

    // The title is the position in the list. The empty choice is skipped, so c follows a directly.
    QTest::newRow("choices, gaps closed")
        << Questions{q(u"Q"_s, {u"a"_s, QString(), u"c"_s}, 1)} << u"::Q1::Q {=a ~c}\n\n"_s;
    QTest::newRow("written answer") << Questions{q(u"Q"_s, {u"答え"_s}, 1)} << u"::Q1::Q {=答え}\n\n"_s;
    QTest::newRow("Moodle's specials escaped") << Questions{q(u"a=b {c} #d :e \\f ~g"_s, {u"x"_s}, 1)}
                                               << u"::Q1::a\\=b \\{c\\} \\#d \\:e \\\\f \\~g {=x}\n\n"_s;
    // A text that begins with a marker of its own gets [moodle] in front, so that the reader takes
    // off that one and leaves [html] as text. The choice z does not need it.
    QTest::newRow("a text that starts like a format marker") << Questions{q(u"[html]x"_s, {u"[plain]y"_s, u"z"_s}, 1)}
                                                             << u"::Q1::[moodle][html]x {=[moodle][plain]y ~z}\n\n"_s;
    QTest::newRow("-> in a choice of several")
        << Questions{q(u"Q"_s, {u"a->b"_s, u"c"_s}, 1)} << u"::Q1::Q {=a->b ~c}\n\n"_s;
    // The = in front keeps TRUE an answer. As {TRUE} alone it would be a true/false question.
    QTest::newRow("True as a written answer") << Questions{q(u"Q"_s, {u"TRUE"_s}, 1)} << u"::Q1::Q {=TRUE}\n\n"_s;
    // Beside other choices a right answer may start with %50%. Alone it would be read as partial
    // credit, which the writer reports instead.
    QTest::newRow("%n% in the right answer of several")
        << Questions{q(u"Q"_s, {u"%50%a"_s, u"b"_s}, 1)} << u"::Q1::Q {=%50%a ~b}\n\n"_s;
}

// Each is written as listed and read back as the same question.
void TestGiftFormat::writesWhatMoodleReadsBack()
{
    QFETCH(Questions, questions);
    QFETCH(QString, gift);
    const WrittenQuestions written = GiftWriter::write(questions);
    QCOMPARE(written.problems, Problems());
    // The byte order mark is checked here and kept out of the table.
    QCOMPARE(written.bytes, "\xEF\xBB\xBF" + gift.toUtf8());
    // The expected text is read, not the bytes. They are known to be equal at this point, apart
    // from the mark at the start.
    const ImportedQuestions read = GiftReader::read(gift);
    QCOMPARE(read.problems, Problems());
    // Has to come before the loop, which uses one index for both lists; a failure ends the row
    // here.
    QCOMPARE(read.questions.size(), questions.size());
    for (qsizetype i = 0; i < questions.size(); ++i) {
        QStringList choices = questions[i].choices;
        // The writer closes gaps, so they are taken out of the expected choices too. Lines are not
        // compared, since those in the table are not lines of the written text.
        choices.removeAll(QString());
        QCOMPARE(read.questions[i].text, questions[i].text);
        QCOMPARE(read.questions[i].choices, choices);
    }
}

void TestGiftFormat::escapesEachMarkAlone_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("written");
    // The backslash is in the list as well: left as it is, it would turn the next character into
    // an escape.
    for (const QString& mark : {u"\\"_s, u"#"_s, u"="_s, u"~"_s, u"{"_s, u"}"_s, u":"_s})
        QTest::newRow(qPrintable(mark)) << mark << u"\\"_s + mark;
    // A line feed becomes a backslash and the letter n. CR LF gives a single one and a CR alone
    // nothing, so the CR is dropped in each case.
    QTest::newRow("line feed") << u"\n"_s << u"\\n"_s;
    QTest::newRow("CR LF") << u"\r\n"_s << u"\\n"_s;
    QTest::newRow("CR") << u"\r"_s << QString();
}

// A text with one mark, at any place, is escaped: most texts hold none.
void TestGiftFormat::escapesEachMarkAlone()
{
    QFETCH(QString, mark);
    QFETCH(QString, written);
    // Holds none of the marks itself, so the one put in is the only character to change.
    const QString text = u"問題文の終わりまであと少しです"_s;
    // The loop runs up to and including the size, so the mark also stands behind the last
    // character. Here the variable at hides the function of that name.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        const QString marked = text.first(at) + mark + text.sliced(at);
        const QString expected = text.first(at) + written + text.sliced(at);
        const WrittenQuestions out = GiftWriter::write(Questions{q(marked, {u"x"_s}, 1)});
        // The first three bytes are the byte order mark.
        QCOMPARE(QString::fromUtf8(out.bytes.sliced(3)), u"::Q1::"_s + expected + u" {=x}\n\n"_s);
    }
}

void TestGiftFormat::reportsWhatMoodleWouldReadAsAnotherKind_data()
{
    QTest::addColumn<Questions>("questions");
    QTest::addColumn<Problems>("expected");

    // The first question is good, so the message must count to the second. An arrow is a problem
    // only where there is a single answer, as among several it is plain text.
    QTest::newRow("-> in a written answer")
        << Questions{q(u"A"_s, {u"a"_s, u"b"_s}, 1), q(u"B"_s, {u"x->y"_s}, 2)}
        << Problems{at(0, u"2問目: 正解に -> があるため、Moodle は組み合わせ問題として読みます"_s)};
    QTest::newRow("%n% before a written answer")
        << Questions{q(u"A"_s, {u"%50%a"_s}, 1)}
        << Problems{at(0, u"1問目: 正解が %…% で始まるため、Moodle は部分点として読みます"_s)};
    // A wrong choice with %25% in front would carry that credit, so it is reported and quoted,
    // while the right answer of several may start that way.
    QTest::newRow("%n% before another choice")
        << Questions{q(u"A"_s, {u"a"_s, u"%25%b"_s}, 1)}
        << Problems{at(0, u"1問目: 選択肢「%25%b」は %…% で始まるため、Moodle は部分点として読みます"_s)};
}

void TestGiftFormat::reportsWhatMoodleWouldReadAsAnotherKind()
{
    QFETCH(Questions, questions);
    QFETCH(Problems, expected);
    const WrittenQuestions written = GiftWriter::write(questions);
    QCOMPARE(written.problems, expected);
    // One bad question holds back the whole output, including the good one before it in the first
    // row.
    QVERIFY(written.bytes.isEmpty());
}

// A long bank is read in pieces side by side. Read whole, it must give what
// its parts give read one by one, their lines counted on.
void TestGiftFormat::aLongBankReadsAsItsPartsDo_data()
{
    // A row is a list of parts and not one text, because the test needs to read them singly as
    // well as joined.
    QTest::addColumn<QStringList>("parts");

    // 8 characters repeated 120 times make 960, so a few hundred parts are enough to fill several
    // pieces.
    const QString longText = QString(u"長い問題文です。"_s).repeated(120);
    // Each kind ends with a blank line, so a part means the same alone and in the middle of the
    // bank. They mix good questions, refused ones, comments at either end, a line of spaces
    // between two questions and both sorts of line end.
    const QStringList kinds{
        u"::題::"_s + longText + u"{=正解 ~誤答 ~別の誤答}\n\n"_s,
        u"// 注釈\n"_s + longText + u"\n二行目{\n=あ\n~い\n}\n\n"_s,
        longText + u"{T}\n\n"_s,
        u"A{=a}\n   \nB{= ~b}\n\n\n"_s,
        longText + u"{=答え}\r\n\r\n"_s,
        u"C{=c}\n// 末尾の注釈\n\n"_s,
        longText + u"\x01{=a}\n\n"_s,
    };
    // The seven kinds take turns, which puts each of them at many different distances from the
    // places where the text is cut. The result stays at no more than 800 questions and problems,
    // below the limit of a thousand where whole and parts would differ.
    QStringList mixed;
    for (int k = 0; k < 700; ++k)
        mixed << kinds[k % kinds.size()];
    QTest::newRow("every kind, line feeds and CR LF") << mixed;

    // The number in each question makes them differ, so that a lost, doubled or swapped one shows.
    QStringList crlf;
    for (int k = 0; k < 400; ++k)
        crlf << longText + u"\r\n"_s + QString::number(k) + u"{=a ~b}\r\n\r\n"_s;
    QTest::newRow("CR LF only") << crlf;

    // Questions one line apart, with lines of spaces between them: no place
    // to cut until the very end.
    QStringList spaced;
    for (int k = 0; k < 300; ++k)
        spaced << longText + u"{=a}\n \n"_s;
    // The first truly empty line is the one before Y, so the text can be cut only there. Y is
    // refused and has no line break behind it.
    spaced << u"Z{=z}\n\nY{T}"_s;
    QTest::newRow("no blank line until the end") << spaced;

    // The 600th part is the CR LF kind and ends with a blank line, so the added question stands by
    // itself at the very end.
    QStringList unended = mixed.mid(0, 600);
    unended << u"最後の問題{=答え ~誤答}"_s;
    QTest::newRow("no line break at the end") << unended;
}

void TestGiftFormat::aLongBankReadsAsItsPartsDo()
{
    QFETCH(QStringList, parts);
    const QString whole = parts.join(QString());
    // Makes sure the text is long enough to be cut. If the piece size grew, the comparison below
    // could pass without testing any cut.
    QVERIFY(whole.size() > 4 * GiftReader::pieceSize);

    Questions questions;
    Problems problems;
    // The line feeds of all parts already read, which is how far the next part's lines have to
    // move.
    int linesBefore = 0;
    for (const QString& part : parts) {
        // Each part is read as if it were a file of its own, so its lines start again at 1.
        ImportedQuestions read = GiftReader::read(part);
        for (ImportedQuestion& question : read.questions)
            question.origin += linesBefore;
        for (Problem& problem : read.problems)
            problem.line += linesBefore;
        questions += read.questions;
        problems += read.problems;
        // A CR LF holds one line feed and so counts once. A part with CR alone would be counted
        // wrongly here, and the table has none.
        linesBefore += int(part.count(u'\n'));
    }
    const ImportedQuestions read = GiftReader::read(whole);
    // Both lists are compared in order, so pieces that finish early must still be joined in the
    // order of the text.
    QCOMPARE(read.problems, problems);
    QCOMPARE(read.questions, questions);
}

// The limits hold across pieces: past a thousand questions or problems they
// are counted, not kept, as in a short file.
void TestGiftFormat::aLongBankKeepsTheLimits()
{
    // 240 characters a question, so that 1200 of them fill several pieces.
    const QString padding = QString(u"問題文"_s).repeated(80);
    QString good;
    for (int k = 1; k <= 1200; ++k)
        good += padding + QString::number(k) + u"{=a}\n\n"_s;
    const ImportedQuestions questions = GiftReader::read(good);
    QVERIFY(good.size() > 4 * GiftReader::pieceSize);
    // The count goes on to 1200 although only the first 1000 are kept.
    QCOMPARE(questions.found, 1200);
    QCOMPARE(questions.questions.size(), 1000);
    QCOMPARE(questions.questions.last(), q(padding + u"1000"_s, {u"a"_s}, 1999));
    // The limit is reported once for the whole input, with the full count, and not once for each
    // piece.
    QCOMPARE(questions.problems, Problems{at(0, QuizStore::tooManyQuestions(1200))});

    QString bad;
    for (int k = 1; k <= 1500; ++k)
        bad += padding + QString::number(k) + u"{T}\n\n"_s;
    const ImportedQuestions problems = GiftReader::read(bad);
    // Refused questions are counted as found too.
    QCOMPARE(problems.found, 1500);
    // A thousand problems are kept, and one more at the end sums up the rest.
    QCOMPARE(problems.problems.size(), 1001);
    QCOMPARE(problems.problems.at(999), at(1999, unsupported(u"○×問題 (true/false)"_s)));
    // 1500 found less the 1000 kept leaves 500. A count made within each piece would give another
    // number.
    QCOMPARE(problems.problems.last(), at(0, u"ほかにも500件の問題があります"_s));
}

// No GUI is needed. The moc output is included below since the test class is declared in this
// source file.
QTEST_GUILESS_MAIN(TestGiftFormat)
#include "tst_GiftFormat.moc"

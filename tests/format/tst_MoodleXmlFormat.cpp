/*
 * Feeds small Moodle XML exports to MoodleXmlFormat and compares the questions, pictures, problems
 * and notes that come back with expected lists. The helpers build each export from the same few
 * lines, so the line numbers in the expected results can be worked out by hand. Reading goes
 * through one member function that needs the code page made before the first test. The writing
 * tests put pictures in a temporary folder, check the XML text itself and then read it again, so a
 * mistake made alike in writing and reading still shows. Markdown is checked directly on the text
 * renderer, without any XML around it.
 */
#include "CodePage.h"
#include "Fixtures.h"
#include "MoodleTextFormat.h"
#include "MoodleXmlFormat.h"
#include "QuestionFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// A problem as a failed comparison shows it.
char* toString(const Problem& problem)
{
    // The line number goes in first and the text last, so a percent sign in the text is not taken
    // for a place to fill. Qt Test frees the returned characters after printing them.
    return QTest::toString(u"%1: %2"_s.arg(problem.line).arg(problem.text));
}

char* toString(const ImportedQuestion& q)
{
    // Text and joined choices go into one arg call, which fills both places in a single pass. With
    // chained calls an encoded address such as a%20b inside the text would itself be taken for a
    // place.
    return QTest::toString(u"%1: %2 | %3"_s.arg(q.origin).arg(q.text, q.choices.join(u" | "_s)));
}

namespace {

using Questions = QList<ImportedQuestion>;
using Problems = QList<Problem>;
using Files = QList<BankFile>;

// The third value becomes the question's origin, which for XML is the line where its question
// element starts.
ImportedQuestion q(const QString& text, const QStringList& choices, int line)
{
    return {text, choices, line};
}

Problem at(int line, const QString& text)
{
    return {QString(), line, text};
}

// An export of the questions given, as Moodle writes one.
QByteArray quiz(const QString& questions)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"_s + questions + u"</quiz>\n"_s).toUtf8();
}

// A multiple-choice question of the text and the answers' elements.
QString multichoice(const QString& text, const QString& answers, const QString& format = u"html"_s,
                    const QString& files = {})
{
    return u"<question type=\"multichoice\">\n<name><text>N</text></name>\n"
           u"<questiontext format=\"%1\"><text>%2</text>%3</questiontext>\n%4</question>\n"_s.arg(format, text, files,
                                                                                                  answers);
}

QString answer(int fraction, const QString& text)
{
    // No format attribute is written, which leaves the answer to the format of its question. The
    // text is inserted raw, as in multichoice().
    return u"<answer fraction=\"%1\"><text>%2</text></answer>\n"_s.arg(fraction).arg(text);
}

} // namespace

// Moodle's XML export, read as Moodle reads it, pictures and all, and
// written so that Moodle reads back the same quiz.
class TestMoodleXmlFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase first, then the slots in the order declared. A slot ending in
    // _data fills the table for the slot it is named after, which then runs once per row.
    void initTestCase();
    void readsEveryKindOfQuestion();
    void readsTextsAsMoodleShowsThem_data();
    void readsTextsAsMoodleShowsThem();
    void showsMarkdownAsMoodleDoes_data();
    void showsMarkdownAsMoodleDoes();
    void reportsWhatItCannotRead_data();
    void reportsWhatItCannotRead();
    void writesWhatItReadsBack();
    void reportsThePicturesItCannotCarry_data();
    void reportsThePicturesItCannotCarry();
    void anXmlFileIsMoodles();

private:
    // Dereferences the code page, so it may be called from initTestCase on, not before.
    ImportedQuestions read(const QByteArray& bytes) const { return MoodleXmlFormat().read(bytes, {*m_cp}); }

    // Empty until initTestCase fills it, then owned here for the whole run.
    std::unique_ptr<CodePage> m_cp;
};

void TestMoodleXmlFormat::initTestCase()
{
    m_cp = CodePage::cp932();
}

// Each kind as Moodle's documentation writes it: the right answer first,
// pictures in images/ under names of their own, what a quiz cannot hold
// reported by number and name, what it leaves out noted.
void TestMoodleXmlFormat::readsEveryKindOfQuestion()
{
    // The local result hides the member function of the same name, hence this->.
    const ImportedQuestions read = this->read(Fixtures::read(u"format/moodle-every-kind.xml"_s));
    // The right choice comes first whatever its place in the export, so a statement that is false
    // lists 誤り before 正しい.
    QCOMPARE(read.questions,
             (Questions{
                 q(u"<p>この地図の<b>首都</b>は？<img src=\"images/image.png\" alt=\"地図\"></p>"_s,
                   {u"東京"_s, u"大阪"_s, u"京都 & 奈良"_s}, 10),
                 q(u"<img src=\"images/image-2.png\">と<img src=\"images/地図 1.png\">"_s,
                   {u"<img src=\"images/sub/pic.png\">北"_s, u"南"_s}, 40),
                 q(u"日本で一番高い山は？<BR>ひらがなで答えよ。"_s, {u"ふじさん"_s}, 79),
                 q(u"\"信濃川\" と &lt;b&gt;利根川&lt;/b&gt;、長いのは？"_s, {u"信濃川"_s}, 92),
                 q(u"富士山は静岡県だけにある。 <strong>正誤</strong>を答えよ。"_s, {u"誤り"_s, u"正しい"_s}, 106),
                 q(u"<地球>は丸い。"_s, {u"正しい"_s, u"誤り"_s}, 140),
             }));
    // Lists compare in order: the pictures stand as the questions show them, a question's own
    // before those of its choices. Two maps with different bytes become image.png and image-2.png,
    // so neither replaces the other.
    QCOMPARE(read.files, (Files{{u"images/image.png"_s, "map one"},
                                {u"images/image-2.png"_s, "map two"},
                                {u"images/地図 1.png"_s, "kanji"},
                                {u"images/sub/pic.png"_s, "choice pic"}}));
    // The description has a number of its own and the category has none: the description is
    // question 7, so the essay after it is 8 and the last question is 10.
    QCOMPARE(
        read.problems,
        (Problems{at(61, u"3問目「素数を選ぶ」: 正解が複数ある問題 (2個) は読めません。正解を1つにして下さい"_s),
                  at(132, u"8問目「感想」: 種類「essay」の問題は読めません (多肢選択、記述、正誤の問題を読みます)"_s),
                  at(154, u"10問目「画像がない」: 画像「missing.png」がﾌｧｲﾙに入っていません"_s)}));
    QCOMPARE(read.notes,
             (QStringList{u"ｶﾃｺﾞﾘ 1件は問題ではないため読み飛ばしました"_s,
                          u"2問の解説とﾌｨｰﾄﾞﾊﾞｯｸは、ｸｲｽﾞに表示する所がないため読み込みませんでした"_s,
                          u"5問目「川」: 正解「信濃川」だけを読み、ほかの答え「しなのがわ」は読み込みませんでした"_s,
                          u"7問目「ここから地理」: 説明 (description) は問題ではないため読み飛ばしました"_s}));
    // Six questions read and three refused make nine. The description is numbered but not counted
    // here.
    QCOMPARE(read.found, 9);
}

void TestMoodleXmlFormat::readsTextsAsMoodleShowsThem_data()
{
    QTest::addColumn<QString>("questions");
    QTest::addColumn<Questions>("expected");

    // The usual pair of answers, the right one first, for rows that test something other than
    // answers.
    const QString ab = answer(100, u"a"_s) + answer(0, u"b"_s);
    // clang-format off
    QTest::newRow("trimmed as Moodle trims") << multichoice(u"\n   Q  \n"_s, answer(100, u"  a "_s))
                                             << Questions{q(u"Q"_s, {u"a"_s}, 3)};
    // CDATA cannot hold its own end mark, so the text is split inside it: the first section gives
    // <b>x]] and the second >y</b>, which join to <b>x]]>y</b>.
    QTest::newRow("CDATA holding ]]>")       << multichoice(u"<![CDATA[<b>x]]]]><![CDATA[>y</b>]]>"_s, ab)
                                             << Questions{q(u"<b>x]]>y</b>"_s, {u"a"_s, u"b"_s}, 3)};
    // Entities are decoded once, by XML, and the result is HTML: &lt;i&gt; becomes a real tag,
    // while decimal and hexadecimal references give the characters themselves.
    QTest::newRow("entities")                << multichoice(u"&lt;i&gt;&#x6771;&#20140;&amp;&quot;&lt;/i&gt;"_s, ab)
                                             << Questions{q(u"<i>東京&\"</i>"_s, {u"a"_s, u"b"_s}, 3)};
    QTest::newRow("Moodle's own format")     << multichoice(u"1行目\n2行目 &lt;b>太字&lt;/b>"_s, ab, u"moodle_auto_format"_s)
                                             << Questions{q(u"1行目<BR>2行目 <b>太字</b>"_s, {u"a"_s, u"b"_s}, 3)};
    // Plain text is not HTML. After XML decoding it is a < b, a line break and &, so the sign and
    // the ampersand are escaped again for display and the break becomes <BR>.
    QTest::newRow("plain text")              << multichoice(u"a &lt; b\n&amp;"_s, ab, u"plain_text"_s)
                                             << Questions{q(u"a &lt; b<BR>&amp;"_s, {u"a"_s, u"b"_s}, 3)};
    // The answer has no format of its own. Read as HTML it would be x < y; read as the question's
    // plain text it is escaped to x &lt; y.
    QTest::newRow("answers in the question's format") << multichoice(u"Q"_s, answer(100, u"x &lt; y"_s), u"plain_text"_s)
                                             << Questions{q(u"Q"_s, {u"x &lt; y"_s}, 3)};
    // Of 50, 0 and 90 the answer with 90 moves to the front, though none reaches 100. The others
    // keep their order.
    QTest::newRow("the highest fraction is right") << multichoice(u"Q"_s, answer(50, u"half"_s) + answer(0, u"none"_s) + answer(90, u"most"_s))
                                             << Questions{q(u"Q"_s, {u"most"_s, u"half"_s, u"none"_s}, 3)};
    // The second answer has 100, so the statement is false and 誤り comes first. The export's own
    // words 正 and 誤 are replaced by the two fixed choices.
    QTest::newRow("true/false of an old export, true first")
        << u"<question type=\"truefalse\"><questiontext><text>Q</text></questiontext>"
           u"<answer fraction=\"0\"><text>正</text></answer><answer fraction=\"100\"><text>誤</text></answer></question>\n"_s
        << Questions{q(u"Q"_s, {u"誤り"_s, u"正しい"_s}, 3)};
    // The address is decoded to a b/画.png to find the file element by path and name. The query
    // after the question mark takes no part in the search and stays in the address.
    QTest::newRow("a picture with a sub-folder and an encoded name")
        << multichoice(u"<![CDATA[<img src=\"@@PLUGINFILE@@/a%20b/%E7%94%BB.png?time=1\">]]>"_s, ab, u"html"_s,
                       u"<file name=\"画.png\" path=\"/a b/\" encoding=\"base64\">eA==</file>"_s)
        << Questions{q(u"<img src=\"images/a b/画.png?time=1\">"_s, {u"a"_s, u"b"_s}, 3)};
    // The file is named a#%.png, but in an address a bare # starts a fragment and a bare % an
    // escape. These two therefore stay encoded as %23 and %25.
    QTest::newRow("a name an address cannot hold as it is")
        << multichoice(u"<![CDATA[<img src=\"@@PLUGINFILE@@/a%23%25.png\">]]>"_s, ab, u"html"_s,
                       u"<file name=\"a#%.png\" path=\"/\" encoding=\"base64\">eA==</file>"_s)
        << Questions{q(u"<img src=\"images/a%23%25.png\">"_s, {u"a"_s, u"b"_s}, 3)};
    // clang-format on
}

void TestMoodleXmlFormat::readsTextsAsMoodleShowsThem()
{
    QFETCH(QString, questions);
    QFETCH(Questions, expected);
    const ImportedQuestions result = read(quiz(questions));
    // Compared first, so that a refused question is reported with its reason and not just as a
    // missing entry.
    QCOMPARE(result.problems, Problems());
    QCOMPARE(result.questions, expected);
}

void TestMoodleXmlFormat::showsMarkdownAsMoodleDoes_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("html");
    // clang-format off
    QTest::newRow("one paragraph, lines joined") << u"a\nb"_s << u"a b"_s;
    // Several blank lines separate paragraphs just as one does. With two paragraphs each gets its
    // p tags, while a text of a single paragraph gets none.
    QTest::newRow("paragraphs")              << u"a\n\n\nb"_s << u"<p>a</p><p>b</p>"_s;
    QTest::newRow("a break after two spaces") << u"a  \nb"_s << u"a<br />b"_s;
    QTest::newRow("a heading")               << u"## 問題 ##\n\n本文"_s << u"<h2>問題</h2><p>本文</p>"_s;
    // A dash and a star mark items of the same list, and a blank line before a numbered item ends
    // it and starts an ordered one.
    QTest::newRow("lists")                   << u"- 東京\n* 大阪\n\n1. 一\n2. 二"_s
                                             << u"<ul><li>東京</li><li>大阪</li></ul><ol><li>一</li><li>二</li></ol>"_s;
    QTest::newRow("strong and emphasis")     << u"**太字** と __太字__ と *斜体*"_s
                                             << u"<strong>太字</strong> と <strong>太字</strong> と <em>斜体</em>"_s;
    // Inside backquotes the stars stay and < is escaped, while the stars after the code still make
    // emphasis.
    QTest::newRow("code keeps its marks")    << u"`a*b*<c>` *d*"_s << u"<code>a*b*&lt;c&gt;</code> <em>d</em>"_s;
    QTest::newRow("a link and a picture")    << u"[地図](https://example.com/) ![花丸](images/hana.png)"_s
                                             << u"<a href=\"https://example.com/\">地図</a> <img src=\"images/hana.png\" alt=\"花丸\">"_s;
    QTest::newRow("marks inside a tag left alone") << u"<img src=\"a*b*.png\"> *c*"_s << u"<img src=\"a*b*.png\"> <em>c</em>"_s;
    // A block that opens with a tag is not searched for marks, so *x* keeps its stars. Its line
    // breaks turn into spaces.
    QTest::newRow("a block of HTML as written") << u"<table>\n<tr><td>*x*</td></tr>\n</table>"_s
                                             << u"<table> <tr><td>*x*</td></tr> </table>"_s;
    QTest::newRow("underscores in words stay") << u"snake_case_name 2*3"_s << u"snake_case_name 2*3"_s;
    // clang-format on
}

void TestMoodleXmlFormat::showsMarkdownAsMoodleDoes()
{
    QFETCH(QString, markdown);
    QFETCH(QString, html);
    QCOMPARE(MoodleTextFormat::rendered(markdown, MoodleTextFormat::Kind::Markdown), html);
}

void TestMoodleXmlFormat::reportsWhatItCannotRead_data()
{
    // Whole files as bytes rather than questions, because some rows must be broken or have another
    // root element.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Problems>("expected");

    const QString ab = answer(100, u"a"_s) + answer(0, u"b"_s);
    // One right answer and ten wrong ones, one more than the ten choices a question may have.
    QString eleven;
    for (int i = 0; i < 11; ++i)
        eleven += answer(i == 0 ? 100 : 0, QString::number(i));
    // clang-format off
    QTest::newRow("not XML")             << "<quiz>\n<question>\n</quiz>"_ba
                                         << Problems{at(3, u"XML として読めません (Opening and ending tag mismatch.)"_s)};
    QTest::newRow("markup outside CDATA") << quiz(multichoice(u"<b>Q</b>"_s, ab))
                                         << Problems{at(5, u"XML として読めません (Expected character data.)"_s)};
    QTest::newRow("XML of another kind") << "<?xml version=\"1.0\"?><html><body/></html>"_ba
                                         << Problems{at(0, u"Moodle XML の問題集 (<quiz>) ではありません"_s)};
    // Neither 0 nor -50 is above zero, so there is no answer to put first.
    QTest::newRow("no right answer")     << quiz(multichoice(u"Q"_s, answer(0, u"a"_s) + answer(-50, u"b"_s)))
                                         << Problems{at(3, u"1問目「N」: 正解 (点数が 0 より大きい答え) がありません"_s)};
    QTest::newRow("eleven answers")      << quiz(multichoice(u"Q"_s, eleven))
                                         << Problems{at(3, u"1問目「N」: 選択肢が10個を超えています"_s)};
    // A short answer needs the full 100, whereas a multiple-choice question would accept 50 as its
    // best answer.
    QTest::newRow("a short answer without a right one")
        << quiz(u"<question type=\"shortanswer\"><name><text>S</text></name><questiontext><text>Q</text></questiontext>"
                u"<answer fraction=\"50\"><text>a</text></answer></question>\n"_s)
        << Problems{at(3, u"1問目「S」: 正解 (100% の答え) がありません"_s)};
    // Path and name join to ../x.png, which would land outside images/, so the question is refused
    // rather than the picture renamed.
    QTest::newRow("a picture's name leading out")
        << quiz(multichoice(u"<![CDATA[<img src=\"@@PLUGINFILE@@/../x.png\">]]>"_s, ab, u"html"_s,
                            u"<file name=\"x.png\" path=\"/../\" encoding=\"base64\">eA==</file>"_s))
        << Problems{at(3, u"1問目「N」: 画像のﾌｧｲﾙ名「../x.png」はﾌｫﾙﾀﾞに置けません"_s)};
    QTest::newRow("a name Windows refuses")
        << quiz(multichoice(u"<![CDATA[<img src=\"@@PLUGINFILE@@/a%3Ab.png\">]]>"_s, ab, u"html"_s,
                            u"<file name=\"a:b.png\" path=\"/\" encoding=\"base64\">eA==</file>"_s))
        << Problems{at(3, u"1問目「N」: 画像のﾌｧｲﾙ名「a:b.png」はﾌｫﾙﾀﾞに置けません"_s)};
    QTest::newRow("a picture's bytes broken")
        << quiz(multichoice(u"<![CDATA[<img src=\"@@PLUGINFILE@@/x.png\">]]>"_s, ab, u"html"_s,
                            u"<file name=\"x.png\" path=\"/\" encoding=\"base64\">e!A==</file>"_s))
        << Problems{at(3, u"1問目「N」: 画像「x.png」の中身 (base64) が読めません"_s)};
    QTest::newRow("a control character") << quiz(multichoice(u"a&#x7F;b"_s, ab))
                                         << Problems{at(3, u"1問目「N」: 制御文字 (U+007F) が含まれています"_s)};
    QTest::newRow("a control character XML refuses") << quiz(multichoice(u"a&#x1B;b"_s, ab))
                                         << Problems{at(5, u"XML として読めません (Invalid character reference.)"_s)};
    // A category alone is passed over, which leaves a valid export with nothing to import.
    QTest::newRow("no questions")        << quiz(u"<question type=\"category\"><category><text>$course$/x</text></category></question>\n"_s)
                                         << Problems{at(0, u"問題がありません"_s)};
    // clang-format on
}

void TestMoodleXmlFormat::reportsWhatItCannotRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Problems, expected);
    const ImportedQuestions result = read(bytes);
    QCOMPARE(result.problems, expected);
    // A question refused leaves no picture behind.
    QCOMPARE(result.files, Files());
}

// A quiz's questions with the pictures they show, written and read back:
// the same texts, the same files in images/, a written answer as a short
// answer.
void TestMoodleXmlFormat::writesWhatItReadsBack()
{
    QTemporaryDir dir;
    // Makes images and images/sub in one call; the writes below need both folders.
    QVERIFY(QDir(dir.path()).mkpath(u"images/sub"_s));
    TestFiles::write(dir.filePath(u"images/地図 1.png"_s), "\x89PNG map");
    TestFiles::write(dir.filePath(u"images/sub/a.png"_s), "\x89PNG a");
    // Chosen for what a rewrite could damage: capitals and single quotes in tags, a link to a .png
    // that is no picture of the quiz, an empty choice in the middle, and the end mark of CDATA
    // inside a text.
    const Questions questions{
        q(u"<IMG SRC=\"images/地図 1.png\">どこ？ <a href=\"https://example.com/x.png\">出典</a>"_s,
          {u"<img src='images/sub/a.png'>東京"_s, QString(), u"大阪 ]]> & <b>京都</b>"_s}, 1),
        q(u"<img src=\"images/地図 1.png\">富士山の高さは？"_s, {u"3776"_s}, 2)};
    const WrittenQuestions written = MoodleXmlFormat().writeFrom(questions, {dir.path(), u"歴史"_s});
    QCOMPARE(written.problems, Problems());
    const QString xml = QString::fromUtf8(written.bytes);
    QVERIFY2(xml.contains(u"<text>$course$/歴史</text>"_s), qPrintable(xml));
    // Just the address changes: images/ gives way to Moodle's placeholder and the name is encoded
    // as UTF-8, with %20 for the space. The tag keeps its capitals.
    QVERIFY2(xml.contains(u"<IMG SRC=\"@@PLUGINFILE@@/%E5%9C%B0%E5%9B%B3%201.png\">"_s), qPrintable(xml));
    // Unlike the address, the file element has the plain name, and its path is relative to
    // images/. The base64 holds the eight bytes written above.
    QVERIFY2(xml.contains(u"<file name=\"地図 1.png\" path=\"/\" encoding=\"base64\">iVBORyBtYXA=</file>"_s),
             qPrintable(xml));
    QVERIFY2(xml.contains(u"<file name=\"a.png\" path=\"/sub/\" encoding=\"base64\">"_s), qPrintable(xml));
    QVERIFY2(xml.contains(u"<question type=\"shortanswer\">"_s), qPrintable(xml));

    const ImportedQuestions back = read(written.bytes);
    QCOMPARE(back.problems, Problems());
    // The category that the writer puts first comes back as this one note.
    QCOMPARE(back.notes, QStringList{u"ｶﾃｺﾞﾘ 1件は問題ではないため読み飛ばしました"_s});
    QCOMPARE(back.questions.size(), 2);
    QCOMPARE(back.questions[0].text, questions[0].text);
    // The empty choice is not written, so three choices come back as two.
    QCOMPARE(back.questions[0].choices,
             (QStringList{u"<img src='images/sub/a.png'>東京"_s, u"大阪 ]]> & <b>京都</b>"_s}));
    QCOMPARE(back.questions[1].text, questions[1].text);
    QCOMPARE(back.questions[1].choices, QStringList{u"3776"_s});
    // Both questions show the same map, yet it comes back as one file.
    QCOMPARE(back.files, (Files{{u"images/地図 1.png"_s, "\x89PNG map"}, {u"images/sub/a.png"_s, "\x89PNG a"}}));
}

void TestMoodleXmlFormat::reportsThePicturesItCannotCarry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasFolder");
    QTest::addColumn<QString>("problem");
    // The %1 is filled in by the test, since the temporary folder has a new name on each run.
    QTest::newRow("missing") << u"<img src=\"images/ない.png\">"_s << true
                             << u"1問目: 「images/ない.png」が指すﾌｧｲﾙ \"%1\" がありません"_s;
    QTest::newRow("a quiz without a folder yet")
        << u"<img src=\"images/ない.png\">"_s << false
        << u"1問目: 「images/ない.png」が指すﾌｧｲﾙがありません (ｸｲｽﾞのﾌｫﾙﾀﾞがまだ決まっていません)"_s;
    QTest::newRow("outside the quiz's folder")
        << u"<img src=\"../x.png\">"_s << true
        << u"1問目: 「../x.png」はｸｲｽﾞのﾌｫﾙﾀﾞの外を指しているため、Moodle XML に入れられません"_s;
}

void TestMoodleXmlFormat::reportsThePicturesItCannotCarry()
{
    QFETCH(QString, text);
    QFETCH(bool, hasFolder);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    // An empty path stands for a quiz with no folder yet, even though the temporary folder exists
    // in either case.
    const WrittenQuestions written =
        MoodleXmlFormat().writeFrom({q(text, {u"a"_s, u"b"_s}, 1)}, {hasFolder ? dir.path() : QString(), {}});
    // The message shows the path with the platform's separators, so the expected one must be
    // converted too.
    const QString expected =
        problem.contains(u"%1"_s) ? problem.arg(QDir::toNativeSeparators(dir.filePath(u"images/ない.png"_s))) : problem;
    QCOMPARE(written.problems, Problems{at(0, expected)});
    // One picture that cannot be carried stops the whole export; no partial XML is returned.
    QVERIFY(written.bytes.isEmpty());
}

void TestMoodleXmlFormat::anXmlFileIsMoodles()
{
    const QuestionFormat* format = QuestionFile::formatOf(u"/教材/問題.XML"_s, quiz({}));
    // Ends the test on null, before the pointer is used below.
    QVERIFY(format);
    QCOMPARE(format->name(), u"xml"_s);
}

// Runs without a window system. The moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMoodleXmlFormat)
#include "tst_MoodleXmlFormat.moc"

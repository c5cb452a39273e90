/*
 * Checks how the questions of a data.js file become rows for the list: the Qz line gives the
 * texts, the Ans[n] lines give the choices, and a running counter gives the keys. Lines go
 * straight into parse() where the splitting rules matter, bytes go through DataJsText::fromBytes()
 * first where encoding or line ends matter, and read() covers the whole way from a file. Expected
 * rows are built by the same small helpers throughout, and the tests share one code page object
 * made before the first of them runs.
 */
#include "CodePage.h"
#include "DataJsText.h"
#include "Fixtures.h"
#include "QuestionSectionReader.h"
#include "QuizDocument.h"
#include "SampleQuiz.h"
#include "SystemReasons.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using Rows = QList<QuestionRow>;

// Builds an expected row; the key is K followed by the counter value, so row(7, ...) has the key
// K7.
QuestionRow row(int key, const QString& text, const QStringList& choices)
{
    return {u"K"_s + QString::number(key), text, choices};
}

// The rows the list shows for a quiz: its choices closed up, the correct
// answer's place always kept.
Rows rowsOf(const QuizDocument& d)
{
    // Document questions count from 1 and keys from 0, hence k - 1 below. Choice 0 goes in even
    // when empty, because the first place is the correct answer's; later empty choices are
    // dropped, so "a", "", "c" becomes "a", "c".
    Rows rows;
    for (int k = 1; k <= d.QuestionCount; ++k) {
        QStringList choices{d.Choice(k, 0)};
        for (int j = 1; j < QuizDocument::ChoiceCapacity; ++j) {
            if (!d.Choice(k, j).isEmpty())
                choices << d.Choice(k, j);
        }
        rows << row(k - 1, d.QuestionText(k), choices);
    }
    return rows;
}

// Makes a Qz line with the texts q0, q1 and so on: a count of 2 gives new Array("q0","q1"). A
// count of 0 would still write one empty text, not an empty array.
QStringList manyQuestionsLine(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << u"q"_s + QString::number(i);
    return {u"var Qz=new Array(\""_s + texts.join(u"\",\""_s) + u"\");//----問題データ"_s};
}

} // namespace

class TestQuestionSectionReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsBackWhatTheWriterWrote_data();
    void readsBackWhatTheWriterWrote();
    void splitsLines_data();
    void splitsLines();
    void firstChoiceSitsAfterTheIndex();
    void continuesTheKeyCounter();
    void tellsWhichQuestionsLostChoices();
    void stopsWhereKeysRunOut();
    void lfOnlyFileReadsLikeItsCrLfTwin();
    void readsUtf8Files_data();
    void readsUtf8Files();
    void tellsOnceAboutUnreadableBytes();
    void missingFileNamesFileAndReason();
    void survivesHostileInput_data();
    void survivesHostileInput();

private:
    // Created in initTestCase() and then just lent by reference to the readers, so it has to live
    // as long as the test object.
    std::unique_ptr<CodePage> m_cp;
};

// Qt Test runs this function once before the other tests, so they may dereference m_cp without a
// check.
void TestQuestionSectionReader::initTestCase()
{
    m_cp = CodePage::cp932();
}

void TestQuestionSectionReader::readsBackWhatTheWriterWrote_data()
{
    QTest::addColumn<QString>("fixture");
    for (const SampleQuiz& quiz : SampleQuiz::all()) {
        // Look-alike characters come back in their code page 932 forms.
        if (quiz.fixture != u"lookalikes"_s)
            QTest::newRow(quiz.description) << quiz.fixture;
    }
}

// Compares two independent sources: the stored data.js of a fixture, and the document that
// SampleQuiz builds in memory for the same name. Since the counter starts at 0, it must end at the
// number of questions.
void TestQuestionSectionReader::readsBackWhatTheWriterWrote()
{
    QFETCH(QString, fixture);
    QuizDocument document;
    SampleQuiz::fill(fixture, document);

    const QString path = Fixtures::path(u"data-js/"_s + fixture + u"/data.js"_s);
    const QuestionSectionReader::Result result = QuestionSectionReader::read(path, *m_cp, 0);
    QCOMPARE(result.messages, QStringList());
    QCOMPARE(result.rows, rowsOf(document));
    QCOMPARE(result.rowKeyCounter, document.QuestionCount);
}

// The texts are expected as they stand in the script, with their backslashes: the reader splits
// them but does not unescape them. A row without a choice line has an empty list, which differs
// from a list holding one empty text.
void TestQuestionSectionReader::splitsLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("messages");

    const QString qz = u"var Qz=new Array(\"a\",\"b\");//----問題データ"_s;
    const QString ans0 = u"Ans[0]=new Array(\"x\",\"y\");"_s;
    const QString ans1 = u"Ans[1]=new Array(\"z\");"_s;
    // The result shared by the cases that must not change the outcome: two questions, the first
    // with two choices, the second with one.
    const Rows ab = {row(0, u"a"_s, {u"x"_s, u"y"_s}), row(1, u"b"_s, {u"z"_s})};

    QTest::newRow("three lines") << QStringList{qz, ans0, ans1} << ab << QStringList();
    // The index in the brackets decides which question gets the choices, not the order of the
    // lines.
    QTest::newRow("choice lines reversed") << QStringList{ans1, qz, ans0} << ab << QStringList();
    // Choice lines alone make no rows, since the question line sets how many there are. This is
    // the one case in the table that expects a message.
    QTest::newRow("no question line") << QStringList{ans0, ans1, u"var Ans=new Array();"_s} << Rows()
                                      << QStringList{u"Qz配列の宣言場所が見つかりません"_s};
    QTest::newRow("escaped quotes stay") << QStringList{u"var Qz=new Array(\"say \\\"hi\\\"\");//----問題データ"_s,
                                                        u"Ans[0]=new Array(\"it\\'s\",\"\\\"q\\\"\");"_s}
                                         << Rows{row(0, u"say \\\"hi\\\""_s, {u"it\\'s"_s, u"\\\"q\\\""_s})}
                                         << QStringList();
    // The declaration has an empty array without an opening quote, and the judging lines have [0]
    // after Ans[qN] instead of an assignment. The second question stays without choices, as there
    // is no line for index 1.
    QTest::newRow("neither Ans declaration nor judging lines are choice lines")
        << QStringList{qz, u"var Ans=new Array();//----解答群データ"_s, ans0,
                       u"    if(document.mainF.ansF.value==Ans[qN][0])seikai();"_s,
                       u"  parent.score.t_ans=Ans[qN][0];"_s}
        << Rows{row(0, u"a"_s, {u"x"_s, u"y"_s}), row(1, u"b"_s, {})} << QStringList();
    QTest::newRow("a question without choice line gets none")
        << QStringList{qz, ans1} << Rows{row(0, u"a"_s, {}), row(1, u"b"_s, {u"z"_s})} << QStringList();
    // Ans[ 1] would fill the second question if the space were trimmed, and 99999999999 does not
    // fit into 32 bits, so a careless conversion could turn it into some other index. Both rows
    // must stay without choices.
    QTest::newRow("indices that are no whole number from 0 to 1000 are skipped")
        << QStringList{qz,
                       u"Ans[x]=new Array(\"p\");"_s,
                       u"Ans[-1]=new Array(\"p\");"_s,
                       u"Ans[1001]=new Array(\"p\");"_s,
                       u"Ans[]=new Array(\"p\");"_s,
                       u"Ans[ 1]=new Array(\"p\");"_s,
                       u"Ans[99999999999]=new Array(\"p\");"_s}
        << Rows{row(0, u"a"_s, {}), row(1, u"b"_s, {})} << QStringList();
    // Replacing is complete, not a merge: the old question disappears, and Ans[0] ends with "new"
    // alone, without the earlier x and y. The first Ans[0] line stands before the final question
    // line, so the order of the two kinds does not matter.
    QTest::newRow("a later line replaces an earlier one")
        << QStringList{u"var Qz=new Array(\"old\");//----問題データ"_s, ans0, qz, u"Ans[0]=new Array(\"new\");"_s}
        << Rows{row(0, u"a"_s, {u"new"_s}), row(1, u"b"_s, {})} << QStringList();
    // The quote that would close b is missing, so the end of the array cannot be recognised and
    // everything up to the line's end belongs to the last text: b);
    QTest::newRow("a question line without its tail keeps the rest")
        << QStringList{u"var Qz=new Array(\"a\",\"b);"_s} << Rows{row(0, u"a"_s, {}), row(1, u"b);"_s, {})}
        << QStringList();
    // A line whose comment was edited away ends where a script ends it.
    QTest::newRow("a question line without its comment")
        << QStringList{u"var Qz=new Array(\"a\",\"b\");"_s, ans0}
        << Rows{row(0, u"a"_s, {u"x"_s, u"y"_s}), row(1, u"b"_s, {})} << QStringList();
    QTest::newRow("a question line with another comment and spaces")
        << QStringList{u"var Qz=new Array(\"a\",\"b\");  // 問題"_s} << Rows{row(0, u"a"_s, {}), row(1, u"b"_s, {})}
        << QStringList();
    // The first line has text after the semicolon and the second a trailing space; neither may end
    // up in the last choice.
    QTest::newRow("a choice line with a comment")
        << QStringList{qz, u"Ans[0]=new Array(\"x\",\"y\");//正解は x"_s, u"Ans[1]=new Array(\"z\"); "_s} << ab
        << QStringList();
    QTest::newRow("an older file's backslash on a line without its comment")
        << QStringList{u"var Qz=new Array(\"C:\\\",\"b\");"_s} << Rows{row(0, u"C:\\"_s, {}), row(1, u"b"_s, {})}
        << QStringList();
    // Without a closing quote the last choice is kept as far as it goes, here y.
    QTest::newRow("a choice line without its tail keeps the rest")
        << QStringList{u"var Qz=new Array(\"a\");//----問題データ"_s, u"Ans[0]=new Array(\"x\",\"y"_s}
        << Rows{row(0, u"a"_s, {u"x"_s, u"y"_s})} << QStringList();
    // Nothing follows either marker, and an empty rest still counts as one text. So there is one
    // question with an empty text and one empty choice, not an empty list.
    QTest::newRow("a line cut short after the marker") << QStringList{u"var Qz=new Array("_s, u"Ans[0]=new Array(\""_s}
                                                       << Rows{row(0, u""_s, {u""_s})} << QStringList();
    // A separator inside a text is escaped, so it never splits the text.
    QTest::newRow("escaped quote and comma inside texts")
        << QStringList{u"var Qz=new Array(\"a\\\",\",\"b\");//----問題データ"_s,
                       u"Ans[0]=new Array(\"\\\",\\\"\",\"y\\\\\");"_s}
        << Rows{row(0, u"a\\\","_s, {u"\\\",\\\""_s, u"y\\\\"_s}), row(1, u"b"_s, {})} << QStringList();
    // Older files wrote a lone backslash before a closing quote; they are split as before.
    QTest::newRow("older file's backslash before a separator")
        << QStringList{u"var Qz=new Array(\"C:\\\",\"b\");//----問題データ"_s, u"Ans[0]=new Array(\"D:\\\",\"y\");"_s}
        << Rows{row(0, u"C:\\"_s, {u"D:\\"_s, u"y"_s}), row(1, u"b"_s, {})} << QStringList();
    // Each marker is found after a false start of its own first letters.
    QTest::newRow("markers after their own first letters")
        << QStringList{u"vvar var Qz=new Array(\"a\",\"b\");//----問題データ"_s, ans0,
                       u"Ans[1]]=new Array(\"]=new Array(\"z\");"_s}
        << Rows{row(0, u"a"_s, {u"x"_s, u"y"_s}), row(1, u"b"_s, {})} << QStringList();
    // After the opening quote the separator follows at once, so the first text is empty. Two empty
    // texts must still make two rows.
    QTest::newRow("empty texts") << QStringList{u"var Qz=new Array(\"\",\"\");//----問題データ"_s}
                                 << Rows{row(0, u""_s, {}), row(1, u""_s, {})} << QStringList();
}

// Runs parse() with a counter of 0, so the returned counter must equal the number of rows, also
// when there are none.
void TestQuestionSectionReader::splitsLines()
{
    QFETCH(QStringList, lines);
    QFETCH(Rows, rows);
    QFETCH(QStringList, messages);

    const QuestionSectionReader::Result result = QuestionSectionReader::parse(lines, 0);
    QCOMPARE(result.rows, rows);
    QCOMPARE(result.messages, messages);
    QCOMPARE(result.rowKeyCounter, qint16(rows.size()));
}

// Uses indices of one, two and three digits, because the place where the first choice begins moves
// with the length of the index. A fixed offset would cut into the text or leave part of the marker
// in it.
void TestQuestionSectionReader::firstChoiceSitsAfterTheIndex()
{
    // 101 questions are the fewest that give index 100 a row.
    QStringList lines = manyQuestionsLine(101);
    lines << u"Ans[9]=new Array(\"c9\",\"w9\");"_s << u"Ans[10]=new Array(\"c10\");"_s
          << u"Ans[100]=new Array(\"c100\");"_s;
    const QuestionSectionReader::Result result = QuestionSectionReader::parse(lines, 0);

    QCOMPARE(result.rows.size(), 101);
    QCOMPARE(result.rows[9].choices, (QStringList{u"c9"_s, u"w9"_s}));
    QCOMPARE(result.rows[10].choices, QStringList{u"c10"_s});
    QCOMPARE(result.rows[100].choices, QStringList{u"c100"_s});
    QCOMPARE(result.rows[100].key, u"K100"_s);
    QCOMPARE(result.rowKeyCounter, qint16(101));
}

// The number passed in is the first key used, and the number returned is the next free one: from
// 7, two rows take K7 and K8 and 9 comes back. Passing the result into the next call therefore
// keeps the keys distinct.
void TestQuestionSectionReader::continuesTheKeyCounter()
{
    const QuestionSectionReader::Result result =
        QuestionSectionReader::parse(QStringList{u"var Qz=new Array(\"a\",\"b\");//----問題データ"_s}, 7);
    QCOMPARE(result.rows.size(), 2);
    QCOMPARE(result.rows[0].key, u"K7"_s);
    QCOMPARE(result.rows[1].key, u"K8"_s);
    QCOMPARE(result.rowKeyCounter, qint16(9));
}

void TestQuestionSectionReader::tellsWhichQuestionsLostChoices()
{
    // Eleven choices are one more than a question can take, so c11 must be the one that is lost.
    QStringList eleven;
    for (int i = 1; i <= 11; ++i)
        eleven << u"c"_s + QString::number(i);
    const QString elevenChoices = u"new Array(\""_s + eleven.join(u"\",\""_s) + u"\");"_s;
    const QStringList lines = {u"var Qz=new Array(\"a\",\"b\",\"c\");//----問題データ"_s, u"Ans[0]="_s + elevenChoices,
                               u"Ans[1]=new Array(\"ok\");"_s, u"Ans[2]="_s + elevenChoices};

    const QuestionSectionReader::Result result = QuestionSectionReader::parse(lines, 0);
    QCOMPARE(result.rows[0].choices, eleven.mid(0, 10));
    QCOMPARE(result.rows[1].choices, QStringList{u"ok"_s});
    QCOMPARE(result.rows[2].choices, eleven.mid(0, 10));
    // Both losses share one message, and it counts questions from 1: the indices 0 and 2 are named
    // as 1 and 3. The question between them lost nothing and is not named.
    QCOMPARE(
        result.messages,
        QStringList{u"次の問題は選択肢が10個を超えていたため、11個目以降を読み込みませんでした。\r\n問題番号：1, 3"_s});
}

void TestQuestionSectionReader::stopsWhereKeysRunOut()
{
    // Keys are numbered with a 16-bit counter; rows beyond it could not be told apart.
    const QuestionSectionReader::Result result = QuestionSectionReader::parse(manyQuestionsLine(40000), 0);
    // The keys run from K0 to K32766, and the counter ends at 32767, the largest value of a
    // qint16. One more row would overflow it.
    QCOMPARE(result.rows.size(), 32767);
    QCOMPARE(result.rows.last().key, u"K32766"_s);
    QCOMPARE(result.rowKeyCounter, qint16(32767));
    QCOMPARE(result.messages, QStringList{u"問題の数が多すぎるため、最初の32767問だけを読み込みました。"_s});
}

void TestQuestionSectionReader::lfOnlyFileReadsLikeItsCrLfTwin()
{
    const QByteArray crlf = Fixtures::read(u"data-js/three-questions/data.js"_s);
    // The twins are derived from the fixture's own bytes, so they differ from it in nothing but
    // the line ends: LF alone here, CR alone below.
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray cr = crlf;
    cr.replace("\r\n", "\r");
    const DataJsText twin = DataJsText::fromBytes(crlf, u"data.js"_s, *m_cp);
    QCOMPARE(DataJsText::fromBytes(lf, u"data.js"_s, *m_cp).lines, twin.lines);
    QCOMPARE(DataJsText::fromBytes(cr, u"data.js"_s, *m_cp).lines, twin.lines);
    // Equal lists alone would also pass if no file were split at all, so the number of lines and
    // of questions is checked too.
    QCOMPARE(twin.lines.size(), 63);
    QCOMPARE(QuestionSectionReader::parse(twin.lines, 0).rows.size(), 3);
}

void TestQuestionSectionReader::readsUtf8Files_data()
{
    QTest::addColumn<QByteArray>("bom");
    // With the mark the encoding is announced; without it the reader has to recognise UTF-8 from
    // the bytes themselves.
    QTest::newRow("with byte order mark") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("without byte order mark") << QByteArray();
}

void TestQuestionSectionReader::readsUtf8Files()
{
    QFETCH(QByteArray, bom);
    // toUtf8() applies to the whole joined literal before the mark is put in front. The text holds
    // half-width kana, which must not be widened, and an emoji, which code page 932 does not have.
    const QByteArray bytes = bom + u"var Qz=new Array(\"日本の首都は？\");//----問題データ\n"
                                   u"Ans[0]=new Array(\"東京\",\"ｵｵｻｶ\",\"😀\");\n"_s.toUtf8();
    const DataJsText text = DataJsText::fromBytes(bytes, u"data.js"_s, *m_cp);
    QCOMPARE(text.messages, QStringList());
    const QuestionSectionReader::Result result = QuestionSectionReader::parse(text.lines, 0);
    QCOMPARE(result.rows, Rows{row(0, u"日本の首都は？"_s, {u"東京"_s, u"ｵｵｻｶ"_s, u"😀"_s})});
}

// Two separate texts each hold a byte that cannot be read. Each becomes U+FFFD while its readable
// neighbours stay, and the file is still reported just once.
void TestQuestionSectionReader::tellsOnceAboutUnreadableBytes()
{
    QTemporaryDir dir(QDir::tempPath() + u"/読込-XXXXXX"_s);
    const QString path = dir.filePath(u"data.js"_s);
    {
        // The inner block closes the file, so its bytes are on disk before read() opens it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("var Qz=new Array(\"\x82\xa0\x80\",\"\xff\");//----\x96\xe2\x91\xe8\x83\x66\x81\x5b\x83\x5e\r\n");
    }
    const QuestionSectionReader::Result result = QuestionSectionReader::read(path, *m_cp, 0);
    QCOMPARE(result.rows, (Rows{row(0, u"あ\uFFFD"_s, {}), row(1, u"\uFFFD"_s, {})}));
    QCOMPARE(result.messages.size(), 1);
    QVERIFY2(result.messages.first().contains(QDir::toNativeSeparators(path)), qPrintable(result.messages.first()));
}

void TestQuestionSectionReader::missingFileNamesFileAndReason()
{
    QTemporaryDir dir;
    // The folder in this path is never created, so the expected reason is about the missing
    // folder, not the missing file.
    const QString path = dir.filePath(u"消えた/data.js"_s);
    const QuestionSectionReader::Result result = QuestionSectionReader::read(path, *m_cp, 0);
    QVERIFY(result.rows.isEmpty());
    // A failed read uses up no keys: the counter comes back as it was passed in.
    QCOMPARE(result.rowKeyCounter, qint16(0));
    QCOMPARE(result.messages.size(), 1);
    QVERIFY2(result.messages.first().contains(QDir::toNativeSeparators(path)), qPrintable(result.messages.first()));
    QVERIFY2(result.messages.first().contains(SystemReasons::noSuchFolder()), qPrintable(result.messages.first()));
}

void TestQuestionSectionReader::survivesHostileInput_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The array may start uninitialised because fillRange() sets all of it: the size is a multiple
    // of 4, so size / 4 numbers of 32 bits leave no byte over.
    QByteArray random(50 * 1024 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(932);
    generator.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    QTest::newRow("50 MB of random bytes") << random;

    QByteArray longLine = "var Qz=new Array(\"";
    while (longLine.size() < 10'000'000)
        longLine += "\",\"Ans[1]=new Array(\"\\u";
    QTest::newRow("one line of 10 million characters") << longLine;

    QByteArray choiceLines = "var Qz=new Array(\"a\");//----\r\n";
    // The remainder keeps the index between 0 and 1000, so each of these indices is written about
    // a hundred times although there is just one question.
    for (int i = 0; i < 100'000; ++i)
        choiceLines += "Ans[" + QByteArray::number(i % 1001) + "]=new Array(\"x\",\"y\",\"z\");\r\n";
    QTest::newRow("100 000 choice lines") << choiceLines;

    // The length is given because the constructor would otherwise stop at the first NUL. The
    // literal has 50 characters, and the 51st byte is its own terminating NUL; changing the text
    // means counting again.
    QTest::newRow("NUL bytes") << QByteArray("var Qz=new Array(\"\0\",\"\0\");\0\nAns[0]=new Array(\"\0\");", 51);
}

// What the rows contain is not checked here, just that reading comes to an end and keeps its
// limits: at most 32767 rows, a counter that matches them, and at most ten choices in a row.
void TestQuestionSectionReader::survivesHostileInput()
{
    QFETCH(QByteArray, bytes);
    const DataJsText text = DataJsText::fromBytes(bytes, u"data.js"_s, *m_cp);
    const QuestionSectionReader::Result result = QuestionSectionReader::parse(text.lines, 0);
    QVERIFY(result.rows.size() <= 32767);
    QCOMPARE(result.rowKeyCounter, qint16(result.rows.size()));
    for (const QuestionRow& r : result.rows)
        QVERIFY(r.choices.size() <= 10);
}

QTEST_GUILESS_MAIN(TestQuestionSectionReader)
#include "tst_QuestionSectionReader.moc"

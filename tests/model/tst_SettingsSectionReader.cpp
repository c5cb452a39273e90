/*
 * Checks how the settings are read back from a data.js file. SettingsSectionReader takes starting
 * settings, overwrites those it finds in the lines and returns the rest as they were, so the tests
 * compare whole QuizSettings objects and notice a wrongly changed field as well as a missing one.
 * The table feeds single lines to parse(), while the other tests use stored fixtures, a file with
 * LF line ends and a file that is not there.
 */
#include "CodePage.h"
#include "DataJsText.h"
#include "Fixtures.h"
#include "QuizDocument.h"
#include "SampleQuiz.h"
#include "SettingsSectionReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Lets a whole QuizSettings object travel in a test data column; the macro has to stand outside
// the unnamed namespace below.
Q_DECLARE_METATYPE(QuizSettings)

namespace {

// Returns the defaults with one field replaced. The field is given as a pointer to member, as in
// defaultsWith(&QuizSettings::msg, value), which works for the plain QString fields; the comments
// need the helper below.
QuizSettings defaultsWith(QString QuizSettings::*field, const QString& value)
{
    QuizSettings s = QuizSettings::defaults();
    s.*field = value;
    return s;
}

// Replaces the first comments and leaves the others at their defaults. The index is not checked,
// so the list may not be longer than the comment array; the longest one used here has eleven
// entries.
QuizSettings defaultsWithComments(const QStringList& first)
{
    QuizSettings s = QuizSettings::defaults();
    for (int i = 0; i < first.size(); ++i)
        s.comment[size_t(i)] = first[i];
    return s;
}

} // namespace

class TestSettingsSectionReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsBackWhatTheWriterWrote_data();
    void readsBackWhatTheWriterWrote();
    void findsValues_data();
    void findsValues();
    void lfOnlyFileKeepsItsSettings();
    void missingFileKeepsDefaults();

private:
    // Made once in initTestCase() and lent by reference to the calls that turn bytes into text.
    std::unique_ptr<CodePage> m_cp;
};

void TestSettingsSectionReader::initTestCase()
{
    m_cp = CodePage::cp932();
}

void TestSettingsSectionReader::readsBackWhatTheWriterWrote_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("default settings") << u"one-question"_s;
    QTest::newRow("custom settings") << u"custom-settings"_s;
    QTest::newRow("1000 questions") << u"thousand-questions"_s;
}

// Reads the stored file and compares the result with the settings SampleQuiz gives the same quiz
// in memory.
void TestSettingsSectionReader::readsBackWhatTheWriterWrote()
{
    QFETCH(QString, fixture);
    QuizDocument document;
    SampleQuiz::fill(fixture, document);
    // Start from values the file must overwrite everywhere.
    QuizSettings start;
    // A comment the reader fails to set would keep its question mark and break the comparison,
    // which a start from the defaults could hide.
    start.comment.fill(u"?"_s);

    const QString path = Fixtures::path(u"data-js/"_s + fixture + u"/data.js"_s);
    const SettingsSectionReader::Result result = SettingsSectionReader::read(path, *m_cp, start);
    QCOMPARE(result.messages, QStringList());
    QCOMPARE(result.fields, document.QuizSettings);
}

// Each row pairs some lines with the settings expected when reading starts from the defaults. As
// with the question texts, values keep their backslashes as they stand in the file.
void TestSettingsSectionReader::findsValues_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QuizSettings>("expected");

    const QuizSettings defaults = QuizSettings::defaults();
    QTest::newRow("no settings lines keep the defaults")
        << QStringList{u"var Qz=new Array(\"a\");//----問題データ"_s, u"Ans[0]=new Array(\"x\");"_s} << defaults;
    // Names are matched with their case: the array Ans must not be taken for the setting ans.
    QTest::newRow("Ans declaration is not ans") << QStringList{u"var Ans=new Array();//----解答群データ"_s} << defaults;
    // An escaped quote never ends a value, even before a semicolon.
    QTest::newRow("escaped quote before a semicolon stays in the value")
        << QStringList{u"var msg=\"x\\\";y\";//----前置きコメント"_s} << defaultsWith(&QuizSettings::msg, u"x\\\";y"_s);
    // Older files wrote a lone backslash before the closing quote.
    QTest::newRow("older file's backslash before the closing quote")
        << QStringList{u"var msg=\"C:\\\";//----前置きコメント"_s} << defaultsWith(&QuizSettings::msg, u"C:\\"_s);
    // Here the two backslashes are a pair, so the quote after them is not escaped and closes the
    // value. Both backslashes stay in the result.
    QTest::newRow("doubled backslash before the closing quote")
        << QStringList{u"var msg=\"C:\\\\\";//----前置きコメント"_s} << defaultsWith(&QuizSettings::msg, u"C:\\\\"_s);
    QTest::newRow("escaped quote stays") << QStringList{u"var msg=\"a\\\"b\";//----前置きコメント"_s}
                                         << defaultsWith(&QuizSettings::msg, u"a\\\"b"_s);
    // msg is the beginning of msg2, so a search for the shorter name must not accept this line;
    // the expected settings leave msg at its default.
    QTest::newRow("msg2 is not msg") << QStringList{u"var msg2=\"after\";//----後置きコメント"_s}
                                     << defaultsWith(&QuizSettings::msg2, u"after"_s);
    QTest::newRow("imgN2 is not imgN") << QStringList{u"var imgN2=\"b.gif\";//"_s}
                                       << defaultsWith(&QuizSettings::imgN2, u"b.gif"_s);
    // Neither line has its closing semicolon, so 12 and a.gif are not taken although they can be
    // read.
    QTest::newRow("end text missing") << QStringList{u"var EndQ_N=12"_s, u"var imgN=\"a.gif\""_s} << defaults;
    // The end text is looked for from the value's start.
    QTest::newRow("end text before the value")
        << QStringList{u";var EndQ_N=12;"_s} << defaultsWith(&QuizSettings::EndQ_N, u"12"_s);
    // The helper sets one field, so the second is set by hand. The reader must go on looking in a
    // line after it has found a setting there.
    QuizSettings twoOnALine = defaultsWith(&QuizSettings::EndQ_N, u"5"_s);
    twoOnALine.timeC = u"0"_s;
    QTest::newRow("two values on a line") << QStringList{u"var EndQ_N=5;var timeC=0;"_s} << twoOnALine;
    QTest::newRow("a later line overwrites")
        << QStringList{u"var Max_T=20;"_s, u"var Max_T=30;"_s} << defaultsWith(&QuizSettings::Max_T, u"30"_s);
    // An empty value counts as found: it has to replace the default instead of being treated as
    // missing.
    QTest::newRow("empty value") << QStringList{u"var B_pass=\"\";"_s} << defaultsWith(&QuizSettings::B_pass, u""_s);
    // The three texts go into places 0 to 2, and the remaining comments keep their defaults rather
    // than being emptied.
    QTest::newRow("fewer comments fill the first boxes")
        << QStringList{u"var comment=new Array(\"一\",\"二\",\"三\");//"_s}
        << defaultsWithComments({u"一"_s, u"二"_s, u"三"_s});
    // The line holds thirteen comments, 0 to 12. The first eleven are taken, and 11 and 12 are
    // dropped without a message.
    QTest::newRow("comments beyond the eleventh are ignored")
        << QStringList{u"var comment=new "
                       u"Array(\"0\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\","
                       u"\"12\");"_s}
        << defaultsWithComments(
               {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s});
    // In the first comment both quotes around the comma are escaped, so a\",\"b is one text. The
    // second ends in a pair of backslashes, so its quote does close it and d becomes the third
    // comment.
    QTest::newRow("escaped quotes and commas inside a comment")
        << QStringList{u"var comment=new Array(\"a\\\",\\\"b\",\"c\\\\\",\"d\");//"_s}
        << defaultsWithComments({u"a\\\",\\\"b"_s, u"c\\\\"_s, u"d"_s});
    // The text b has no closing quote, so the second comment keeps its default. A question's last
    // choice is treated differently: there the unfinished text is kept.
    QTest::newRow("last comment without its end is skipped")
        << QStringList{u"var comment=new Array(\"a\",\"b"_s} << defaultsWithComments({u"a"_s});
    // Nothing follows the opening quote, and the first comment must keep its default instead of
    // becoming empty.
    QTest::newRow("comment line cut after the marker") << QStringList{u"var comment=new Array(\""_s} << defaults;
}

void TestSettingsSectionReader::findsValues()
{
    QFETCH(QStringList, lines);
    QFETCH(QuizSettings, expected);
    const SettingsSectionReader::Result result = SettingsSectionReader::parse(lines, QuizSettings::defaults());
    QCOMPARE(result.fields, expected);
    // Damaged and unknown lines are passed over silently: no row of the table may lead to a
    // message.
    QCOMPARE(result.messages, QStringList());
}

void TestSettingsSectionReader::lfOnlyFileKeepsItsSettings()
{
    QByteArray bytes = Fixtures::read(u"data-js/custom-settings/data.js"_s);
    // Custom settings are used because with default ones the test would pass even if not a single
    // line were recognised.
    bytes.replace("\r\n", "\n");
    QuizDocument document;
    SampleQuiz::fill(u"custom-settings"_s, document);
    const DataJsText text = DataJsText::fromBytes(bytes, u"data.js"_s, *m_cp);
    QCOMPARE(SettingsSectionReader::parse(text.lines, QuizSettings::defaults()).fields, document.QuizSettings);
}

// A failed read must hand back the starting settings unchanged and report the problem in one
// message that names the file.
void TestSettingsSectionReader::missingFileKeepsDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"なし.js"_s);
    const SettingsSectionReader::Result result = SettingsSectionReader::read(path, *m_cp, QuizSettings::defaults());
    QCOMPARE(result.fields, QuizSettings::defaults());
    QCOMPARE(result.messages.size(), 1);
    QVERIFY2(result.messages.first().contains(QDir::toNativeSeparators(path)), qPrintable(result.messages.first()));
}

QTEST_GUILESS_MAIN(TestSettingsSectionReader)
#include "tst_SettingsSectionReader.moc"

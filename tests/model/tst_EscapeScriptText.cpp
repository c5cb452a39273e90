/*
 * Follows a text from the editor to the quiz page and back. EscapeScriptText makes it fit for a
 * script string, SettingsFileWriter writes data.js in code page 932, and node runs that file to
 * show what the page would hold. The two section readers then read the same file, and storeAgain
 * builds a second document from them that must give identical bytes. This works only because
 * escaping an escaped text changes nothing. The code page and the path of node are set up once in
 * initTestCase, before the other tests use them.
 */
#include "CodePage.h"
#include "EscapeScriptText.h"
#include "Fixtures.h"
#include "QuestionSectionReader.h"
#include "QuizDocument.h"
#include "SampleQuiz.h"
#include "ScriptStringValue.h"
#include "SettingsFileWriter.h"
#include "SettingsSectionReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs a data.js the way a browser loads it (Shift_JIS, no character set
// given) and prints the strings its script holds.
const char* const nodeReader = R"(
const fs = require('fs'), vm = require('vm');
const text = new TextDecoder('shift_jis').decode(fs.readFileSync(process.argv[1]));
const c = {};
vm.runInNewContext(text, c);
process.stdout.write(JSON.stringify({Qz: c.Qz, Ans: c.Ans, msg: c.msg, comment: c.comment, fM: c.fM}));
)";

// Puts the same text in each kind of place that nodeReader prints: a question, its choices, msg,
// one comment and fM. Questions count from 1 and choices from 0, so question 1 comes back as Qz[0]
// and its choices as Ans[0].
void fillWith(QuizDocument& d, const QString& typed)
{
    d.QuizSettings = QuizSettings::defaults();
    d.QuestionCount = 1;
    d.QuestionText(1) = EscapeScriptText(typed);
    d.Choice(1, 0) = EscapeScriptText(typed);
    // The leading x sets the second choice apart from the first, so swapped choices show, and
    // moves the text away from the opening quote.
    d.Choice(1, 1) = EscapeScriptText(u"x"_s + typed);
    d.QuizSettings.msg = EscapeScriptText(typed);
    d.QuizSettings.comment[3] = EscapeScriptText(typed);
    d.QuizSettings.fM = EscapeScriptText(typed);
}

// What the list and settings steps would store again from what the readers
// hand back.
void storeAgain(QuizDocument& d, const QuestionSectionReader::Result& questions,
                const SettingsSectionReader::Result& settings)
{
    // Copies the settings whole, so that fields which are not escaped texts also survive; the
    // texts are then overwritten one by one below.
    d.QuizSettings = settings.fields;
    d.QuizSettings.msg = EscapeScriptText(settings.fields.msg);
    for (QString& c : d.QuizSettings.comment)
        c = EscapeScriptText(c);
    d.QuizSettings.msg2 = EscapeScriptText(settings.fields.msg2);
    d.QuizSettings.tM = EscapeScriptText(settings.fields.tM);
    d.QuizSettings.fM = EscapeScriptText(settings.fields.fM);
    // The count has to be set before the loop, which runs up to it; rows count from 0, hence k - 1
    // for question k.
    d.QuestionCount = qint16(questions.rows.size());
    for (int k = 1; k <= d.QuestionCount; ++k) {
        const QuestionRow& row = questions.rows[k - 1];
        d.QuestionText(k) = EscapeScriptText(row.text);
        for (int j = 0; j < row.choices.size(); ++j)
            d.Choice(k, j) = EscapeScriptText(row.choices[j]);
    }
}

// Gives the first line that begins with start, without the one byte that stands before the line
// feed, or an empty array when there is none, which then fails the comparison. Splitting the raw
// bytes is sound because no second byte of a Shift_JIS pair is a line feed. The start must not be
// empty, or an empty line could match and leave nothing to chop.
QByteArray lineOf(const QByteArray& file, const QByteArray& start)
{
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith(start))
            return line.chopped(1);
    }
    return {};
}

} // namespace

class TestEscapeScriptText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void escapes_data();
    void escapes();
    void authorTexts_data();
    void authorTexts();
    void everyFixtureRoundTrips_data();
    void everyFixtureRoundTrips();

private:
    // Made in initTestCase and lent by reference to the writer and the readers, so it has to
    // outlive them.
    std::unique_ptr<CodePage> m_cp;
    QString m_node;
};

void TestEscapeScriptText::initTestCase()
{
    m_cp = CodePage::cp932();
    m_node = QStandardPaths::findExecutable(u"node"_s);
    // A skip in initTestCase skips the whole class. On other systems a missing node is a failure
    // instead, so the check cannot drop out unnoticed.
    if (m_node.isEmpty() && QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("node runs the written data.js on the machine that builds the program, not under Windows");
    QVERIFY2(!m_node.isEmpty(), "node is needed to run the written data.js; scripts/install-deps installs it");
}

void TestEscapeScriptText::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("empty")                    << u""_s           << u""_s;
    QTest::newRow("nothing to escape")        << u"abc"_s        << u"abc"_s;
    QTest::newRow("two quotes")               << u"a\"b\"c"_s    << u"a\\\"b\\\"c"_s;
    QTest::newRow("quote after quote")        << u"a\"\"b"_s     << u"a\\\"\\\"b"_s;
    QTest::newRow("quote alone")              << u"\""_s         << u"\\\""_s;
    QTest::newRow("quote in first position")  << u"\"x\""_s      << u"\\\"x\\\""_s;
    QTest::newRow("apostrophe")               << u"it's"_s       << u"it\\'s"_s;
    QTest::newRow("apostrophes at both ends") << u"'a'"_s        << u"\\'a\\'"_s;
    // The quote already has its backslash, so no second one is added; this is what lets a stored
    // text be escaped again.
    QTest::newRow("escaped quote stays")      << u"a\\\"b"_s     << u"a\\\"b"_s;
    QTest::newRow("escaped apostrophe stays") << u"x'\\'"_s      << u"x\\'\\'"_s;
    // Escaping works per quote: the bare one gains a backslash while the escaped one later in the
    // same text stays as it is.
    QTest::newRow("escaped after inserted")   << u"a\"b\\\"c"_s  << u"a\\\"b\\\"c"_s;
    QTest::newRow("quote pass first")         << u"\"'"_s        << u"\\\"\\'"_s;
    QTest::newRow("html and kana pass")       << u"<B>ｸｲｽﾞ</B>&\t"_s << u"<B>ｸｲｽﾞ</B>&\t"_s;
    // A backslash stands for itself unless it already escapes \ " or '.
    QTest::newRow("yen key before digits")    << u"\\100"_s      << u"\\\\100"_s;
    QTest::newRow("backslash at the end")     << u"C:\\"_s       << u"C:\\\\"_s;
    QTest::newRow("backslash alone")          << u"\\"_s         << u"\\\\"_s;
    QTest::newRow("backslash before u")       << u"C:\\users"_s  << u"C:\\\\users"_s;
    // The two backslashes form a pair and are kept, so they do not escape the quote after them;
    // both quotes get a backslash of their own.
    QTest::newRow("pair, then quotes")        << u"\\\\\"\""_s   << u"\\\\\\\"\\\""_s;
    // The first two are a pair and stay, the third stands alone and is doubled, which makes four.
    QTest::newRow("three backslashes")        << u"\\\\\\"_s     << u"\\\\\\\\"_s;
    // clang-format on
}

void TestEscapeScriptText::escapes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const QString original = text;
    const QString escaped = EscapeScriptText(text);
    QCOMPARE(escaped, expected);
    // Catches an escape that would change its argument in place instead of returning a new string.
    QCOMPARE(text, original);
    // Escaping what is already escaped changes nothing.
    QCOMPARE(EscapeScriptText(escaped), expected);
}

void TestEscapeScriptText::authorTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("inFile");
    QTest::addColumn<QString>("shown");

    // clang-format off
    // typed: what reaches the editor; inFile: the bytes between the quotes of
    // data.js; shown: the string the page's script holds.
    QTest::newRow("yen 100")        << u"\\100"_s        << "\\\\100"_ba         << u"\\100"_s;
    QTest::newRow("C:\\")           << u"C:\\"_s         << "C:\\\\"_ba          << u"C:\\"_s;
    QTest::newRow("\\ alone")       << u"\\"_s           << "\\\\"_ba            << u"\\"_s;
    QTest::newRow("C:\\users")      << u"C:\\users"_s    << "C:\\\\users"_ba     << u"C:\\users"_s;
    QTest::newRow("\\\\\"\"")       << u"\\\\\"\""_s     << "\\\\\\\"\\\""_ba    << u"\\\"\""_s;
    QTest::newRow("x\\é")           << u"x\\é"_s         << "x\\\\\\u00E9"_ba    << u"x\\é"_s;
    // A backslash typed before a quote counts as an escape, so the page shows the quote alone.
    QTest::newRow("\\\" read back") << u"\\\""_s         << "\\\""_ba            << u"\""_s;
    QTest::newRow("\\'")            << u"\\'"_s          << "\\'"_ba             << u"'"_s;
    QTest::newRow("a\\\";b")        << u"a\\\";b"_s      << "a\\\";b"_ba         << u"a\";b"_s;
    // An unescaped quote followed by a comma would end the string and start another array element.
    QTest::newRow("quote, comma")   << u"\"a\","_s       << "\\\"a\\\","_ba      << u"\"a\","_s;
    QTest::newRow("¥ sign itself")  << u"¥100"_s         << "\\u00A5100"_ba      << u"¥100"_s;
    // Typed as six plain characters, it must not turn into é: the doubled backslash makes the page
    // show the six as typed.
    QTest::newRow("written \\u")    << u"\\u00E9"_s      << "\\\\u00E9"_ba       << u"\\u00E9"_s;
    // clang-format on
}

// Every text reaches data.js so that the script shows what was meant, and a
// file read back and stored again is the same file, byte for byte.
void TestEscapeScriptText::authorTexts()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, inFile);
    QFETCH(QString, shown);

    const SettingsFileWriter writer(*m_cp);
    auto documentOwner = std::make_unique<QuizDocument>();
    QuizDocument& document = *documentOwner;
    fillWith(document, typed);
    const QByteArray file = writer.bytes(document);
    // The label after //---- is Japanese, so the expected line needs it in the code page's bytes
    // as well.
    QCOMPARE(lineOf(file, "var Qz="), "var Qz=new Array(\"" + inFile + "\");//----" + m_cp->encode(u"問題データ"));
    QCOMPARE(lineOf(file, "Ans[0]="), "Ans[0]=new Array(\"" + inFile + "\",\"x" + inFile + "\");");
    QCOMPARE(lineOf(file, "var msg="), "var msg=\"" + inFile + "\";//----" + m_cp->encode(u"前置きコメント"));
    // What the program reads for the page's own view of a text, node's below.
    QCOMPARE(ScriptStringValue::of(QString::fromLatin1(inFile)), shown);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"data.js"_s);
    QVERIFY(writer.save(path, document).ok());
    QProcess node;
    // With -e there is no script file, so the path arrives as process.argv[1], where nodeReader
    // looks for it.
    node.start(m_node, {u"-e"_s, QString::fromUtf8(nodeReader), path});
    // Also false when node could not be started, not only after thirty seconds.
    QVERIFY(node.waitForFinished(30000));
    // A data.js that does not parse makes node print the error here, which says more than the
    // empty values that would follow.
    QCOMPARE(node.readAllStandardError(), QByteArray());
    const QJsonObject held = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    QCOMPARE(held[u"Qz"_s].toArray().at(0).toString(), shown);
    QCOMPARE(held[u"Ans"_s].toArray().at(0).toArray().at(0).toString(), shown);
    QCOMPARE(held[u"Ans"_s].toArray().at(0).toArray().at(1).toString(), u"x"_s + shown);
    QCOMPARE(held[u"msg"_s].toString(), shown);
    QCOMPARE(held[u"comment"_s].toArray().at(3).toString(), shown);
    QCOMPARE(held[u"fM"_s].toString(), shown);

    const QuestionSectionReader::Result questions = QuestionSectionReader::read(path, *m_cp, 0);
    const SettingsSectionReader::Result settings = SettingsSectionReader::read(path, *m_cp, QuizSettings::defaults());
    QCOMPARE(questions.notes, QList<LineNote>());
    QCOMPARE(settings.fields.msg, document.QuizSettings.msg);
    auto again = std::make_unique<QuizDocument>();
    storeAgain(*again, questions, settings);
    QCOMPARE(writer.bytes(*again), file);
}

void TestEscapeScriptText::everyFixtureRoundTrips_data()
{
    QTest::addColumn<QString>("fixture");
    for (const SampleQuiz& quiz : SampleQuiz::all())
        QTest::newRow(quiz.description) << quiz.fixture;
}

// Read by both readers, stored as the steps store, written again: the same
// file, byte for byte.
void TestEscapeScriptText::everyFixtureRoundTrips()
{
    QFETCH(QString, fixture);
    const QString path = Fixtures::path(u"data-js/"_s + fixture + u"/data.js"_s);
    const QuestionSectionReader::Result questions = QuestionSectionReader::read(path, *m_cp, 0);
    const SettingsSectionReader::Result settings = SettingsSectionReader::read(path, *m_cp, QuizSettings::defaults());
    auto again = std::make_unique<QuizDocument>();
    storeAgain(*again, questions, settings);
    // The expected side is the raw fixture, so a changed line ending, label or order of lines
    // fails as much as a changed text.
    QCOMPARE(SettingsFileWriter(*m_cp).bytes(*again), Fixtures::read(u"data-js/"_s + fixture + u"/data.js"_s));
}

QTEST_GUILESS_MAIN(TestEscapeScriptText)
#include "tst_EscapeScriptText.moc"

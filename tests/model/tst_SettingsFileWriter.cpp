#include "AtomicFileSaver.h"
#include "CodePage.h"
#include "FailingDevice.h"
#include "Fixtures.h"
#include "QuizDocument.h"
#include "SettingsFileWriter.h"
#include "UnwritableFolder.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using QuizBuilder = void (*)(QuizDocument&);

// Fills question k as the question dialogs and the list step leave it: the
// texts escaped, every choice in the place it was typed into.
void setQuestion(QuizDocument& d, int k, const QString& text, const QMap<int, QString>& choices)
{
    d.QuestionText(k) = text;
    for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
        d.Choice(k, j) = choices.value(j);
}

void withDefaults(QuizDocument& d, int count)
{
    d.QuestionCount = qint16(count);
    d.QuizSettings = QuizSettings::defaults();
}

void oneQuestion(QuizDocument& d)
{
    withDefaults(d, 1);
    // The other choices were typed into the dialog's places 2 and 5.
    setQuestion(d, 1, u"1+1は？"_s, {{0, u"2"_s}, {1, u"3"_s}, {4, u"4"_s}});
}

void writtenAnswer(QuizDocument& d)
{
    withDefaults(d, 1);
    setQuestion(d, 1, u"日本の首都は？"_s, {{0, u"東京"_s}});
}

void threeQuestions(QuizDocument& d)
{
    withDefaults(d, 3);
    setQuestion(d, 1, u"A"_s, {{0, u"a"_s}});
    setQuestion(d, 2, u"B"_s, {{0, u"b"_s}, {9, u"c"_s}});
    setQuestion(d, 3, u"C"_s, {{0, u"d"_s}});
    // Rows beyond the count are left over from a longer quiz and never written.
    setQuestion(d, 4, u"old"_s, {{0, u"old"_s}});
}

void emptyFirstText(QuizDocument& d)
{
    withDefaults(d, 2);
    setQuestion(d, 1, u""_s, {{0, u"1"_s}});
    setQuestion(d, 2, u"x"_s, {{0, u"2"_s}});
}

void choiceGaps(QuizDocument& d)
{
    withDefaults(d, 1);
    setQuestion(d, 1, u"どれ？"_s, {{0, u"正"_s}, {1, u"二"_s}, {4, u"五"_s}, {8, u"九"_s}});
}

void escapedQuotes(QuizDocument& d)
{
    withDefaults(d, 1);
    setQuestion(d, 1, u"彼は\\\"はい\\\"と言った"_s, {{0, u"it\\'s"_s}, {3, u"\\\"引用\\\""_s}});
}

void halfwidthKatakana(QuizDocument& d)
{
    withDefaults(d, 1);
    setQuestion(d, 1, u"ｸｲｽﾞ ﾃｽﾄ"_s, {{0, u"ｱ"_s}, {1, u"ｲﾞ"_s}});
}

void outsideCodePage(QuizDocument& d)
{
    withDefaults(d, 1);
    setQuestion(d, 1, u"😀と𠮷と\u3402"_s, {{0, u"¥100"_s}, {2, u"\u203E"_s}});
}

void lookalikes(QuizDocument& d)
{
    withDefaults(d, 1);
    setQuestion(d, 1, u"\u301C\u2212\u2016\u00A2\u00A3\u00AC\u2014"_s, {{0, u"\u301C"_s}});
}

void emptyCorrectAnswer(QuizDocument& d)
{
    withDefaults(d, 1);
    setQuestion(d, 1, u"手で編集"_s, {{2, u"b"_s}});
}

void thousandQuestions(QuizDocument& d)
{
    withDefaults(d, 1000);
    for (int k = 1; k <= 1000; ++k) {
        const QString n = QString::number(k);
        setQuestion(d, k, u"問題"_s + n, {{0, u"答"_s + n}, {5, u"誤"_s + n}});
    }
}

void customSettings(QuizDocument& d)
{
    d.QuestionCount = 1;
    setQuestion(d, 1, u"Q"_s, {{0, u"A"_s}});
    QuizSettings& s = d.QuizSettings;
    s.EndQ_N = u"20"_s;
    s.timeC = u"0"_s;
    s.Max_T = u"30"_s;
    s.imgN = u"img/left.gif"_s;
    s.imgN2 = u"img/used.gif"_s;
    s.ans = u"2"_s;
    s.B_pass = u"https://example.org/quiz/"_s;
    s.msg = u"<I>\\\"評価\\\"</I>は"_s;
    s.comment = {u"満点"_s, u"優"_s, u"良"_s, u"可"_s, u"\\'惜しい\\'"_s, u"五"_s, u"六"_s,
                 u"七"_s,   u"八"_s, u"九"_s, u"零"_s};
    s.msg2 = u"です。"_s;
    s.tM = u"<font color=red>●</font>"_s;
    s.fM = u"○"_s;
}

int countLines(const QByteArray& bytes)
{
    return int(bytes.count("\r\n"));
}

} // namespace

Q_DECLARE_METATYPE(QuizBuilder)

class TestSettingsFileWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writesFileByteForByte_data();
    void writesFileByteForByte();
    void everyLineEndsInCrLf();
    void savesThroughAFile();
    void reportsAFailingDevice();
    void unwritableFolderKeepsExistingFile();
    void failureMidwayKeepsExistingFile();
    void saveIntoMissingFolderNamesTheFile();

private:
    std::unique_ptr<CodePage> m_cp;
};

void TestSettingsFileWriter::initTestCase()
{
    m_cp = CodePage::cp932();
}

void TestSettingsFileWriter::writesFileByteForByte_data()
{
    QTest::addColumn<QuizBuilder>("build");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("lines");

    // clang-format off
    QTest::newRow("one question, places 2 and 5") << &oneQuestion        << u"one-question"_s         << 61;
    QTest::newRow("written answer")                << &writtenAnswer      << u"written-answer"_s       << 61;
    QTest::newRow("three questions")               << &threeQuestions     << u"three-questions"_s      << 63;
    QTest::newRow("empty first text")              << &emptyFirstText     << u"empty-first-text"_s     << 62;
    QTest::newRow("places 2, 5 and 9")             << &choiceGaps         << u"choice-gaps"_s          << 61;
    QTest::newRow("escaped quotes")                << &escapedQuotes      << u"escaped-quotes"_s       << 61;
    QTest::newRow("halfwidth katakana")            << &halfwidthKatakana  << u"halfwidth-katakana"_s   << 61;
    QTest::newRow("outside the code page")         << &outsideCodePage    << u"outside-code-page"_s    << 61;
    QTest::newRow("look-alike characters")         << &lookalikes         << u"lookalikes"_s           << 61;
    QTest::newRow("empty correct answer")          << &emptyCorrectAnswer << u"empty-correct-answer"_s << 61;
    QTest::newRow("1000 questions")                << &thousandQuestions  << u"thousand-questions"_s   << 1060;
    QTest::newRow("custom settings")               << &customSettings     << u"custom-settings"_s      << 61;
    // clang-format on
}

void TestSettingsFileWriter::writesFileByteForByte()
{
    QFETCH(QuizBuilder, build);
    QFETCH(QString, fixture);
    QFETCH(int, lines);

    QuizDocument document;
    build(document);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(SettingsFileWriter(*m_cp).write(buffer, document));

    const QByteArray expected = Fixtures::read(u"data-js/"_s + fixture + u"/data.js"_s);
    QCOMPARE(countLines(buffer.data()), lines);
    QCOMPARE(buffer.data(), expected);
}

void TestSettingsFileWriter::everyLineEndsInCrLf()
{
    QuizDocument document;
    thousandQuestions(document);
    const QByteArray bytes = SettingsFileWriter(*m_cp).bytes(document);
    QVERIFY(bytes.startsWith("\r\n"));
    QVERIFY(bytes.endsWith("/mondora/\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    QVERIFY(bytes.contains("\r\nAns[999]=new Array(\"\x93\x9a"
                           "1000\",\"\x8c\xeb"
                           "1000\");\r\n\r\n"));
}

void TestSettingsFileWriter::savesThroughAFile()
{
    QTemporaryDir dir(QDir::tempPath() + u"/ｸｲｽﾞ保存-XXXXXX"_s);
    QVERIFY(dir.isValid());
    QuizDocument document;
    oneQuestion(document);
    const QString path = dir.filePath(u"data.js"_s);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }

    const FileWriteResult result = SettingsFileWriter(*m_cp).save(path, document);
    QCOMPARE(result.status, FileWriteResult::Written);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), Fixtures::read(u"data-js/one-question/data.js"_s));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"data.js"_s});
}

void TestSettingsFileWriter::reportsAFailingDevice()
{
    QuizDocument document;
    oneQuestion(document);
    FailingDevice device(100);
    QVERIFY(device.open(QIODevice::WriteOnly));
    QVERIFY(!SettingsFileWriter(*m_cp).write(device, document));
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
    oneQuestion(document);

    FileWriteResult result;
    {
        UnwritableFolder locked(dir.path());
        if (!locked.isEffective())
            QSKIP("this file system cannot make a folder unwritable");
        result = SettingsFileWriter(*m_cp).save(path, document);
    }

    QCOMPARE(result.status, FileWriteResult::Failed);
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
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
        device.write("half a quiz");
        return false;
    });

    QCOMPARE(result.status, FileWriteResult::Failed);
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old quiz"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"data.js"_s});
}

void TestSettingsFileWriter::saveIntoMissingFolderNamesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"消えたﾌｫﾙﾀﾞ/data.js"_s);
    QuizDocument document;
    oneQuestion(document);

    const FileWriteResult result = SettingsFileWriter(*m_cp).save(path, document);
    QCOMPARE(result.status, FileWriteResult::Failed);
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
    QVERIFY2(result.error.contains(u"No such file or directory"_s), qPrintable(result.error));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestSettingsFileWriter)
#include "tst_SettingsFileWriter.moc"

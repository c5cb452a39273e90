/*
 * Runs the command line program inside the test process and checks what a user would see of it.
 * cli() hands the arguments to CliApplication, catches both outputs in strings and returns them
 * with the exit code. init() provides a new temporary folder for each test function and data row,
 * where inputs are made, often by editing a fixture, and results are written. Tests with several
 * cases take their rows from the _data slot of the same name. Files are mostly compared byte for
 * byte and messages often word for word, so a changed default or wording shows up here.
 */
#include "CliApplication.h"
#include "CodePage.h"
#include "Fixtures.h"
#include "JapaneseTranslations.h"
#include "PlatformCodePage.h"
#include "RecordingUrlOpener.h"
#include "TestFiles.h"
#include "UnwritableFolder.h"
#include "Utf8Listing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// What one run of the program leaves behind, apart from its files.
struct Run
{
    // The tests hold the program to three codes: 0 when the work is done, 1 when it is refused or
    // a check finds problems, and 2 when the arguments themselves make no sense.
    int code;
    QString out;
    QString err;
};

// Runs mondora-cli in this process, with the program's own seams unless
// others are given.
Run cli(const QStringList& arguments, CliApplication::CodePageFactory codePage = {}, UrlOpener* browser = nullptr,
        ServeCommand::EventLoop serving = {})
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The program's name goes in front because execute() gets a whole argument list, as main()
    // would have it. The two callables are moved on, since cli() has no further use for them.
    const int code = CliApplication(outStream, errStream, std::move(codePage), browser, std::move(serving))
                         .execute(QStringList{u"mondora-cli"_s} + arguments);
    // Both streams are flushed before their strings are copied into the result, so nothing a
    // stream may still hold is left out.
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

// The three-question fixture with one edit, written into folder; empty when
// the fixture does not hold the text to replace.
QString fixtureWith(const QTemporaryDir& folder, const QString& name, const QByteArray& from, const QByteArray& to)
{
    QByteArray bytes = Fixtures::read(u"data-js/three-questions/data.js"_s);
    // Without this check a fixture that had changed would be written unedited, and a test could
    // pass or fail for the wrong reason. Callers must check the returned path for emptiness. The
    // replacement below changes every place where the text occurs, so from should be long enough
    // to occur once.
    if (!bytes.contains(from))
        return {};
    bytes.replace(from, to);
    const QString path = folder.filePath(name);
    TestFiles::write(path, bytes);
    return path;
}

// The names that a refused second run of site has to list, so that the user learns of every file
// in the way at once.
const QStringList siteFiles = {u"data.js"_s,    u"end.html"_s,  u"index.html"_s, u"main.html"_s,
                               u"score.html"_s, u"Quiz.html"_s, u"ct1.gif"_s,    u"ct2.gif"_s};

} // namespace

class TestCliApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void answers_data();
    void answers();
    void importsQuestions_data();
    void importsQuestions();
    void refusesTables_data();
    void refusesTables();
    void refusesGiftQuestions_data();
    void refusesGiftQuestions();
    void neverReplacesWithoutOverwrite();
    void importTakesSettingsFromAnotherFile();
    void exportThenImportGivesTheSameFile_data();
    void exportThenImportGivesTheSameFile();
    void exportWritesGiftThatReadsBack();
    void moodleXmlCarriesThePicturesThereAndBack();
    void sheetIsPrintedByItsHelper();
    void siteIsWhatTheEditorWrites();
    void writesTheOneFileQuiz();
    void writesTheScormPackage();
    void encodingIsKeptOrChosen_data();
    void encodingIsKeptOrChosen();
    void checkFindsNothingInACleanFile();
    void checkListsProblems_data();
    void checkListsProblems();
    void checkNamesTheFilesAQuizShows_data();
    void checkNamesTheFilesAQuizShows();
    void scormCarriesThePicturesOrWritesNothing();
    void serveRefusesWhatItCannotServe();
    void refusesAddressesTheSettingsStepRefuses_data();
    void refusesAddressesTheSettingsStepRefuses();
    void settingsFromAFileWithoutSettingsAreRefused();
    void importTakesSettingsFromTheCommandLine_data();
    void importTakesSettingsFromTheCommandLine();
    void importRefusesSettingsTheSettingsStepRefuses_data();
    void importRefusesSettingsTheSettingsStepRefuses();
    void firstRowIsAHeaderWhenItsCellsAreTitles_data();
    void firstRowIsAHeaderWhenItsCellsAreTitles();
    void readsMacroWorkbooksAndTemplates_data();
    void readsMacroWorkbooksAndTemplates();
    void aQuestionLineWithoutItsCommentIsReadAsAScriptReadsIt();
    void terminalLinesEndInLf();
    void refusesToWorkWithoutTheConverter();
    void aFolderThatCannotBeMadeIsNamedWithItsReason();
    void messagesQuoteHugeTextsShort();
    void devicesAreReadUpToTheLimit();
    void serveOpensTheSiteAndServesIt();

private:
    // Replaced by init(); letting go of the old folder deletes it with its files, so no test sees
    // what another one wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// As the program does: Qt's own texts, such as the parser's, in Japanese,
// the catalogue read when the first of them is asked for.
void TestCliApplication::initTestCase()
{
    JapaneseTranslations::installOnFirstUse(*QCoreApplication::instance());
}

// Qt Test calls this before each test function and again before each data row. The folder's name
// holds half-width katakana, so the paths given to the program are never plain ASCII, and a path
// passed through a narrow encoding would fail in nearly all tests.
void TestCliApplication::init()
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/ｺﾏﾝﾄﾞ-XXXXXX"_s);
    QVERIFY(m_dir->isValid());
}

void TestCliApplication::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // An answer that was asked for goes to the standard output, while the complaints below go to
    // the error output and leave the standard output empty.
    QTest::newRow("version") << QStringList{u"--version"_s} << 0 << u"mondora-cli 1.00\n"_s << u""_s;
    QTest::newRow("no command") << QStringList{} << 2 << u""_s
                                << u"ｺﾏﾝﾄﾞが指定されていません。--help で使い方を表示します。\n"_s;
    QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << 2 << u""_s
                                     << u"不明なｺﾏﾝﾄﾞです: frobnicate\n"_s;
    // An option in the place of the command gets the program's own message. The same option after
    // a command is found by that command's parser and is worded differently, as the next row
    // shows.
    QTest::newRow("unknown option") << QStringList{u"--nope"_s} << 2 << u""_s << u"不明なｵﾌﾟｼｮﾝです: --nope\n"_s;
    // The sentence in the brackets is Qt's own parser text. It is in Japanese only when the
    // catalogue from initTestCase() has been loaded, so this row tests that as well.
    QTest::newRow("unknown option of a command") << QStringList{u"check"_s, u"--nope"_s, u"data.js"_s} << 2 << u""_s
                                                 << u"引数が正しくありません ('nope' は未知のオプションです。)\n"_s;
}

void TestCliApplication::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run run = cli(arguments);
    QCOMPARE(run.code, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

// All rows are compared with the same data.js, so the fixtures have to hold the same questions,
// whatever their encoding or format. A question added to one of them has to be added to all.
void TestCliApplication::importsQuestions_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("options");

    QTest::newRow("UTF-8 with byte order mark") << u"questions-utf8.csv"_s << QStringList();
    QTest::newRow("UTF-8 without byte order mark") << u"questions-nobom.csv"_s << QStringList();
    QTest::newRow("Shift_JIS") << u"questions-sjis.csv"_s << QStringList();
    QTest::newRow("tab-separated Shift_JIS") << u"questions.tsv"_s << QStringList();
    QTest::newRow("GIFT from Moodle") << u"questions.gift"_s << QStringList();
    // No option is given in this row, so the ending .txt alone must not make the program read the
    // file as a table.
    QTest::newRow("GIFT named .txt, as Moodle exports it") << u"questions-gift.txt"_s << QStringList();
    QTest::newRow("GIFT named by --format") << u"questions.gift"_s << QStringList{u"--format"_s, u"gift"_s};
}

void TestCliApplication::importsQuestions()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, options);
    QString source = Fixtures::path(u"cli/"_s + fixture);
    // With --format given, the fixture is copied to a name without an ending. The name then says
    // nothing about the format, and only the option can have told the program what to read.
    if (!options.isEmpty()) {
        source = m_dir->filePath(u"no-ending"_s);
        QVERIFY(QFile::copy(Fixtures::path(u"cli/"_s + fixture), source));
    }
    const QString target = m_dir->filePath(u"data.js"_s);
    const Run run = cli(QStringList{u"import"_s, source, u"-o"_s, target} + options);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(TestFiles::read(target), Fixtures::read(u"data-js/cli-import/data.js"_s));
}

void TestCliApplication::refusesTables_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("error");

    // A header and 1001 questions, q0 to q1000: one more than a quiz may hold.
    QByteArray many = "問題,選択肢1(正解)\r\n";
    for (int i = 0; i < 1001; ++i)
        many += "q" + QByteArray::number(i) + ",a\r\n";
    QTest::newRow("empty correct answer")
        << QByteArray("問題,選択肢1(正解)\r\nq1,a\r\nq2,,b\r\n") << u"FILE:3: 問題「q2」の正解が空です\n"_s;
    // One question cell and eleven answers, one more than the ten allowed. There is no header, so
    // the line is number 1.
    QTest::newRow("eleven answers") << QByteArray("q,1,2,3,4,5,6,7,8,9,10,11\r\n")
                                    << u"FILE:1: 答えが10個を超えています\n"_s;
    // Too many questions is a problem of the file as a whole, so the message has no line number
    // but gives the count found.
    QTest::newRow("more than 1000 questions")
        << many << u"FILE: 問題の種類は1000個を超える事が出来ません (1001問あります)\n"_s;
    // Neither a header nor an empty row counts as a question, so a table of only these is refused
    // instead of giving an empty quiz.
    QTest::newRow("no question") << QByteArray("問題,選択肢1(正解)\r\n\r\n") << u"FILE: 問題がありません\n"_s;
    QTest::newRow("quote left open") << QByteArray("q1,a\r\nq2,\"b\r\nq3,c\r\n")
                                     << u"FILE:2: 引用符 (\") が閉じられていません\n"_s;
    // The length has to be given, because QByteArray would otherwise stop at the NUL: 6 bytes for
    // the first line and 8 for the second make 14. A change to the text needs a new count.
    QTest::newRow("NUL in a cell") << QByteArray("q1,a\r\nq2,b\0c\r\n", 14)
                                   << u"FILE:2: ｾﾙに制御文字 (U+0000) が含まれています\n"_s;
    QTest::newRow("escape in a cell") << QByteArray("q1,a\x1b[1m\r\n")
                                      << u"FILE:1: ｾﾙに制御文字 (U+001B) が含まれています\n"_s;
    QTest::newRow("every problem of the file, each on its line")
        << QByteArray("q1,\r\nq2,a\r\nq3,1,2,3,4,5,6,7,8,9,10,11\r\nq4,\r\n")
        << u"FILE:1: 問題「q1」の正解が空です\n"_s + u"FILE:3: 答えが10個を超えています\n"_s +
               u"FILE:4: 問題「q4」の正解が空です\n"_s;
}

void TestCliApplication::refusesTables()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, error);
    // In Shift_JIS the second byte of this name's character is 5C, the same as a backslash. Code
    // that handled the path as bytes of the code page could take it for a folder separator.
    const QString source = m_dir->filePath(u"表.csv"_s);
    TestFiles::write(source, table);
    const QString target = m_dir->filePath(u"data.js"_s);
    const Run run = cli({u"import"_s, source, u"-o"_s, target});
    QCOMPARE(run.code, 1);
    // The rows are made before the temporary folder of their test exists, so they write FILE where
    // the path belongs. The whole error text is compared, which also rules out extra messages.
    QCOMPARE(run.err, error.replace(u"FILE"_s, source));
    // A refused table must leave no data.js at all, not even one with its good questions.
    QVERIFY(!QFile::exists(target));
}

void TestCliApplication::refusesGiftQuestions_data()
{
    QTest::addColumn<QByteArray>("gift");
    QTest::addColumn<QString>("error");

    QTest::newRow("true or false") << QByteArray("// t\n\n::t::空は青い{T}\n")
                                   << u"FILE:3: 対応していない種類の問題です: ○×問題 (true/false)\n"_s;
    QTest::newRow("control character") << QByteArray("q1{=a}\n\nq2\x01{=b}\n")
                                       << u"FILE:3: 制御文字 (U+0001) が含まれています\n"_s;
    QByteArray many;
    // The empty line after each question matters: GIFT separates questions by it.
    for (int i = 0; i < 1001; ++i)
        many += "q" + QByteArray::number(i) + "{=a}\n\n";
    QTest::newRow("more than 1000 questions")
        << many << u"FILE: 問題の種類は1000個を超える事が出来ません (1001問あります)\n"_s;
}

// The same demands as refusesTables() makes, for GIFT: code 1, the exact message with the file's
// path, and no data.js.
void TestCliApplication::refusesGiftQuestions()
{
    QFETCH(QByteArray, gift);
    QFETCH(QString, error);
    const QString source = m_dir->filePath(u"q.gift"_s);
    TestFiles::write(source, gift);
    const QString target = m_dir->filePath(u"data.js"_s);
    const Run run = cli({u"import"_s, source, u"-o"_s, target});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, error.replace(u"FILE"_s, source));
    QVERIFY(!QFile::exists(target));
}

// The first run must name the file in its way and leave its three bytes alone. The second differs
// only by --overwrite, so the option is the sole reason why it succeeds.
void TestCliApplication::neverReplacesWithoutOverwrite()
{
    const QString target = m_dir->filePath(u"data.js"_s);
    TestFiles::write(target, "old");
    const QString source = Fixtures::path(u"cli/questions-utf8.csv"_s);
    Run run = cli({u"import"_s, source, u"-o"_s, target});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(target)), qPrintable(run.err));
    QCOMPARE(TestFiles::read(target), QByteArray("old"));

    run = cli({u"import"_s, source, u"-o"_s, target, u"--overwrite"_s});
    QCOMPARE(run.code, 0);
    QCOMPARE(TestFiles::read(target), Fixtures::read(u"data-js/cli-import/data.js"_s));
}

void TestCliApplication::importTakesSettingsFromAnotherFile()
{
    const QString table = m_dir->filePath(u"q.csv"_s);
    TestFiles::write(table, "Q,A\r\n");
    const QString target = m_dir->filePath(u"data.js"_s);
    const Run run = cli(
        {u"import"_s, table, u"-o"_s, target, u"--settings"_s, Fixtures::path(u"data-js/custom-settings/data.js"_s)});
    QCOMPARE(run.code, 0);
    // The table's one question and answer are those of the settings fixture, so taking over its
    // settings must give that very file again. It also shows that the row Q,A is read as a
    // question and not as a header.
    QCOMPARE(TestFiles::read(target), Fixtures::read(u"data-js/custom-settings/data.js"_s));
}

// Each row goes from data.js to a bank file and back. The file's ending picks the format both
// ways, since no --format is given.
void TestCliApplication::exportThenImportGivesTheSameFile_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("table");
    for (const QString& fixture : {u"custom-settings"_s, u"escaped-quotes"_s, u"choice-gaps"_s, u"outside-code-page"_s,
                                   u"thousand-questions"_s, u"new-quiz-flow"_s}) {
        QTest::addRow("%s as CSV", qPrintable(fixture)) << fixture << u"q.csv"_s;
        QTest::addRow("%s as TSV", qPrintable(fixture)) << fixture << u"q.tsv"_s;
        QTest::addRow("%s as Excel", qPrintable(fixture)) << fixture << u"q.xlsx"_s;
    }
    QTest::newRow("escaped quotes as GIFT") << u"escaped-quotes"_s << u"q.gift"_s;
    QTest::newRow("1000 questions as GIFT") << u"thousand-questions"_s << u"q.gift"_s;
    // Excel, CSV and TSV are tried with all six fixtures above, Moodle XML with these four.
    for (const QString& fixture :
         {u"custom-settings"_s, u"escaped-quotes"_s, u"outside-code-page"_s, u"thousand-questions"_s})
        QTest::addRow("%s as Moodle XML", qPrintable(fixture)) << fixture << u"q.xml"_s;
}

void TestCliApplication::exportThenImportGivesTheSameFile()
{
    QFETCH(QString, fixture);
    QFETCH(QString, table);
    const QString original = Fixtures::path(u"data-js/"_s + fixture + u"/data.js"_s);
    const QString exported = m_dir->filePath(table);
    const QString imported = m_dir->filePath(u"data.js"_s);
    Run run = cli({u"export"_s, original, u"-o"_s, exported});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // A CSV starts with the UTF-8 byte order mark and a header row. The import below has to pass
    // over that header, or the quiz would come back with one question more.
    if (table.endsWith(u".csv"_s)) {
        QVERIFY(TestFiles::read(exported).startsWith("\xEF\xBB\xBF"
                                                     "問題,選択肢1(正解),選択肢2,"));
    }
    // The original is given again for the settings, while the questions have to come from the
    // exported file. The comparison covers the whole data.js, so an escape, an empty choice or a
    // character lost on the way fails the test.
    run = cli({u"import"_s, exported, u"-o"_s, imported, u"--settings"_s, original});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(TestFiles::read(imported), TestFiles::read(original));
}

void TestCliApplication::exportWritesGiftThatReadsBack()
{
    const QString exported = m_dir->filePath(u"q.gift"_s);
    const Run run = cli({u"export"_s, Fixtures::path(u"data-js/cli-import/data.js"_s), u"-o"_s, exported});
    QCOMPARE(run.code, 0);
    // In GIFT the right answer follows = and wrong ones follow ~. The signs that mean something to
    // GIFT get a backslash, so a=b is written a\=b and {正} is written \{正\}; each doubled
    // backslash in the source here is one in the file. Plain quotes and apostrophes stay as they
    // are.
    QCOMPARE(TestFiles::read(exported),
             "\xEF\xBB\xBF" + u"::Q1::東京, 大阪, 名古屋のうち首都は？ {=東京 ~大阪 ~名古屋}\n\n"
                              u"::Q2::He said \"hi\" {=it's}\n\n"
                              u"::Q3::a\\=b？ {=\\{正\\} ~\\~誤}\n\n"_s.toUtf8());
}

// A quiz showing pictures, written as Moodle XML and read into another
// folder: the same data.js, the same pictures beside it; a picture of other
// content in the way is replaced only when asked.
void TestCliApplication::moodleXmlCarriesThePicturesThereAndBack()
{
    QByteArray bytes = Fixtures::read(u"data-js/three-questions/data.js"_s);
    // The fixture is in Shift_JIS, so the picture's Japanese name has to be encoded the same way
    // before it is put in; in UTF-8 it would be read as other characters and no file would match.
    bytes.replace("var Qz=new Array(\"A\"",
                  "var Qz=new Array(\"<IMG SRC=\\\"images/" + CodePage::cp932()->encode(u"地図 1"_s) + ".png\\\">A\"");
    // Makes sure that the edit took place. An unchanged fixture shows no picture, and the rest of
    // the test would have nothing to carry.
    QVERIFY(bytes.contains("images/"));
    const QString source = m_dir->filePath(u"元/data.js"_s);
    QVERIFY(QDir(m_dir->path()).mkpath(u"元/images"_s));
    TestFiles::write(source, bytes);
    TestFiles::write(m_dir->filePath(u"元/images/地図 1.png"_s), "\x89PNG map");
    const QString exported = m_dir->filePath(u"問題.xml"_s);
    Run run = cli({u"export"_s, source, u"-o"_s, exported});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // The XML is UTF-8 and holds the picture under its bare name; the images folder is not part of
    // it and is put back on import.
    QVERIFY(TestFiles::read(exported).contains("<file name=\"" + u"地図 1"_s.toUtf8() + ".png\" path=\"/\""));

    const QString imported = m_dir->filePath(u"先/data.js"_s);
    QVERIFY(QDir(m_dir->path()).mkpath(u"先/images"_s));
    TestFiles::write(m_dir->filePath(u"先/images/地図 1.png"_s), "another map");
    run = cli({u"import"_s, exported, u"-o"_s, imported, u"--settings"_s, source});
    // The picture is in the way, and the import must notice that before it writes anything: there
    // is no data.js afterwards and the other picture is unchanged.
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(m_dir->filePath(u"先/images/地図 1.png"_s))),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(imported));
    QCOMPARE(TestFiles::read(m_dir->filePath(u"先/images/地図 1.png"_s)), "another map"_ba);

    run = cli({u"import"_s, exported, u"-o"_s, imported, u"--settings"_s, source, u"--overwrite"_s});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // Equal to the edited source byte for byte, picture address included, so the name has gone
    // from Shift_JIS to UTF-8 and back without loss.
    QCOMPARE(TestFiles::read(imported), bytes);
    QCOMPARE(TestFiles::read(m_dir->filePath(u"先/images/地図 1.png"_s)), "\x89PNG map"_ba);
    // The export also writes a category entry, which is not a question. The import counts it and
    // says so on a line of its own, after whatever else it reports.
    QVERIFY2(run.err.endsWith(u"\nｶﾃｺﾞﾘ 1件は問題ではないため読み飛ばしました\n"_s), qPrintable(run.err));
}

// mondora-cli loads no GUI library: its helper prints the worksheet, and
// its answers and refusals are mondora-cli's.
void TestCliApplication::sheetIsPrintedByItsHelper()
{
    const QString source = Fixtures::path(u"data-js/three-questions/data.js"_s);
    const QString target = m_dir->filePath(u"問題用紙.pdf"_s);
    Run run = cli({u"sheet"_s, source, target, u"--answers"_s, u"--shuffle"_s, u"3"_s});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(run.out, u"3問の問題用紙を\"%1\"に書き出しました。\n"_s.arg(QDir::toNativeSeparators(target)));
    // Only the start of the PDF is looked at, as a sign that a real document was printed.
    QVERIFY(TestFiles::read(target).startsWith("%PDF-"));

    // The worksheet is there from the first run, so this one must fail and tell the user about the
    // option that would allow it.
    run = cli({u"sheet"_s, source, target});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(u"--overwrite"_s), qPrintable(run.err));
    // --overwrite is given so that the existing file cannot be the reason. What is left is the
    // number -1, and a value that makes no sense is an error of the arguments, hence code 2 and
    // not 1.
    run = cli({u"sheet"_s, source, target, u"--overwrite"_s, u"--shuffle"_s, u"-1"_s});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(u"並べる数が分かりません: -1"_s), qPrintable(run.err));
}

// The folder does not exist beforehand, so site has to create it. The data.js that went in has to
// come out unchanged, and the five pages must equal the expected ones.
void TestCliApplication::siteIsWhatTheEditorWrites()
{
    const QString folder = m_dir->filePath(u"新しいｻｲﾄ"_s);
    Run run = cli({u"site"_s, Fixtures::path(u"data-js/new-quiz-flow/data.js"_s), folder});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(TestFiles::read(folder + u"/data.js"_s), Fixtures::read(u"data-js/new-quiz-flow/data.js"_s));
    for (const QString& page : {u"index.html"_s, u"main.html"_s, u"score.html"_s, u"Quiz.html"_s, u"end.html"_s})
        QCOMPARE(TestFiles::read(folder + u'/' + page), Fixtures::read(u"site/expected/"_s + page));
    QVERIFY(!TestFiles::read(folder + u"/ct1.gif"_s).isEmpty());

    // A second run finds every file in the way and writes nothing.
    TestFiles::write(folder + u"/main.html"_s, "mine");
    run = cli({u"site"_s, Fixtures::path(u"data-js/new-quiz-flow/data.js"_s), folder});
    QCOMPARE(run.code, 1);
    // Every one of the files must be named, not just the first that was found.
    for (const QString& name : siteFiles)
        QVERIFY2(run.err.contains(name), qPrintable(name));
    // The text "mine" tells the two cases apart: it survives the refused run, and it is gone after
    // the run with --overwrite.
    QCOMPARE(TestFiles::read(folder + u"/main.html"_s), QByteArray("mine"));
    run = cli({u"site"_s, Fixtures::path(u"data-js/new-quiz-flow/data.js"_s), folder, u"--overwrite"_s});
    QCOMPARE(run.code, 0);
    QCOMPARE(TestFiles::read(folder + u"/main.html"_s), Fixtures::read(u"site/expected/main.html"_s));
}

// offline and site --offline write the same page; neither replaces one
// without --overwrite.
void TestCliApplication::writesTheOneFileQuiz()
{
    const QString source = Fixtures::path(u"data-js/custom-settings/data.js"_s);
    const QString target = m_dir->filePath(u"1ﾌｧｲﾙ版.html"_s);
    Run run = cli({u"offline"_s, source, target});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(run.out, u"1問のｸｲｽﾞを\"%1\"に書き出しました。\n"_s.arg(QDir::toNativeSeparators(target)));
    const QByteArray page = TestFiles::read(target);
    // The page is UTF-8 with a byte order mark, even though the data.js it is made from is read
    // with the program's code page.
    QVERIFY(page.startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));

    run = cli({u"offline"_s, source, target});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(target)), qPrintable(run.err));

    const QString folder = m_dir->filePath(u"site"_s);
    run = cli({u"site"_s, source, folder, u"--offline"_s});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // The page in the site folder and the one from the offline command must be the same bytes, so
    // neither may contain anything that depends on where or how it was written.
    QCOMPARE(TestFiles::read(folder + u"/offline.html"_s), page);
    run = cli({u"site"_s, source, m_dir->filePath(u"plain"_s)});
    QVERIFY(!QFile::exists(m_dir->filePath(u"plain/offline.html"_s)));

    // The check for files in the way knows the page too.
    TestFiles::write(folder + u"/data.js"_s, "x");
    run = cli({u"site"_s, source, folder, u"--offline"_s});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(u"offline.html"_s), qPrintable(run.err));
}

// scorm writes the package, titled after the folder unless told; a mastery
// score must be a percentage, and a package in the way stays without
// --overwrite.
void TestCliApplication::writesTheScormPackage()
{
    const QString source = Fixtures::path(u"data-js/custom-settings/data.js"_s);
    QVERIFY(QDir(m_dir->path()).mkpath(u"歴史"_s));
    const QString target = m_dir->filePath(u"歴史/第1回.zip"_s);
    Run run = cli({u"scorm"_s, source, target});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(run.out, u"1問のｸｲｽﾞを\"%1\"に書き出しました。\n"_s.arg(QDir::toNativeSeparators(target)));
    const QByteArray package = TestFiles::read(target);
    // PK and the bytes 3 and 4 start the first entry of any ZIP file that has one. Entry names are
    // stored uncompressed, which is why the manifest can be found by searching the raw bytes.
    QVERIFY(package.startsWith("PK\x03\x04"));
    QVERIFY(package.contains("imsmanifest.xml"));

    run = cli({u"scorm"_s, source, target, u"--mastery"_s, u"80"_s});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(target)), qPrintable(run.err));
    // The package must be as before, although the run asked for other contents with its mastery
    // score.
    QCOMPARE(TestFiles::read(target), package);

    // Above the range, below it, not in digits, and a fraction. --overwrite is given each time, so
    // only the score can be the cause of the refusal, and the message has to quote it.
    for (const QString& mastery : {u"101"_s, u"-1"_s, u"八十"_s, u"80.5"_s}) {
        run = cli({u"scorm"_s, source, target, u"--overwrite"_s, u"--mastery"_s, mastery});
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains(mastery), qPrintable(run.err));
    }
    QCOMPARE(TestFiles::read(target), package);
    run = cli({u"scorm"_s, source, target, u"--overwrite"_s, u"--mastery"_s, u"80"_s, u"--title"_s, u"日本史"_s});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // A title and a mastery score are part of the package, so it can no longer be the same as the
    // one written without them.
    QVERIFY(TestFiles::read(target) != package);

    const QString folder = m_dir->filePath(u"site"_s);
    run = cli({u"site"_s, source, folder, u"--scorm"_s});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // Inside a site the package takes the folder's name: site gives site.zip.
    QVERIFY(QFile::exists(folder + u"/site.zip"_s));
    // The package is one of the files in the way too, so a second run has to name it.
    run = cli({u"site"_s, source, folder, u"--scorm"_s});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(u"site.zip"_s), qPrintable(run.err));
}

// Two rows leave the encoding to the program and two choose the one that the input does not have,
// so keeping and converting are both tried in each direction.
void TestCliApplication::encodingIsKeptOrChosen_data()
{
    QTest::addColumn<bool>("utf8Input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("utf8Output");
    QTest::newRow("Shift_JIS kept") << false << QStringList() << false;
    QTest::newRow("UTF-8 kept") << true << QStringList() << true;
    QTest::newRow("UTF-8 chosen") << false << QStringList{u"--encoding"_s, u"utf-8"_s} << true;
    QTest::newRow("Shift_JIS chosen") << true << QStringList{u"--encoding"_s, u"shift_jis"_s} << false;
}

// site keeps the encoding of its data.js unless told; import writes
// Shift_JIS unless told.
void TestCliApplication::encodingIsKeptOrChosen()
{
    QFETCH(bool, utf8Input);
    QFETCH(QStringList, options);
    QFETCH(bool, utf8Output);
    const QByteArray shiftJis = Fixtures::read(u"data-js/outside-code-page/data.js"_s);
    const QString source = m_dir->filePath(u"入力.js"_s);
    // Utf8Listing::of() gives the UTF-8 form of a Shift_JIS file. One fixture can thus serve as
    // input and as expected output in both encodings.
    TestFiles::write(source, utf8Input ? Utf8Listing::of(shiftJis) : shiftJis);
    const QString folder = m_dir->filePath(u"site"_s);
    Run run = cli(QStringList{u"site"_s, source, folder} + options);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(TestFiles::read(folder + u"/data.js"_s), utf8Output ? Utf8Listing::of(shiftJis) : shiftJis);
    const QByteArray page = Fixtures::read(u"site/expected/end.html"_s);
    QCOMPARE(TestFiles::read(folder + u"/end.html"_s), utf8Output ? Utf8Listing::of(page) : page);

    const QString imported = m_dir->filePath(u"imported.js"_s);
    run = cli(QStringList{u"import"_s, Fixtures::path(u"cli/questions-utf8.csv"_s), u"-o"_s, imported} + options);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QByteArray expected = Fixtures::read(u"data-js/cli-import/data.js"_s);
    // An import has no data.js whose encoding it could keep, so only the option counts. In the row
    // "UTF-8 kept" the site is UTF-8 while the import, without an option, is still Shift_JIS;
    // utf8Output would be the wrong thing to ask here.
    const bool importedUtf8 = options.contains(u"utf-8"_s);
    QCOMPARE(TestFiles::read(imported), importedUtf8 ? Utf8Listing::of(expected) : expected);

    // The folder already holds a site, yet the answer is code 2 with only the message about the
    // encoding: the arguments are judged before the files in the way.
    run = cli({u"site"_s, source, folder, u"--encoding"_s, u"euc-jp"_s});
    QCOMPARE(run.code, 2);
    QCOMPARE(run.err, u"文字ｺｰﾄﾞが分かりません: euc-jp (shift_jis か utf-8 を指定して下さい)\n"_s);
}

void TestCliApplication::checkFindsNothingInACleanFile()
{
    QByteArray bytes = Fixtures::read(u"data-js/three-questions/data.js"_s);
    // The fixture asks 10 questions a run but has only 3, which check reports as a repetition.
    // With 3 the file has nothing left to report.
    bytes.replace("var EndQ_N=10;", "var EndQ_N=3;");
    const QString path = m_dir->filePath(u"data.js"_s);
    TestFiles::write(path, bytes);
    const Run run = cli({u"check"_s, path});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, u"data.js: 問題はありません (3問)\n"_s);
}

void TestCliApplication::checkListsProblems_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    // One line of the output, matched whole but looked for among others, since an edit may lead to
    // several findings and the fixture has one of its own. The number after data.js: is the line
    // in the file.
    QTest::addColumn<QString>("line");

    // clang-format off
    QTest::newRow("no question line")      << QByteArray("var Qz=new Array(") << QByteArray("var Qx=new Array(")
                                           << u"data.js:0: Qz配列の宣言場所が見つかりません"_s;
    // The script counts from 0 and the messages from 1, so Ans[1] holds the choices of question 2.
    QTest::newRow("empty correct answer")  << QByteArray("Ans[1]=new Array(\"b\",") << QByteArray("Ans[1]=new Array(\"\",")
                                           << u"data.js:13: 2問目の正解が空です"_s;
    // The line is still seen as a line of choices, only its number cannot be used, so the finding
    // points at that line itself.
    QTest::newRow("skipped choice line")   << QByteArray("Ans[2]=") << QByteArray("Ans[x]=")
                                           << u"data.js:14: 選択肢の行の番号が0から1000の整数でないため、読み飛ばしました"_s;
    QTest::newRow("no choice line")        << QByteArray("Ans[2]=") << QByteArray("Bns[2]=")
                                           << u"data.js:9: 3問目の選択肢の行 (Ans[2]) がありません"_s;
    // "a" and "1" to "10" are eleven choices; ten are kept and the eleventh is reported as passed
    // over.
    QTest::newRow("cut choice line")       << QByteArray("Ans[0]=new Array(\"a\")") << QByteArray("Ans[0]=new Array(\"a\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\")")
                                           << u"data.js:12: 1問目の選択肢が10個を超えているため、11個目以降を読み飛ばしました"_s;
    QTest::newRow("settings line missing") << QByteArray("var tM=") << QByteArray("var tm=")
                                           << u"data.js:0: var tM=\" の行がないため、既定値を使います"_s;
    // Only the semicolon is taken away. The line is found, but where its value ends is not, so the
    // value is not guessed from what is there.
    QTest::newRow("settings line unreadable") << QByteArray("var Max_T=15;") << QByteArray("var Max_T=15")
                                           << u"data.js:22: var Max_T= の値の終わりが見つからないため、この行を読み飛ばしました"_s;
    // The text is replaced by itself: the fixture already asks 10 questions a run and has 3.
    // fixtureWith() still makes sure that the line exists.
    QTest::newRow("questions will repeat") << QByteArray("var EndQ_N=10;") << QByteArray("var EndQ_N=10;")
                                           << u"data.js:19: 最終問題数 10 が問題の数 3 より多いため、問題が重複して出題されます"_s;
    // The finding depends on two settings: 0 seconds matter because the fixture has the time limit
    // switched on.
    QTest::newRow("no time to answer")     << QByteArray("var Max_T=15;") << QByteArray("var Max_T=0;")
                                           << u"data.js:22: 時間制限がありますが、制限時間 0 が1秒未満です"_s;
    QTest::newRow("apostrophe in address") << QByteArray("var B_pass=\"../index.html\"") << QByteArray("var B_pass=\"it's.html\"")
                                           << u"data.js:27: ｱﾄﾞﾚｽ \"it's.html\" に使用できない文字 (\\?<>*|\"') があります"_s;
    // The file gets \100, which a script reads as an octal escape and shows as one other
    // character. Saving would double the backslash, and the message tells the teacher that this
    // changes what the quiz shows.
    QTest::newRow("lone backslash in a choice") << QByteArray("Ans[1]=new Array(\"b\",") << QByteArray("Ans[1]=new Array(\"\\100\",")
                                           << u"data.js:13: 2問目の選択肢1「\\100」の \\ や引用符がｽｸﾘﾌﾟﾄでそのまま表示されません (保存し直すと「\\\\100」になります)"_s;
    // The file gets "A"B", where a script ends the string after A. The checker takes the text up
    // to the last quote, A"B, and reports how it would be stored.
    QTest::newRow("quote that ends the string") << QByteArray("var Qz=new Array(\"A\"") << QByteArray("var Qz=new Array(\"A\"B\"")
                                           << u"data.js:9: 1問目の問題「A\"B」の \\ や引用符がｽｸﾘﾌﾟﾄでそのまま表示されません (保存し直すと「A\\\"B」になります)"_s;
    // The backslash stands right before the closing quote, so a script takes that quote for part
    // of the text and the string does not end there.
    QTest::newRow("backslash ending a comment") << QByteArray("<B>\";") << QByteArray("<B>\\\";")
                                           << u"data.js:30: msg「あなたの評価は\u3000「<B>\\」の \\ や引用符がｽｸﾘﾌﾟﾄでそのまま表示されません (保存し直すと「あなたの評価は\u3000「<B>\\\\」になります)"_s;
    QTest::newRow("control character") << QByteArray("var Qz=new Array(\"A\"") << QByteArray("var Qz=new Array(\"A\x07\"")
                                           << u"data.js:9: 制御文字 (U+0007) があります"_s;
    // The byte 80 is neither a character nor the first half of one in Shift_JIS, so it cannot be
    // decoded.
    QTest::newRow("bytes not Shift_JIS")   << QByteArray("var Qz=new Array(\"A\"") << QByteArray("var Qz=new Array(\"\x80\"")
                                           << u"data.js:9: Shift_JIS として読めないﾊﾞｲﾄがあります"_s;
    // clang-format on
}

void TestCliApplication::checkListsProblems()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, line);
    const QString path = fixtureWith(*m_dir, u"data.js"_s, from, to);
    QVERIFY(!path.isEmpty());
    const Run run = cli({u"check"_s, path});
    // Any finding makes check end with 1, even one that only warns, so that a script calling it
    // can tell by the code alone.
    QCOMPARE(run.code, 1);
    // Compared as whole lines; a search in the full text would also accept a message with
    // something added to its end.
    QVERIFY2(run.out.split(u'\n').contains(line), qPrintable(run.out));
}

void TestCliApplication::checkNamesTheFilesAQuizShows_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("missing"); // the file's path in the folder, if one is missing
    QTest::addColumn<QString>("line");

    // clang-format off
    QTest::newRow("a picture that is there") << QByteArray("var Qz=new Array(\"A\"") << QByteArray("var Qz=new Array(\"<IMG SRC=\\\"images/%E5%9C%B0%E5%9B%B3.png\\\">\"")
                                             << QString() << QString();
    // %1 stands for the file's full path, which is known only once the test's folder exists.
    QTest::newRow("a missing picture")       << QByteArray("var Qz=new Array(\"A\"") << QByteArray("var Qz=new Array(\"<IMG SRC=\\\"images/q1.png\\\">\"")
                                             << u"images/q1.png"_s << u"data.js:9: 1問目の問題の「images/q1.png」が指すﾌｧｲﾙ \"%1\" がありません"_s;
    // The file that this address names is there when check runs. It is reported for lying outside
    // the quiz's folder, not for being absent, and the message has no %1 because no path is named.
    QTest::newRow("a picture outside")       << QByteArray("Ans[1]=new Array(\"b\",") << QByteArray("Ans[1]=new Array(\"<img src=../secret.png>\",")
                                             << QString() << u"data.js:13: 2問目の選択肢1の「../secret.png」はｸｲｽﾞのﾌｫﾙﾀﾞの外を指しているため、ｻｲﾄやﾊﾟｯｹｰｼﾞに入れられません"_s;
    // Pictures named by the settings are checked as well, and the finding gives the setting's name
    // in place of a question's number.
    QTest::newRow("a missing timer image")   << QByteArray("var imgN=\"ct1.gif\"") << QByteArray("var imgN=\"timer/nokori.gif\"")
                                             << u"timer/nokori.gif"_s << u"data.js:23: imgNの「timer/nokori.gif」が指すﾌｧｲﾙ \"%1\" がありません"_s;
    // An address on the web is not a file of the quiz, so there is nothing to look for and nothing
    // to report.
    QTest::newRow("a picture on the web")    << QByteArray("var Qz=new Array(\"A\"") << QByteArray("var Qz=new Array(\"<img src=https://example.com/q.png>\"")
                                             << QString() << QString();
    // clang-format on
}

void TestCliApplication::checkNamesTheFilesAQuizShows()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, missing);
    QFETCH(QString, line);
    QByteArray bytes = Fixtures::read(u"data-js/three-questions/data.js"_s);
    QVERIFY(bytes.contains(from));
    // The number of questions a run is lowered to 3, as the quiz has 3; otherwise the rows that
    // expect no finding would get the one about repeated questions.
    bytes.replace(from, to).replace("var EndQ_N=10;", "var EndQ_N=3;");
    const QString path = m_dir->filePath(u"data.js"_s);
    TestFiles::write(path, bytes);
    QVERIFY(QDir(m_dir->path()).mkpath(u"images"_s));
    // The file behind the first row's address, which names it percent-encoded. The check has to
    // decode the address before it looks in the folder.
    TestFiles::write(m_dir->filePath(u"images/地図.png"_s), "PNG");
    TestFiles::write(QFileInfo(m_dir->path()).absolutePath() + u"/secret.png"_s, "PNG");
    const Run run = cli({u"check"_s, path});
    // An empty line in the row means that check must find nothing at all.
    if (line.isEmpty()) {
        QCOMPARE(run.out, u"data.js: 問題はありません (3問)\n"_s);
        return;
    }
    // Only messages that name a missing file have a place for the path. The others are left alone,
    // as arg() warns when it finds no place to fill.
    if (!missing.isEmpty())
        line = line.arg(QDir::toNativeSeparators(m_dir->filePath(missing)));
    QCOMPARE(run.code, 1);
    QVERIFY2(run.out.split(u'\n').contains(line), qPrintable(run.out));
}

// The package is written elsewhere than the quiz; its pictures come along,
// and one that is missing stops the package.
void TestCliApplication::scormCarriesThePicturesOrWritesNothing()
{
    QByteArray bytes = Fixtures::read(u"data-js/three-questions/data.js"_s);
    bytes.replace("var Qz=new Array(\"A\"", "var Qz=new Array(\"<IMG SRC=\\\"images/q1.png\\\">\"");
    const QString source = m_dir->filePath(u"元/data.js"_s);
    QVERIFY(QDir(m_dir->path()).mkpath(u"元/images"_s));
    TestFiles::write(source, bytes);
    TestFiles::write(m_dir->filePath(u"元/images/q1.png"_s), "\x89PNG question one");
    // The package goes one folder above the quiz. Pictures therefore have to be looked up beside
    // data.js and not beside the package.
    const QString target = m_dir->filePath(u"歴史.zip"_s);
    Run run = cli({u"scorm"_s, source, target});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // The entry's name; its bytes are deflated.
    QVERIFY(TestFiles::read(target).contains("images/q1.png"));

    // The package is removed together with the picture. The second run can then fail only for the
    // picture, and a package found afterwards would have to be its work.
    QVERIFY(QFile::remove(m_dir->filePath(u"元/images/q1.png"_s)));
    QVERIFY(QFile::remove(target));
    run = cli({u"scorm"_s, source, target});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(u"1問目の問題の「images/q1.png」"_s), qPrintable(run.err));
    QVERIFY(!QFile::exists(target));
}

// An empty folder has no index.html to show, which is a refusal with code 1. The port and the
// absent folder are errors of the arguments and give 2; ports end at 65535. All three must return
// before anything is served.
void TestCliApplication::serveRefusesWhatItCannotServe()
{
    Run run = cli({u"serve"_s, m_dir->path()});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(u"index.htmlがありません"_s), qPrintable(run.err));
    run = cli({u"serve"_s, m_dir->path(), u"--port"_s, u"70000"_s});
    QCOMPARE(run.code, 2);
    run = cli({u"serve"_s});
    QCOMPARE(run.code, 2);
}

void TestCliApplication::refusesAddressesTheSettingsStepRefuses_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("field");
    // The last column is the field's title as the message begins with it. Both timer images share
    // one title, so the message does not tell which of the two is meant.
    QTest::newRow("apostrophe in the return address")
        << QByteArray("var B_pass=\"../index.html\"") << QByteArray("var B_pass=\"it's.html\"") << u"戻り先のﾊﾟｽ"_s;
    QTest::newRow("bar in a timer image")
        << QByteArray("var imgN=\"ct1.gif\"") << QByteArray("var imgN=\"a|b.gif\"") << u"ﾀｲﾏｰに使用する画像のﾊﾟｽ"_s;
    QTest::newRow("angle bracket in the second image")
        << QByteArray("var imgN2=\"ct2.gif\"") << QByteArray("var imgN2=\"<b>.gif\"") << u"ﾀｲﾏｰに使用する画像のﾊﾟｽ"_s;
}

// Neither import --settings nor site writes an address that the settings
// step would refuse; each says which field, as the step does.
void TestCliApplication::refusesAddressesTheSettingsStepRefuses()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, field);
    const QString settings = fixtureWith(*m_dir, u"settings.js"_s, from, to);
    QVERIFY(!settings.isEmpty());
    const QString table = m_dir->filePath(u"q.csv"_s);
    TestFiles::write(table, "a,b\r\n");
    // The message names the field first and then lists the characters that are not allowed. Each
    // command puts the path of the file with the bad address in front.
    const QString expected = field + u"に、使用できない文字を使用しています\n\n\\?<>*|\"'"_s;

    Run run = cli({u"import"_s, table, u"-o"_s, m_dir->filePath(u"data.js"_s), u"--settings"_s, settings});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, settings + u": "_s + expected + u'\n');
    // The settings are judged before anything is written: import leaves no data.js, and site does
    // not even create its folder.
    QVERIFY(!QFile::exists(m_dir->filePath(u"data.js"_s)));

    run = cli({u"site"_s, settings, m_dir->filePath(u"site"_s)});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, settings + u": "_s + expected + u'\n');
    QVERIFY(!QFile::exists(m_dir->filePath(u"site"_s)));
}

void TestCliApplication::importTakesSettingsFromTheCommandLine_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("lines");
    // What the program has to say on its error output although it succeeds; empty for most rows.
    QTest::addColumn<QString>("note");
    const QString custom = Fixtures::path(u"data-js/custom-settings/data.js"_s);
    // clang-format off
    QTest::newRow("no settings: a run no longer than the quiz") << QStringList{}
        << QStringList{u"var EndQ_N=3;"_s, u"var timeC=1;"_s, u"var Max_T=15;"_s} << QString();
    // Three questions are imported, so 2 a run fits and is taken without a remark.
    QTest::newRow("--per-run") << QStringList{u"--per-run"_s, u"2"_s} << QStringList{u"var EndQ_N=2;"_s} << QString();
    // Without the option the number is held to the size of the quiz. A number that was asked for
    // is kept even when it is too large, and the user is told that questions will repeat.
    QTest::newRow("--per-run past the quiz is said")
        << QStringList{u"--per-run"_s, u"20"_s} << QStringList{u"var EndQ_N=20;"_s}
        << u"最終問題数 20 が問題の数 3 より多いため、問題が重複して出題されます\n"_s;
    // Giving the seconds also switches the limit on, and 100 is the highest value allowed.
    QTest::newRow("--time-limit seconds") << QStringList{u"--time-limit"_s, u"100"_s}
        << QStringList{u"var timeC=1;"_s, u"var Max_T=100;"_s} << QString();
    // none switches the limit off through timeC and leaves the seconds at their default of 15.
    QTest::newRow("--time-limit none") << QStringList{u"--time-limit"_s, u"none"_s}
        << QStringList{u"var timeC=0;"_s, u"var Max_T=15;"_s} << QString();
    QTest::newRow("--timer-images") << QStringList{u"--timer-images"_s, u"img/残り.gif"_s, u"img/used.gif"_s}
        << QStringList{u"var imgN=\"img/残り.gif\";"_s, u"var imgN2=\"img/used.gif\";"_s} << QString();
    QTest::newRow("--show-answer") << QStringList{u"--show-answer"_s, u"1"_s} << QStringList{u"var ans=1;"_s}
        << QString();
    QTest::newRow("--return-page") << QStringList{u"--return-page"_s, u"https://example.org/授業/"_s}
        << QStringList{u"var B_pass=\"https://example.org/授業/\";"_s} << QString();
    QTest::newRow("comments, escaped as the settings step escapes them")
        << QStringList{u"--before-comment"_s, u"彼は\"はい\"と"_s, u"--after-comment"_s, u"it's"_s}
        << QStringList{u"var msg=\"彼は\\\"はい\\\"と\";"_s, u"var msg2=\"it\\'s\";"_s} << QString();
    // The comments are stored from the highest rate down in steps of ten, so a rate belongs at
    // (100 - rate) / 10: 100 is the first, 50 the sixth and 0 the last. Only the first = separates
    // rate and comment, so 50=半分=ちょうど keeps its second one. Ranks not named keep their default
    // letters.
    QTest::newRow("rank comments by their rate")
        << QStringList{u"--rank-comment"_s, u"100=満点"_s, u"--rank-comment"_s, u"0=また挑戦"_s,
                       u"--rank-comment"_s, u"50=半分=ちょうど"_s}
        << QStringList{u"var comment=new Array(\"満点\",\"Ａ\",\"Ｂ\",\"Ｃ\",\"Ｄ\",\"半分=ちょうど\",\"Ｆ\",\"Ｇ\",\"Ｈ\","
                       u"\"Ｉ\",\"また挑戦\");"_s} << QString();
    QTest::newRow("--graph-marks") << QStringList{u"--graph-marks"_s, u"●"_s, u"○"_s}
        << QStringList{u"var tM=\"●\";"_s, u"var fM=\"○\";"_s} << QString();
    // Max_T and B_pass come from the settings file, and only the number of questions is taken from
    // the command line.
    QTest::newRow("the command line over the settings file")
        << QStringList{u"--settings"_s, custom, u"--per-run"_s, u"1"_s}
        << QStringList{u"var EndQ_N=1;"_s, u"var Max_T=30;"_s, u"var B_pass=\"https://example.org/quiz/\";"_s}
        << QString();
    // clang-format on
}

// Each setting the settings step offers can be given on the command line.
void TestCliApplication::importTakesSettingsFromTheCommandLine()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, lines);
    QFETCH(QString, note);
    const QString table = m_dir->filePath(u"q.csv"_s);
    TestFiles::write(table, "A,a\r\nB,b\r\nC,c\r\n");
    const QString target = m_dir->filePath(u"data.js"_s);
    // Written as UTF-8 so that the result can be read back below without the code page, whatever
    // characters a row uses.
    const Run run = cli(QStringList{u"import"_s, table, u"-o"_s, target, u"--encoding"_s, u"utf-8"_s} + options);
    // The error output is compared before the code, so that an unexpected refusal shows its
    // message and not just a number.
    QCOMPARE(run.err, note);
    QCOMPARE(run.code, 0);
    const QStringList written = QString::fromUtf8(TestFiles::read(target)).split(u"\r\n"_s);
    for (const QString& line : lines) {
        // A row gives only the start of a line, since the writer may put a comment after the
        // value. The order of the lines does not matter.
        const auto found =
            std::find_if(written.begin(), written.end(), [&](const QString& w) { return w.startsWith(line); });
        QVERIFY2(found != written.end(), qPrintable(line));
    }
}

void TestCliApplication::importRefusesSettingsTheSettingsStepRefuses_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    const QString forbidden = u"に、使用できない文字を使用しています\n\n\\?<>*|\"'\n"_s;
    // clang-format off
    QTest::newRow("no questions a run") << QStringList{u"--per-run"_s, u"0"_s}
        << u"--per-run には1から1000の整数を指定して下さい: 0\n"_s;
    // With the rows around it this pins the range: 0 and 1001 are refused, so 1 and 1000 are its
    // ends.
    QTest::newRow("more than the editor holds") << QStringList{u"--per-run"_s, u"1001"_s}
        << u"--per-run には1から1000の整数を指定して下さい: 1001\n"_s;
    QTest::newRow("not a number") << QStringList{u"--per-run"_s, u"十"_s}
        << u"--per-run には1から1000の整数を指定して下さい: 十\n"_s;
    QTest::newRow("no time") << QStringList{u"--time-limit"_s, u"0"_s}
        << u"--time-limit には1から100の整数か none を指定して下さい: 0\n"_s;
    // 101 is just past the end; importTakesSettingsFromTheCommandLine() shows that 100 is still
    // accepted.
    QTest::newRow("too long") << QStringList{u"--time-limit"_s, u"101"_s}
        << u"--time-limit には1から100の整数か none を指定して下さい: 101\n"_s;
    QTest::newRow("another word") << QStringList{u"--time-limit"_s, u"never"_s}
        << u"--time-limit には1から100の整数か none を指定して下さい: never\n"_s;
    QTest::newRow("no such answer report") << QStringList{u"--show-answer"_s, u"3"_s}
        << u"--show-answer には 0、1、2 のどれかを指定して下さい: 3\n"_s;
    // There is a comment for every tenth percent only, so 95 has no place to go. It is refused and
    // not rounded to a neighbour.
    QTest::newRow("a rate between ranks") << QStringList{u"--rank-comment"_s, u"95=x"_s}
        << u"--rank-comment は 正解率=ｺﾒﾝﾄ の形で、正解率は 100, 90, …, 10, 0 のどれかです: 95=x\n"_s;
    // Without a = the program cannot tell which rank is meant, and the message is the same as for
    // a wrong rate.
    QTest::newRow("no rate") << QStringList{u"--rank-comment"_s, u"よくできました"_s}
        << u"--rank-comment は 正解率=ｺﾒﾝﾄ の形で、正解率は 100, 90, …, 10, 0 のどれかです: よくできました\n"_s;
    // The option takes two values, one for each timer image, and must not leave the second at its
    // default unasked.
    QTest::newRow("one image of two") << QStringList{u"--timer-images"_s, u"a.gif"_s}
        << u"--timer-images には値を2つ指定して下さい (A B)\n"_s;
    QTest::newRow("a bar in a timer image") << QStringList{u"--timer-images"_s, u"a|b.gif"_s, u"c.gif"_s}
        << u"ﾀｲﾏｰに使用する画像のﾊﾟｽ"_s + forbidden;
    QTest::newRow("an apostrophe in the return page") << QStringList{u"--return-page"_s, u"it's.html"_s}
        << u"戻り先のﾊﾟｽ"_s + forbidden;
    // clang-format on
}

void TestCliApplication::importRefusesSettingsTheSettingsStepRefuses()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    const QString table = m_dir->filePath(u"q.csv"_s);
    TestFiles::write(table, "A,a\r\n");
    const QString target = m_dir->filePath(u"data.js"_s);
    const Run run = cli(QStringList{u"import"_s, table, u"-o"_s, target} + options);
    QCOMPARE(run.err, message);
    // Code 2, because the bad value was typed on the command line. The same bad address inside a
    // settings file gives 1 in refusesAddressesTheSettingsStepRefuses().
    QCOMPARE(run.code, 2);
    QVERIFY(!QFile::exists(target));
}

// The file has questions but not one setting. Falling back on the defaults would hide that the
// wrong file was named, so the import stops and writes nothing.
void TestCliApplication::settingsFromAFileWithoutSettingsAreRefused()
{
    const QString settings = m_dir->filePath(u"questions-only.js"_s);
    TestFiles::write(settings, "var Qz=new Array(\"a\");//\r\nAns[0]=new Array(\"b\");\r\n");
    const QString table = m_dir->filePath(u"q.csv"_s);
    TestFiles::write(table, "a,b\r\n");
    const QString target = m_dir->filePath(u"data.js"_s);
    const Run run = cli({u"import"_s, table, u"-o"_s, target, u"--settings"_s, settings});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, settings + u": 設定が見つかりません\n"_s);
    QVERIFY(!QFile::exists(target));
}

void TestCliApplication::firstRowIsAHeaderWhenItsCellsAreTitles_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("questionLine");
    QTest::addColumn<QString>("summary");

    // The first cell begins with the word for a question but goes on with a number. A test for
    // that word alone would take the row for a header and lose a question.
    const QByteArray twoQuestions = "問題1,a\r\nq2,b\r\n";
    const QByteArray header = "問題,選択肢1(正解)\r\n";
    const QString both = u"var Qz=new Array(\"問題1\",\"q2\");"_s;
    // clang-format off
    QTest::newRow("a question that begins with 問題 is a question")
        << twoQuestions << QStringList() << both << u"2問を"_s;
    QTest::newRow("the export's header is passed over")
        << header + twoQuestions << QStringList() << both << u"(1行目は見出しとして読み飛ばしました)"_s;
    // These titles differ from those the export writes, so the header must be recognised by more
    // than one set of words.
    QTest::newRow("teachers' column titles are passed over")
        << QByteArray("問題,正解,誤答1,誤答2\r\n") + twoQuestions << QStringList() << both
        << u"(1行目は見出しとして読み飛ばしました)"_s;
    QTest::newRow("a question titled 問題1 is a question")
        << QByteArray("問題1: 日本の首都は？,東京\r\nq2,b\r\n") << QStringList()
        << u"var Qz=new Array(\"問題1: 日本の首都は？\",\"q2\");"_s << u"2問を"_s;
    // The option overrules the guess: 問題1 is passed over although it would count as a question,
    // and only q2 is left.
    QTest::newRow("--header passes over any first row")
        << twoQuestions << QStringList{u"--header"_s} << u"var Qz=new Array(\"q2\");"_s
        << u"(1行目は見出しとして読み飛ばしました)"_s;
    // Now the header itself becomes the first question, which makes three. The expected text ends
    // after the second one because only the start of the line is compared.
    QTest::newRow("--no-header reads the export's header as a question")
        << header + twoQuestions << QStringList{u"--no-header"_s} << u"var Qz=new Array(\"問題\",\"問題1\","_s
        << u"3問を"_s;
    // clang-format on
}

void TestCliApplication::firstRowIsAHeaderWhenItsCellsAreTitles()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, options);
    QFETCH(QString, questionLine);
    QFETCH(QString, summary);
    const QString source = m_dir->filePath(u"q.csv"_s);
    TestFiles::write(source, table);
    const QString target = m_dir->filePath(u"data.js"_s);
    const Run run = cli(QStringList{u"import"_s, source, u"-o"_s, target} + options);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(summary), qPrintable(run.out));
    const QString written = CodePage::cp932()->decode(TestFiles::read(target)).text;
    // The line break in front makes sure that the text stands at the start of a line, so the first
    // question has to be the first in the list.
    QVERIFY2(written.contains(u"\r\n"_s + questionLine), qPrintable(written.left(400)));
}

void TestCliApplication::readsMacroWorkbooksAndTemplates_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("with macros") << u"xlsm"_s;
    QTest::newRow("a template") << u"xltx"_s;
    // In capitals, as some systems write endings; the program must not depend on the case.
    QTest::newRow("a template with macros") << u"XLTM"_s;
}

// Their sheets are those of any workbook; the macros are never run or read.
// Written, a workbook is .xlsx, which is what Excel opens.
void TestCliApplication::readsMacroWorkbooksAndTemplates()
{
    QFETCH(QString, ending);
    const QString book = m_dir->filePath(u"問題."_s + ending);
    // The same workbook under three other names, so a difference between the rows can come only
    // from the ending.
    QVERIFY(QFile::copy(Fixtures::path(u"format/xlsxwriter.xlsx"_s), book));
    const QString target = m_dir->filePath(u"data.js"_s);
    Run run = cli({u"import"_s, book, u"-o"_s, target});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY(run.out.startsWith(u"2問を"_s));

    const QString written = m_dir->filePath(u"書き出し."_s + ending);
    run = cli({u"export"_s, target, u"-o"_s, written});
    QCOMPARE(run.code, 1);
    // The refusal quotes the ending in small letters, also for XLTM, and names the one ending that
    // can be written. The path in front keeps its capitals.
    QCOMPARE(run.err, written + u": Excel ﾌﾞｯｸは ."_s + ending.toLower() +
                          u" のﾌｧｲﾙとしては書き出せません (.xlsx にして下さい)\n"_s);
    QVERIFY(!QFile::exists(written));
}

// A question line whose comment was edited away ends where a script ends it,
// and the site gets the questions as they were, not a last one holding ");
void TestCliApplication::aQuestionLineWithoutItsCommentIsReadAsAScriptReadsIt()
{
    // Cuts the comment off after the closing bracket, so that the line ends in "); alone.
    const QString edited =
        fixtureWith(*m_dir, u"edited.js"_s, "\");//----\x96\xe2\x91\xe8\x83\x66\x81\x5b\x83\x5e"_ba, "\");"_ba);
    QVERIFY(!edited.isEmpty());
    const QString site = m_dir->filePath(u"site"_s);
    const Run run = cli({u"site"_s, edited, site});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // Equal to the fixture before the edit: the questions are unchanged, and the writer has put
    // the comment back.
    QCOMPARE(TestFiles::read(site + u"/data.js"_s), Fixtures::read(u"data-js/three-questions/data.js"_s));
}

// Messages built for message boxes join their lines with CR LF; the terminal
// gets LF alone.
void TestCliApplication::terminalLinesEndInLf()
{
    const QString missing = m_dir->filePath(u"なし.js"_s);
    Run run = cli({u"check"_s, missing});
    QCOMPARE(run.code, 1);
    QVERIFY(!run.err.contains(u'\r'));
    QVERIFY2(run.err.contains(u"を読み込めませんでした。\n"_s), qPrintable(run.err));

    // The bar is not allowed in a picture's address. Its message has an empty line in the middle,
    // so it is a good case for line ends within one message.
    const QString path = fixtureWith(*m_dir, u"data.js"_s, "var imgN=\"ct1.gif\"", "var imgN=\"a|b\"");
    QVERIFY(!path.isEmpty());
    run = cli({u"site"_s, path, m_dir->filePath(u"out"_s)});
    QCOMPARE(run.code, 1);
    QVERIFY(run.err.contains(u'\n') && !run.err.contains(u'\r'));
}

void TestCliApplication::refusesToWorkWithoutTheConverter()
{
    const QString target = m_dir->filePath(u"data.js"_s);
    const QString table = m_dir->filePath(u"q.csv"_s);
    TestFiles::write(table, "a,b\r\n");
    // Stands in for a system without the converter: the factory returns a code page for a name
    // that no platform knows. The command must say which converter it lacks and stop, as text
    // written without it could not be right.
    const auto missing = [] { return std::make_unique<PlatformCodePage>("NO-SUCH-CHARSET"); };
    const Run run = cli({u"import"_s, table, u"-o"_s, target}, missing);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(u"\"NO-SUCH-CHARSET\""_s), qPrintable(run.err));
    QVERIFY(!QFile::exists(target));
}

void TestCliApplication::aFolderThatCannotBeMadeIsNamedWithItsReason()
{
    QVERIFY(QDir(m_dir->path()).mkdir(u"locked"_s));
    UnwritableFolder locked(m_dir->filePath(u"locked"_s));
    // Some users, such as root, may write into any folder whatever its permissions. The test would
    // then see a success that says nothing, so it is skipped.
    if (!locked.isEffective())
        QSKIP("this system lets a program write into any folder it can reach");
    const QString path = m_dir->filePath(u"data.js"_s);
    QByteArray bytes = Fixtures::read(u"data-js/three-questions/data.js"_s);
    TestFiles::write(path, bytes);
    const QString folder = m_dir->filePath(u"locked/ｸｲｽﾞ"_s);
    const Run run = cli({u"site"_s, path, folder});
    QCOMPARE(run.code, 1);
    // The folder comes first in the message, in the platform's own notation, and the text that
    // follows says that it could not be created.
    QVERIFY2(run.err.startsWith(u"ﾌｫﾙﾀﾞ\""_s + QDir::toNativeSeparators(folder)), qPrintable(run.err));
    QVERIFY2(run.err.contains(u"を作成できませんでした。\n"_s), qPrintable(run.err));
    // The system's reason follows on the next line.
    QVERIFY2(run.err.split(u'\n').value(1).size() > 3, qPrintable(run.err));
}

void TestCliApplication::messagesQuoteHugeTextsShort()
{
    // The backslash makes the text a finding, and a finding of this kind quotes the text twice, as
    // it is and as it would be saved. A million letters would thus fill the terminal two times
    // over.
    const QString path = fixtureWith(*m_dir, u"data.js"_s, "var Qz=new Array(\"A\"",
                                     "var Qz=new Array(\"\\" + QByteArray(1000000, 'x') + "\"");
    QVERIFY(!path.isEmpty());
    const Run run = cli({u"check"_s, path});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.out.size() < 4000, qPrintable(run.out.left(4000)));
    // The ellipsis right after an x shows that the quotation was cut and says so, instead of just
    // ending.
    QVERIFY2(run.out.contains(u"x\u2026"_s), qPrintable(run.out.left(4000)));
}

// A device has no size to check beforehand; reading stops at the limit.
void TestCliApplication::devicesAreReadUpToTheLimit()
{
    const Run run = cli({u"check"_s, u"/dev/zero"_s});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, u"ﾌｧｲﾙ\"%1\"は大きすぎるため読み込めません。\n"_s.arg(QDir::toNativeSeparators(u"/dev/zero"_s)));
    // The device's name has no ending to tell the format, so --format is needed to get as far as
    // reading.
    const Run import = cli({u"import"_s, u"/dev/zero"_s, u"--format"_s, u"csv"_s, u"-o"_s, m_dir->filePath(u"d.js"_s)});
    QCOMPARE(import.code, 1);
    QVERIFY2(import.err.contains(u"大きすぎる"_s), qPrintable(import.err));
}

void TestCliApplication::serveOpensTheSiteAndServesIt()
{
    const QString path = m_dir->filePath(u"data.js"_s);
    TestFiles::write(path, Fixtures::read(u"data-js/three-questions/data.js"_s));
    const QString site = m_dir->filePath(u"site"_s);
    QCOMPARE(cli({u"site"_s, path, site}).code, 0);

    RecordingUrlOpener browser;
    QByteArray served;
    QString seen;
    // Takes the place of the event loop that would keep the server running until it is stopped. It
    // gets the address, acts as a client for one request and returns, which ends the command; its
    // return value is the command's exit code, so 3 would show that no connection was made.
    auto loop = [&](const QString& url) {
        seen = url;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(QUrl(url).port()));
        if (!socket.waitForConnected(5000))
            return 3;
        // Connection: close makes the server hang up after the answer, and that ends the reading
        // below. On a connection kept open the last wait would run its full five seconds.
        socket.write("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        while (socket.waitForReadyRead(5000))
            served += socket.readAll();
        return 0;
    };
    const Run run = cli({u"serve"_s, site, u"--open"_s}, {}, &browser, loop);
    QCOMPARE(run.code, 0);
    QVERIFY2(seen.startsWith(u"http://127.0.0.1:"_s) && seen.endsWith(u"/index.html"_s), qPrintable(seen));
    // The browser is given the very address that the loop got, and only once.
    QCOMPARE(browser.opened, QStringList{seen});
    QVERIFY2(run.out.startsWith(seen + u'\n'), qPrintable(run.out));
    QVERIFY2(served.startsWith("HTTP/1.1 200"), served.left(40).constData());
    // The page is the body and so the last thing in the answer; the headers in front are not
    // compared.
    QVERIFY(served.endsWith(Fixtures::read(u"site/expected/index.html"_s)));
    QCOMPARE(run.err, QString());

    // Without a browser the site is served all the same, and the command says
    // to open the address it printed.
    browser.browserStarts = false;
    // The loop returns at once, as only the messages matter here. The code stays 0, because the
    // site was served and only the browser did not start.
    const Run unopened = cli({u"serve"_s, site, u"--open"_s}, {}, &browser, [](const QString&) { return 0; });
    QCOMPARE(unopened.code, 0);
    QCOMPARE(unopened.err, u"ﾌﾞﾗｳｻﾞを起動できませんでした。上のｱﾄﾞﾚｽをﾌﾞﾗｳｻﾞで開いて下さい。\n"_s);
}

// Without a GUI application, as the program itself runs; a command that needed one would fail
// here.
QTEST_GUILESS_MAIN(TestCliApplication)
#include "tst_CliApplication.moc"

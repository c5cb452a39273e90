/*
 * Checks how tables of questions are read from CSV, TSV, the clipboard and Excel workbooks, and
 * how workbooks are written. Small cases go through the format or QuestionFile and compare
 * questions and problems; workbook cases often call WorkbookModule or XlsxSheetReader directly to
 * see the raw rows. Sheets are mostly put together as XML text and packed by
 * FuzzTargets::workbookOf, while fixtures stand for files saved by other programs. The long and
 * random workbooks compare what the reader delivers when it works in pieces with the expected
 * rows, or with a reading in order. Some tests start Python to make or read a workbook
 * independently, and skip that part on Windows.
 */
#include "CodePage.h"
#include "CsvFormat.h"
#include "EscapeScriptText.h"
#include "Fixtures.h"
#include "FuzzTargets.h"
#include "QuestionFile.h"
#include "QuestionFormats.h"
#include "ShownText.h"
#include "TableQuestions.h"
#include "TestFiles.h"
#include "WorkbookModule.h"
#include "XlsxSheetReader.h"

#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Questions = QList<ImportedQuestion>;
using Problems = QList<Problem>;

// The first record of two lists as long that differs, told, or nothing: a
// list of thousands compared whole would print them all.
QString firstDifference(const QList<CsvTable::Record>& read, const QList<CsvTable::Record>& expected)
{
    // Stops at the end of the shorter list, so callers compare the sizes first. An extra record at
    // the end would not be noticed here.
    for (qsizetype i = 0; i < read.size() && i < expected.size(); ++i) {
        if (read[i].row != expected[i].row || read[i].cells != expected[i].cells ||
            read[i].overflow != expected[i].overflow)
            return u"record %1: row %2 %3, expected row %4 %5"_s.arg(i)
                .arg(read[i].row)
                .arg(read[i].cells.join(u'|'))
                .arg(expected[i].row)
                .arg(expected[i].cells.join(u'|'));
    }
    return {};
}

// For tables the third value is the row number, counted from 1 and including header and blank
// rows.
ImportedQuestion q(const QString& text, const QStringList& choices, int line)
{
    return {text, choices, line};
}

// Written out here rather than taken from TableQuestions::headerRow(), so that an unintended
// change to the exported titles fails the test that compares with it. One question title and ten
// choices make eleven cells.
const QStringList header{u"問題"_s,    u"選択肢1(正解)"_s, u"選択肢2"_s, u"選択肢3"_s, u"選択肢4"_s, u"選択肢5"_s,
                         u"選択肢6"_s, u"選択肢7"_s,       u"選択肢8"_s, u"選択肢9"_s, u"選択肢10"_s};

// The first choice, eight empty ones and the last make exactly ten, the most a question may have.
QStringList tenPlaces(const QString& first, const QString& last)
{
    QStringList choices{first};
    for (int i = 0; i < 8; ++i)
        choices << QString();
    return choices << last;
}

} // namespace

class TestTableFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase first, then the others as declared. Each _data slot fills the
    // table for the slot it is named after.
    void initTestCase();
    void readsTables_data();
    void readsTables();
    void firstRowIsAHeaderWhenItsCellsAreTitles_data();
    void firstRowIsAHeaderWhenItsCellsAreTitles();
    void readsClipboardRows_data();
    void readsClipboardRows();
    void readsWorkbooksOfOtherPrograms_data();
    void readsWorkbooksOfOtherPrograms();
    void showsNumbersAsLibreOfficeShowsThem_data();
    void showsNumbersAsLibreOfficeShowsThem();
    void listsTheFirstThousandProblems();
    void showsStrictDatesByTheirFormat();
    void workbookTextsReadBackAsWritten_data();
    void workbookTextsReadBackAsWritten();
    void readsCharacterReferencesWhereverTheyFall_data();
    void readsCharacterReferencesWhereverTheyFall();
    void readsSharedStringsBesideTheSheet_data();
    void readsSharedStringsBesideTheSheet();
    void readsPlacesOfSharedStringsAsNumbers();
    void readsRowNumbersAsNumbers_data();
    void readsRowNumbersAsNumbers();
    void readsLongPartsAsWritten_data();
    void readsLongPartsAsWritten();
    void readsLongPartsAsInOrder_data();
    void readsLongPartsAsInOrder();
    void refusesHostileParts_data();
    void refusesHostileParts();
    void refusesWhatIsNoWorkbook_data();
    void refusesWhatIsNoWorkbook();
    void refusesAPartLargerThanTheLimit();
    void refusesARunWithoutTagsOfMoreThanAMegabyte_data();
    void refusesARunWithoutTagsOfMoreThanAMegabyte();
    void writesAWorkbookOthersRead();
    void leavesOutARowOfEmptyTexts();
    void refusesCellsLongerThanExcelHolds();
    void showsTextsAsTheStudentSeesThem_data();
    void showsTextsAsTheStudentSeesThem();
    void keepsEveryShownText_data();
    void keepsEveryShownText();
    void storedTextsComeBackByteForByte_data();
    void storedTextsComeBackByteForByte();
    void knowsEachFormatByItsEnding_data();
    void knowsEachFormatByItsEnding();
    void namesSpreadsheetsItCannotRead_data();
    void namesSpreadsheetsItCannotRead();

private:
    // Made together with the test object, so it is there before initTestCase checks it.
    std::unique_ptr<CodePage> m_codePage = CodePage::cp932();
};

void TestTableFormats::initTestCase()
{
    // A failure here makes Qt Test leave out all the other tests, which would otherwise fail one
    // by one for want of the code page.
    QVERIFY(m_codePage->unavailableReason().isEmpty());
}

void TestTableFormats::readsTables_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Questions>("expected");

    // The header is passed over but still counted, so the first question is in row 2.
    QTest::newRow("export header passed over")
        << u"csv"_s << QByteArray("問題,選択肢1(正解)\r\nQ,A\r\n") << Questions{q(u"Q"_s, {u"A"_s}, 2)};
    // The cell begins with the title 問題 but is not the title itself, so the row is kept as a
    // question.
    QTest::newRow("a first row of 問題 is a question")
        << u"csv"_s << QByteArray("問題は？,正解\r\n") << Questions{q(u"問題は？"_s, {u"正解"_s}, 1)};
    // A comma, doubled quotes and a line break inside quotes belong to the cell. The doubled
    // quotes become single ones, the break becomes <BR>, and the whole is still row 1.
    QTest::newRow("quoted separators, quotes and breaks")
        << u"csv"_s << QByteArray("\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n")
        << Questions{q(u"a,b"_s, {u"say \"hi\""_s, u"two<BR>lines"_s}, 1)};
    // Text follows the closing quote, so the quotes are not CSV quoting and stay in the cell.
    QTest::newRow("unquoted cell that starts with a quote keeps it")
        << u"csv"_s << QByteArray("\"Hello\" she said,a\r\n") << Questions{q(u"\"Hello\" she said"_s, {u"a"_s}, 1)};
    // The empty cell between A and C keeps C in its place as the third choice. The two empty cells
    // at the end say nothing and are dropped.
    QTest::newRow("gaps kept, trailing empties dropped")
        << u"tsv"_s << QByteArray("Q\tA\t\tC\t\t\r\n") << Questions{q(u"Q"_s, {u"A"_s, QString(), u"C"_s}, 1)};
    // The second byte of a Shift_JIS character may be an ASCII one, like the brace after \x96, so
    // single bytes cannot be taken for characters of their own.
    QTest::newRow("Shift_JIS") << u"csv"_s
                               << QByteArray("\x93\xfa\x96{\x82\xcc\x8e\xf1\x93s\x82\xcd\x81H,\x93\x8c\x8b\x9e\r\n")
                               << Questions{q(u"日本の首都は？"_s, {u"東京"_s}, 1)};
    QTest::newRow("teachers' column titles passed over")
        << u"csv"_s << QByteArray("問題,正解,誤答1,誤答2\r\n問題1: 日本の首都は？,東京,大阪,京都\r\n")
        << Questions{q(u"問題1: 日本の首都は？"_s, {u"東京"_s, u"大阪"_s, u"京都"_s}, 2)};
    // The length is given because the bytes contain zeros, at the first of which the literal would
    // otherwise end. Two for the byte order mark and twelve for six UTF-16 units make 14.
    QTest::newRow("Excel's Unicode text, UTF-16 little-endian") << u"tsv"_s
                                                                << QByteArray("\xFF\xFE"
                                                                              "Q\0\t\0\x63\x6B\xE3\x89\r\0\n\0",
                                                                              14)
                                                                << Questions{q(u"Q"_s, {u"正解"_s}, 1)};
    QTest::newRow("CR-only rows") << u"csv"_s << QByteArray("a,1\rb,2\r")
                                  << Questions{q(u"a"_s, {u"1"_s}, 1), q(u"b"_s, {u"2"_s}, 2)};
    // The empty line is row 2 and the row with just a comma is row 3. Neither is a question nor a
    // problem, and the next question keeps its true row, 4.
    QTest::newRow("blank rows passed over, rows counted") << u"csv"_s << QByteArray("a,1\r\n\r\n,\r\nb,2\r\n")
                                                          << Questions{q(u"a"_s, {u"1"_s}, 1), q(u"b"_s, {u"2"_s}, 4)};
}

void TestTableFormats::readsTables()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(Questions, expected);
    // Calls the format by its name, so neither a file ending nor a guess at the contents plays a
    // part.
    const ImportedQuestions read = QuestionFormats::named(format)->read(bytes, {*m_codePage});
    // Checked before the questions, so that a failure shows why a row was refused.
    QCOMPARE(read.problems, Problems());
    QCOMPARE(read.questions, expected);
}

void TestTableFormats::firstRowIsAHeaderWhenItsCellsAreTitles_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("header");
    // clang-format off
    QTest::newRow("the export's own") << TableQuestions::headerRow() << true;
    // The export's title in the second cell is enough on its own, even when the first cell is no
    // title.
    QTest::newRow("the export's second cell alone") << QStringList{u"Q"_s, u"選択肢1(正解)"_s} << true;
    // Titles used by teachers count when the first names the question and each one after it names
    // an answer, with or without a number.
    QTest::newRow("問題,正解,誤答1,誤答2") << QStringList{u"問題"_s, u"正解"_s, u"誤答1"_s, u"誤答2"_s} << true;
    QTest::newRow("問題文,答え") << QStringList{u"問題文"_s, u"答え"_s} << true;
    QTest::newRow("設問,解答,不正解1") << QStringList{u"設問"_s, u"解答"_s, u"不正解1"_s} << true;
    QTest::newRow("質問,選択肢1,選択肢2,選択肢3") << QStringList{u"質問"_s, u"選択肢1"_s, u"選択肢2"_s, u"選択肢3"_s} << true;
    QTest::newRow("English in any case") << QStringList{u"Question"_s, u"ANSWER"_s, u"wrong"_s, u"Wrong 2"_s} << true;
    QTest::newRow("Question,Correct") << QStringList{u"question"_s, u"Correct"_s} << true;
    // Before comparing, spaces around a cell are ignored, the ideographic one included, and
    // full-width digits and brackets count as plain ones. Empty cells at the end do not matter.
    QTest::newRow("full-width digits and spaces around")
        << QStringList{u" 問題\u3000"_s, u"選択肢１（正解）"_s, u"誤答２"_s, QString(), QString()} << true;
    // These rows must not be lost as headers: a question that begins with a title, or a title
    // beside one cell that is a real answer, makes the whole row a question.
    QTest::newRow("a question that begins with 問題") << QStringList{u"問題1: 日本の首都は？"_s, u"東京"_s} << false;
    QTest::newRow("a title, then an answer") << QStringList{u"問題"_s, u"東京"_s} << false;
    QTest::newRow("titles, then a choice") << QStringList{u"問題"_s, u"正解"_s, u"大阪"_s} << false;
    // A single title is not enough to call the row a header, since it could be a question without
    // an answer.
    QTest::newRow("one title alone") << QStringList{u"問題"_s} << false;
    QTest::newRow("answer first") << QStringList{u"正解"_s, u"問題"_s} << false;
    // clang-format on
}

void TestTableFormats::firstRowIsAHeaderWhenItsCellsAreTitles()
{
    QFETCH(QStringList, cells);
    QFETCH(bool, header);
    QCOMPARE(TableQuestions::isHeader(cells), header);
}

void TestTableFormats::readsClipboardRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Questions>("expected");
    QTest::addColumn<Problems>("problems");

    // A spreadsheet copies cells with tabs between them, so the clipboard is read as TSV.
    QTest::newRow("rows copied from a spreadsheet")
        << u"日本の首都は？\t東京\t大阪\r\n1+1は？\t2\r\n"_s
        << Questions{q(u"日本の首都は？"_s, {u"東京"_s, u"大阪"_s}, 1), q(u"1+1は？"_s, {u"2"_s}, 2)} << Problems();
    QTest::newRow("the export's header among them")
        << u"問題\t選択肢1(正解)\nQ\tA"_s << Questions{q(u"Q"_s, {u"A"_s}, 2)} << Problems();
    // The break is inside quotes, so this is one row with two cells, not two rows.
    QTest::newRow("a cell with a line break, as spreadsheets copy it")
        << u"\"two\nlines\"\tA\n"_s << Questions{q(u"two<BR>lines"_s, {u"A"_s}, 1)} << Problems();
    QTest::newRow("quotes of the student's text get data.js's backslash back")
        << u"He said \"hi\"\tit's\n"_s << Questions{q(u"He said \"hi\""_s, {u"it's"_s}, 1)} << Problems();
    QTest::newRow("a backslash pair as shown keeps its meaning")
        << u"\\\"\tC:\\\n"_s << Questions{q(u"\\\\\""_s, {u"C:\\"_s}, 1)} << Problems();
    // A row without an answer is reported with its row number, and the rows after it are still
    // read.
    QTest::newRow("one column only") << u"Q1\nQ2\tA\n"_s << Questions{q(u"Q2"_s, {u"A"_s}, 2)}
                                     << Problems{{QString(), 1, u"問題「Q1」の正解が空です"_s}};
}

void TestTableFormats::readsClipboardRows()
{
    QFETCH(QString, text);
    QFETCH(Questions, expected);
    QFETCH(Problems, problems);
    // Takes decoded text, so no code page is passed.
    const ImportedQuestions read = QuestionFile::fromClipboard(text);
    QCOMPARE(read.problems, problems);
    QCOMPARE(read.questions, expected);
}

void TestTableFormats::readsWorkbooksOfOtherPrograms_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<Questions>("expected");
    QTest::addColumn<Problems>("problems");

    // Row 4 gives neither a question nor a problem and row 7 has too many answers, so the numbers
    // run 2, 3, 5, 6 and 8. The gap before 京都 is kept as an empty choice.
    QTest::newRow("openpyxl: inline strings, numbers, TRUE, gaps, a second sheet")
        << u"openpyxl.xlsx"_s
        << Questions{q(u"日本の首都は？"_s, {u"東京"_s, u"大阪"_s, QString(), u"京都"_s}, 2),
                     q(u"1+1は？"_s, {u"2"_s, u"3.5"_s, u"TRUE"_s}, 3),
                     q(u"二行の<BR>問題"_s, {u"He said \"hi\""_s, u"C:\\temp"_s}, 5),
                     q(u"十個目"_s, tenPlaces(u"a"_s, u"j"_s), 6),
                     q(u"0.1+0.2は？"_s, {u"0.3"_s, u"1E+20"_s, u"-7"_s}, 8)}
        << Problems{{u"openpyxl.xlsx"_s, 7, u"答えが10個を超えています"_s}};
    QTest::newRow("XlsxWriter: inline strings")
        << u"xlsxwriter.xlsx"_s
        << Questions{q(u"富士山の高さは？"_s, {u"3776m"_s, u"3000m"_s}, 2), q(u"<B>太字</B>の問題"_s, {u"正解"_s}, 3)}
        << Problems();
    // A row whose question cell is empty but which has answers is still a question. One third is
    // shown with fifteen digits, not with all those of the stored value.
    QTest::newRow("LibreOffice: shared strings, rich text, formulas by their values")
        << u"libreoffice.xlsx"_s
        << Questions{q(u"日本一高い山は？"_s, {u"富士山"_s, u"北岳"_s}, 2),
                     q(u"円周率は？"_s, {u"3.14"_s, u"3"_s, u"1.5"_s}, 3), q(QString(), {u"空の問題文"_s, u"x"_s}, 4),
                     q(u"計算は？"_s, {u"0.3"_s, u"0.333333333333333"_s, u"1"_s}, 5)}
        << Problems();
    // The expected questions are those of the LibreOffice workbook. Readings added to the text
    // would make 富士山 differ, for example.
    QTest::newRow("Japanese Excel's readings beside a string are no text")
        << u"phonetic.xlsx"_s
        << Questions{q(u"日本一高い山は？"_s, {u"富士山"_s, u"北岳"_s}, 2),
                     q(u"円周率は？"_s, {u"3.14"_s, u"3"_s, u"1.5"_s}, 3), q(QString(), {u"空の問題文"_s, u"x"_s}, 4),
                     q(u"計算は？"_s, {u"0.3"_s, u"0.333333333333333"_s, u"1"_s}, 5)}
        << Problems();
}

void TestTableFormats::readsWorkbooksOfOtherPrograms()
{
    QFETCH(QString, fixture);
    QFETCH(Questions, expected);
    QFETCH(Problems, problems);
    // The last argument is the name that appears as the file of each problem; with bytes alone
    // there is no path to take it from.
    const ImportedQuestions read = QuestionFile::fromBytes(Fixtures::read(u"format/"_s + fixture),
                                                           *QuestionFormats::named(u"xlsx"_s), {*m_codePage}, fixture);
    QCOMPARE(read.problems, problems);
    QCOMPARE(read.questions, expected);
    // All of these workbooks begin with titles, so the flag must be set; the row numbers show that
    // the header is still counted.
    QVERIFY(read.skippedHeader);
}

void TestTableFormats::showsNumbersAsLibreOfficeShowsThem_data()
{
    QTest::addColumn<QString>("fixture");
    // The same serial number means a different day in each system, so both are tried with a CSV of
    // their own.
    QTest::newRow("1900 date system") << u"formats"_s;
    QTest::newRow("1904 date system") << u"formats-1904"_s;
}

// A workbook saved by LibreOffice, its numbers and dates in many formats,
// reads as LibreOffice's own CSV of it shows them.
void TestTableFormats::showsNumbersAsLibreOfficeShowsThem()
{
    QFETCH(QString, fixture);
    const ImportedQuestions book = QuestionFile::fromBytes(Fixtures::read(u"format/"_s + fixture + u".xlsx"_s),
                                                           *QuestionFormats::named(u"xlsx"_s), {*m_codePage}, fixture);
    // Header::None keeps the first row of the CSV as data, so both lists begin with row 1 of the
    // sheet.
    const ImportedQuestions shown = QuestionFormats::named(u"csv"_s)->read(
        Fixtures::read(u"format/"_s + fixture + u".csv"_s), {*m_codePage, QuestionFormat::Header::None});
    QCOMPARE(book.problems, Problems());
    QCOMPARE(shown.problems, Problems());
    // A fixed count, so that two readings which both stop early cannot pass as equal.
    QCOMPARE(book.questions.size(), 37);
    QCOMPARE(book.questions, shown.questions);
}

// A strict Open XML workbook keeps dates as ISO text, with noise past the
// milliseconds; they are shown as the cell's format shows the date.
void TestTableFormats::showsStrictDatesByTheirFormat()
{
    // The strict variant of the format has another namespace than the workbooks built in the other
    // tests, and the reader must accept both.
    const QByteArray ns = "xmlns=\"http://purl.oclc.org/ooxml/spreadsheetml/main\"";
    // The s attribute counts from zero into cellXfs below: B1 uses entry 1 with number format 14,
    // a date, and C1 entry 2 with format 20, a time. So C1 shows 18:30 without its day.
    const QByteArray sheet = "<worksheet " + ns +
                             "><sheetData><row r=\"1\">"
                             "<c r=\"A1\" t=\"inlineStr\"><is><t>いつ？</t></is></c>"
                             "<c r=\"B1\" s=\"1\" t=\"d\"><v>2009-05-11T00:00:00.0000001</v></c>"
                             "<c r=\"C1\" s=\"2\" t=\"d\"><v>1899-12-31T18:30:00.0000001</v></c>"
                             "</row></sheetData></worksheet>";
    const QByteArray styles = "<styleSheet " + ns +
                              "><cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                              "<xf numFmtId=\"20\"/></cellXfs></styleSheet>";
    // The parts go in as sheet, shared strings and styles. Two separators in a row leave the
    // shared strings empty, since the one text here is inline.
    const QByteArray book =
        FuzzTargets::workbookOf(sheet + FuzzTargets::partSeparator + FuzzTargets::partSeparator + styles);
    const ImportedQuestions read =
        QuestionFile::fromBytes(book, *QuestionFormats::named(u"xlsx"_s), {*m_codePage}, u"strict.xlsx"_s);
    QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.value(0).text));
    QCOMPARE(read.questions, (Questions{q(u"いつ？"_s, {u"2009/5/11"_s, u"18:30"_s}, 1)}));
}

// Every text a cell can hold comes back as it went, markup, spaces, line
// breaks, controls and text that looks like Office's escapes included.
void TestTableFormats::workbookTextsReadBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << u"<b>&amp;\"'</b>"_s;
    QTest::newRow("spaces around") << u"  問題  "_s;
    QTest::newRow("line feed") << u"一行目\n二行目"_s;
    // An XML parser turns a bare carriage return into a line feed, so it comes back just when it
    // was written in escaped form.
    QTest::newRow("carriage return") << u"a\r\nb\rc"_s;
    QTest::newRow("tab") << u"a\tb"_s;
    // XML 1.0 cannot hold most control characters, not even as references, so they need Office's
    // own escape.
    QTest::newRow("control") << u"a\x01b"_s;
    // Written unchanged, _x0041_ would be read back as the letter A. The writer has to escape text
    // that merely looks like an escape.
    QTest::newRow("looks escaped") << u"_x0041_ and _x005F_"_s;
    // Near misses: no digits, a doubled underscore without an end, and a G among the hexadecimal
    // digits. None may be changed on the way.
    QTest::newRow("underscores") << u"_x_ __x0041 _x00G1_"_s;
    QTest::newRow("beyond the plane") << u"\U0001F600"_s;
    QTest::newRow("noncharacters") << u"a\uFFFEb\uFFFF"_s;
    // Texts are looked over eight units at a time.
    QTest::newRow("a control past eight kana") << u"あいうえおかきくけこ\x1Fさ"_s;
    // Eleven kana come first, so the noncharacter is at index 11, inside the second group of
    // eight.
    QTest::newRow("a noncharacter past eight kana") << u"あいうえおかきくけこさ\uFFFF"_s;
    // Eight kana fill the first group exactly, which puts the quote mark at the very start of the
    // second.
    QTest::newRow("a quote mark past eight kana") << u"あいうえおかきく\"けこ>"_s;
    // Escapes make a part longer than its texts: its room grows.
    QTest::newRow("many ampersands") << QString(3000, u'&');
    // As _x0001_ one character takes seven, so 2000 of them need 14000 characters.
    QTest::newRow("many control characters") << QString(2000, QChar(0x01));
}

void TestTableFormats::workbookTextsReadBackAsWritten()
{
    QFETCH(QString, text);
    // The text stands once as the first cell of a row and once as the last, so it is tried in both
    // places and also as a repeated string.
    const WorkbookModule::Book book = WorkbookModule::write(u"問題"_s, {{text, u"a"_s}, {u"q"_s, text}});
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QList<QStringList> rows;
    const QString problem =
        WorkbookModule::read(book.bytes, [&](CsvTable::Record&& record) { rows << std::move(record.cells); });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(rows, (QList<QStringList>{{text, u"a"_s}, {u"q"_s, text}}));
}

// Some writers store every character beyond ASCII as a reference; each
// reads as its character, also where the part's reading is cut into pieces,
// and nothing that is not a reference to a character is read as one.
// The shared strings are read while the sheet is: the rows come as they
// would have had the strings been read first, however many cells wait for
// them, and a problem with the strings is told before one with the sheet,
// with no row read.
void TestTableFormats::readsSharedStringsBesideTheSheet_data()
{
    QTest::addColumn<QByteArray>("sheetRows");
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("problem");
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // Places 0, 1 and 2 are the question and the two answers that the rows below refer to.
    const QByteArray three = "<sst " + ns + "><si><t>問</t></si><si><t>答</t></si><si><t>誤</t></si></sst>";
    // Ends inside the second string, so the part is broken although its first string is complete.
    const QByteArray cut = "<sst " + ns + "><si><t>問</t></si><si><t>答";
    // Each row asks for string 0 and, by turns, string 2 in odd rows and string 1 in even ones. An
    // answer given to the wrong row therefore shows.
    QByteArray many;
    for (int row = 1; row <= 70000; ++row)
        many += "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>" + QByteArray::number(1 + row % 2) + "</v></c></row>";
    // Two rows in the same pattern as the long sheet, 2 and then 1, so one check serves both.
    const QByteArray few = "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>2</v></c></row>"
                           "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c></row>";
    const QString refused = u"Excel ﾌﾞｯｸ (.xlsx) として読めません ("_s;
    const QString stringsCut = refused + u"xl/sharedStrings.xml: XML が途中で終わっています)"_s;
    // clang-format off
    QTest::newRow("more cells than wait for the strings") << many << three << 70000 << QString();
    // The sheet itself is sound, yet no row may come out: its cells point to strings that could
    // not be read whole.
    QTest::newRow("strings cut short")        << few << cut << 0 << stringsCut;
    // Both parts would give a problem of their own; the one of the strings is expected, whichever
    // reader gets to its error first.
    QTest::newRow("both parts broken")        << few + "<row r=\"0\">" << cut << 0 << stringsCut;
    // Here the strings are sound, so the two rows before the bad row number are delivered and the
    // problem is told after them. Callers of WorkbookModule::read must expect rows even when a
    // problem is returned.
    QTest::newRow("a sheet broken after rows") << few + "<row r=\"0\"></row>" << three << 2
        << refused + u"xl/worksheets/sheet1.xml: ｾﾙの位置 0 が Excel の範囲 (XFD1048576) を超えています)"_s;
    // clang-format on
}

void TestTableFormats::readsSharedStringsBesideTheSheet()
{
    QFETCH(QByteArray, sheetRows);
    QFETCH(QByteArray, strings);
    QFETCH(int, rows);
    QFETCH(QString, problem);
    const QByteArray sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<sheetData>" +
                             sheetRows + "</sheetData></worksheet>";
    // No styles part is given; the sheet and the strings are enough for text cells.
    const QByteArray book = FuzzTargets::workbookOf(sheet + FuzzTargets::partSeparator + strings);
    QList<CsvTable::Record> read;
    QCOMPARE(WorkbookModule::read(book, [&](CsvTable::Record&& record) { read << std::move(record); }), problem);
    QCOMPARE(read.size(), rows);
    // Compares row by row and stops at the first wrong one, since a failed comparison of 70000
    // records would be unreadable.
    for (qsizetype i = 0; i < read.size(); ++i) {
        // The rows have no number of their own and are counted from 1, so index 0 is row 1, an odd
        // one, and expects 誤.
        const QStringList expected{u"問"_s, (i + 1) % 2 ? u"誤"_s : u"答"_s};
        if (read.at(i).row != i + 1 || read.at(i).cells != expected)
            QFAIL(qPrintable(u"row %1: %2 %3"_s.arg(i + 1).arg(read.at(i).row).arg(read.at(i).cells.join(u'|'))));
    }
}

// A cell's shared string is found by its place, written as digits, or in
// any other form Qt reads as a number; what is no place leaves it empty.
void TestTableFormats::readsPlacesOfSharedStringsAsNumbers()
{
    const QStringList strings{u"零"_s, u"一"_s, u"二"_s};
    // 4294967297 is two to the 32nd plus one, which would wrongly become place 1 if cut to 32
    // bits. 999999999 fits an int but is past the end of the list, and the empty text is no number
    // at all.
    const QStringList places{u"0"_s,  u"2"_s, u"002"_s, u"+1"_s,        u" 1"_s,         u"1 "_s, u"1.0"_s,
                             u"-1"_s, u"3"_s, u""_s,    u"999999999"_s, u"4294967297"_s, u"１"_s, u"0x1"_s};
    QByteArray sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    // The first cell is an inline q in each row, so a row whose string is not found still has text
    // and is still delivered.
    for (const QString& place : places)
        sheet += "<row><c t=\"inlineStr\"><is><t>q</t></is></c><c t=\"s\"><v>" + place.toUtf8() + "</v></c></row>";
    sheet += "</sheetData></worksheet>";
    const QByteArray sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>零</t></si>"
                           "<si><t>一</t></si><si><t>二</t></si></sst>";
    QList<QStringList> read;
    const QString problem = WorkbookModule::read(FuzzTargets::workbookOf(sheet + FuzzTargets::partSeparator + sst),
                                                 [&](CsvTable::Record&& record) { read << record.cells; });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QList<QStringList> expected;
    for (const QString& place : places) {
        // QString::toInt decides what counts as a number, so the test follows Qt on signs, spaces
        // and full-width digits. The range check comes after it: -1 and 3 are numbers, but no
        // places in a list of three.
        bool ok = false;
        const int index = place.toInt(&ok);
        // With no string found the second cell is empty, and an empty last cell is dropped, which
        // leaves q alone.
        expected << (ok && index >= 0 && index < strings.size() ? QStringList{u"q"_s, strings.at(index)}
                                                                : QStringList{u"q"_s});
    }
    QCOMPARE(read, expected);
    // The plain forms, whatever Qt makes of the others.
    QCOMPARE(read.mid(0, 3), (QList<QStringList>{{u"q"_s, u"零"_s}, {u"q"_s, u"二"_s}, {u"q"_s, u"二"_s}}));
}

void TestTableFormats::readsCharacterReferencesWhereverTheyFall_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("text");
    QTest::newRow("decimal") << QByteArray("&#21839;&#38988;") << u"問題"_s;
    QTest::newRow("hex") << QByteArray("&#x554F;&#x984c;") << u"問題"_s;
    QTest::newRow("two bytes") << QByteArray("caf&#233;") << u"café"_s;
    // One reference gives two UTF-16 units, a surrogate pair.
    QTest::newRow("beyond the plane") << QByteArray("&#x1F600;") << u"\U0001F600"_s;
    QTest::newRow("markup") << QByteArray("&#60;b&#62;&#38;") << u"<b>&"_s;
    // The ampersand is decoded and what follows is plain text. Decoding a second time would
    // wrongly give 問.
    QTest::newRow("escaped ampersand") << QByteArray("&amp;#21839;") << u"&#21839;"_s;
    // CDATA is taken as it stands, so the reference inside it stays as typed and just the one
    // after it is decoded.
    QTest::newRow("in CDATA") << QByteArray("<![CDATA[&#21839;]]>&#21839;") << u"&#21839;問"_s;
    QTest::newRow("named") << QByteArray("&lt;&#21839;&gt;") << u"<問>"_s;
}

void TestTableFormats::readsCharacterReferencesWhereverTheyFall()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, text);
    // The padding and the tested text go inside this one inline string, and the tail adds an
    // answer so that the row makes a valid question.
    const QByteArray head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                            "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>";
    const QByteArray tail =
        "</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>a</t></is></c></row></sheetData></worksheet>";
    // The part is read in pieces of some kilobytes: the text falls across
    // the boundaries at every offset.
    for (const int boundary : {4096, 8192, 16384}) {
        // The text starts at each offset from 12 bytes before the boundary to 2 after it. A
        // reference of eight bytes such as &#21839; is thus cut at each of its bytes, and also
        // lies wholly on either side. That makes 15 workbooks for each boundary, 45 for each row.
        for (int pad = boundary - int(head.size()) - 12; pad <= boundary - int(head.size()) + 2; ++pad) {
            const QByteArray book = FuzzTargets::workbookOf(head + QByteArray(pad, 'x') + xml + tail);
            const ImportedQuestions read =
                QuestionFile::fromBytes(book, *QuestionFormats::named(u"xlsx"_s), {*m_codePage}, u"refs.xlsx"_s);
            QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.value(0).text));
            QCOMPARE(read.questions.size(), 1);
            // QuestionFile returns texts in their stored form, so the expected text goes through
            // EscapeScriptText too.
            QCOMPARE(read.questions[0].text, EscapeScriptText(QString(pad, u'x') + text));
        }
    }
}

// Past the first thousand, problems are only counted, and the count is said.
void TestTableFormats::listsTheFirstThousandProblems()
{
    // 1500 rows with an empty answer, then a good one, to show that reading goes on after the list
    // of problems is full.
    QByteArray rows;
    for (int k = 1; k <= 1500; ++k)
        rows += "q" + QByteArray::number(k) + ",\r\n";
    rows += "good,a\r\n";
    const ImportedQuestions read = QuestionFormats::named(u"csv"_s)->read(rows, {*m_codePage});
    // A thousand problems and one closing line that sums up the rest.
    QCOMPARE(read.problems.size(), 1001);
    // Index 999 is the thousandth problem, and there is no header, so it belongs to row 1000.
    QCOMPARE(read.problems[999].line, 1000);
    QCOMPARE(read.problems[999].text, u"問題「q1000」の正解が空です"_s);
    QCOMPARE(read.problems.last(), (Problem{QString(), 0, u"ほかにも500件の問題があります"_s}));
    // Counts the refused rows as well: 1500 and the good one.
    QCOMPARE(read.found, qsizetype(1501));
    QCOMPARE(read.questions.size(), 1);
}

void TestTableFormats::readsRowNumbersAsNumbers_data()
{
    // A null row or cell means that the attribute is left out altogether, and number 0 means that
    // the sheet must be refused.
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<int>("number");
    // clang-format off
    QTest::newRow("a row's digits")             << QByteArray("7") << QByteArray() << 7;
    QTest::newRow("leading zeros")              << QByteArray("0000007") << QByteArray() << 7;
    // Excel's last row is the greatest number accepted; the next row of the table is one more and
    // is refused.
    QTest::newRow("the last row")               << QByteArray("1048576") << QByteArray() << 1048576;
    QTest::newRow("past the last row")          << QByteArray("1048577") << QByteArray() << 0;
    // One digit longer than 1048576, yet still row 7: the value decides, not the length.
    QTest::newRow("eight digits")               << QByteArray("00000007") << QByteArray() << 7;
    QTest::newRow("row 0")                      << QByteArray("0") << QByteArray() << 0;
    QTest::newRow("a sign")                     << QByteArray("+7") << QByteArray() << 7;
    QTest::newRow("a space")                    << QByteArray(" 7") << QByteArray() << 7;
    QTest::newRow("a letter")                   << QByteArray("7a") << QByteArray() << 0;
    QTest::newRow("full-width digits")          << QByteArray("\xEF\xBC\x97") << QByteArray() << 0;
    QTest::newRow("the cell's row")             << QByteArray() << QByteArray("A9") << 9;
    QTest::newRow("the cell's row, the last")   << QByteArray() << QByteArray("A1048576") << 1048576;
    QTest::newRow("the cell's row, past it")    << QByteArray() << QByteArray("A1048577") << 0;
    // When the two disagree the cell wins, so the record has row 12 and not 3.
    QTest::newRow("the cell's row over the row's") << QByteArray("3") << QByteArray("A0000012") << 12;
    // clang-format on
}

// A row's number and a cell's row are read as Qt reads a number, up to
// Excel's last row; past it, or in no form of a number, the sheet is refused.
void TestTableFormats::readsRowNumbersAsNumbers()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, cell);
    QFETCH(int, number);
    // Tests for null rather than empty, since an absent attribute and an empty one are different
    // input.
    const QByteArray rowTag = row.isNull() ? "<row>" : "<row r=\"" + row + "\">";
    const QByteArray cellTag = cell.isNull() ? "<c t=\"inlineStr\">" : "<c r=\"" + cell + "\" t=\"inlineStr\">";
    const QByteArray sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rowTag +
        cellTag + "<is><t>q</t></is></c></row></sheetData></worksheet>";
    QList<CsvTable::Record> read;
    const QString problem = WorkbookModule::read(FuzzTargets::workbookOf(sheet),
                                                 [&](CsvTable::Record&& record) { read << std::move(record); });
    if (number == 0) {
        // The message quotes the attribute as it was written, so the expected one is built from
        // the raw bytes.
        const QByteArray given = cell.isNull() ? row : cell;
        QCOMPARE(problem, u"Excel ﾌﾞｯｸ (.xlsx) として読めません (xl/worksheets/sheet1.xml: ｾﾙの位置 %1 が Excel の範囲 "
                          u"(XFD1048576) を超えています)"_s.arg(QString::fromUtf8(given)));
        QVERIFY(read.isEmpty());
        return;
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().row, number);
    QCOMPARE(read.first().cells, QStringList{u"q"_s});
}

void TestTableFormats::readsLongPartsAsWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("shared");
    // Ten kinds of content, each once with inline texts and once with shared strings, make twenty
    // rows.
    for (const bool shared : {false, true}) {
        const char* const where = shared ? "shared" : "inline";
        for (const char* kind : {"plain", "rows without a number", "comments holding a tag", "CDATA holding a tag",
                                 "one row a line", "cells naming other rows", "phonetic readings", "an empty element",
                                 "a row past Excel's rows late", "a mismatched end tag late"})
            QTest::addRow("%s, %s", where, kind) << QString::fromLatin1(kind) << shared;
    }
}

// A sheet and shared strings of several megabytes, with what a reader of
// the parts in pieces could get wrong every so many rows, read as written,
// problems and all.
void TestTableFormats::readsLongPartsAsWritten()
{
    QFETCH(QString, kind);
    QFETCH(bool, shared);
    // Every other row, so that a stretch read on its own begins at either
    // kind of row; a row numbered by the one before it, which is read in
    // order, seldom enough that stretches between are read on their own.
    constexpr int rows = 12000;
    // Rows without a number occur at every 1500th row, eight times in 12000; the other kinds have
    // their peculiarity in every second row.
    const int every = kind == u"rows without a number"_s ? 1500 : 2;
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    QByteArray sheet = "<worksheet " + ns + "><sheetData>";
    QByteArray strings = "<sst " + ns + ">";
    QList<CsvTable::Record> expected;
    QString problem;
    int stringCount = 0;
    // Adds one shared string and returns the cell that points to it. The counter must rise with
    // each string item in the part, or later cells would point to the wrong text.
    const auto item = [&](const QByteArray& markup) {
        strings += markup;
        return "<c t=\"s\"><v>" + QByteArray::number(stringCount++) + "</v></c>";
    };
    for (int r = 1; r <= rows && problem.isEmpty(); ++r) {
        const bool odd = r % every == 0;
        const QByteArray number = QByteArray::number(r);
        QString question = u"問%1 次の文の中から正しいものを一つ選びなさい。"_s.arg(r);
        QByteArray questionMarkup = "<t>" + question.toUtf8() + "</t>";
        // The tags are inside CDATA and so are text. A reader that looks for the next <row or <si>
        // to split at must not stop here, and the expected question has them at its end.
        if (odd && kind == u"CDATA holding a tag"_s) {
            const QString tags = u"<row r=\"3\"><si>"_s;
            questionMarkup = "<t>" + question.toUtf8() + "<![CDATA[" + tags.toUtf8() + "]]></t>";
            question += tags;
        }
        // The question stays unchanged, because the reading in rPh is no part of the cell's text.
        if (odd && kind == u"phonetic readings"_s)
            questionMarkup = "<r><t>" + question.toUtf8() + "</t></r><rPh sb=\"0\" eb=\"1\"><t>もん</t></rPh>";
        int rowNumber = r;
        QByteArray rowTag = "<row r=\"" + number + "\">";
        if (odd && kind == u"rows without a number"_s)
            rowTag = "<row>";
        // The row's tag still says r while its cells say r plus 100000, and the record must have
        // the cells' number. The highest, 112000, is well within Excel's rows.
        if (odd && kind == u"cells naming other rows"_s)
            rowNumber = r + 100000;
        // The comments contain a whole row and a whole string. Counted by mistake, they would add
        // a record or shift the place of each later string.
        if (odd && kind == u"comments holding a tag"_s) {
            sheet += "<!-- <row r=\"1\"><c t=\"s\"><v>0</v></c></row> -->";
            strings += "<!-- <si><t>x</t></si> -->";
        }
        if (odd && kind == u"one row a line"_s)
            sheet += "\n    ";
        // Row 11900 is refused at its opening tag and is not expected, but the 11899 rows before
        // it are.
        if (r == rows - 100 && kind == u"a row past Excel's rows late"_s) {
            sheet += "<row r=\"1048577\">";
            problem =
                u"Excel ﾌﾞｯｸ (.xlsx) として読めません (xl/worksheets/sheet1.xml: ｾﾙの位置 1048577 が Excel の範囲 "
                u"(XFD1048576) を超えています)"_s;
            break;
        }
        const QByteArray cellRow = "A" + QByteArray::number(rowNumber);
        const QByteArray answerCell = "B" + QByteArray::number(rowNumber);
        QByteArray cells;
        if (shared) {
            cells = item("<si>" + questionMarkup + "</si>");
            // Goes in right after the two characters of <c, so that the cell made by item() also
            // gets its place.
            cells.insert(2, " r=\"" + cellRow + "\"");
            // The returned cell is dropped on purpose: no cell points to the empty string, but it
            // still takes a place, and a reader that passes over it would be one off from there
            // on.
            if (odd && kind == u"an empty element"_s)
                item("<si/>");
            QByteArray answer = item("<si><t>答" + number + "</t></si>");
            answer.insert(2, " r=\"" + answerCell + "\"");
            cells += answer;
        } else {
            cells = "<c r=\"" + cellRow + "\" t=\"inlineStr\"><is>" + questionMarkup + "</is></c><c r=\"" + answerCell +
                    "\" t=\"inlineStr\"><is><t>答" + number + "</t></is></c>";
            // An empty third cell adds nothing, so the expected record still has two cells.
            if (odd && kind == u"an empty element"_s)
                cells += "<c r=\"C" + QByteArray::number(rowNumber) + "\"/>";
        }
        // The row's end tag is replaced by that of sheetData. Both cells of row 11950 are complete
        // by then, so its record is still expected before the problem.
        if (r == rows - 50 && kind == u"a mismatched end tag late"_s) {
            sheet += rowTag + cells + "</sheetData>";
            problem =
                u"Excel ﾌﾞｯｸ (.xlsx) として読めません (xl/worksheets/sheet1.xml: 終了ﾀｸﾞ </sheetData> が開始ﾀｸﾞと対応し"
                u"ていません)"_s;
            expected << CsvTable::Record{rowNumber, {question, u"答"_s + QString::number(r)}, false};
            break;
        }
        sheet += rowTag + cells + "</row>";
        expected << CsvTable::Record{rowNumber, {question, u"答"_s + QString::number(r)}, false};
    }
    // The two kinds with a problem end at their fault, so nothing is added after it.
    if (problem.isEmpty())
        sheet += "</sheetData></worksheet>";
    strings += "</sst>";
    // Makes sure that the part is long enough to be read in pieces; if the texts were shortened,
    // the test could pass without trying that.
    QVERIFY((shared ? strings : sheet).size() > 1024 * 1024);
    const QByteArray book = FuzzTargets::workbookOf(sheet + FuzzTargets::partSeparator + (shared ? strings : ""));
    QList<CsvTable::Record> read;
    // Problem first, then the count, then the first difference, since firstDifference() does not
    // notice missing records.
    QCOMPARE(WorkbookModule::read(book, [&](CsvTable::Record&& record) { read << std::move(record); }), problem);
    QCOMPARE(read.size(), expected.size());
    const QString different = firstDifference(read, expected);
    QVERIFY2(different.isEmpty(), qPrintable(different));
}

void TestTableFormats::readsLongPartsAsInOrder_data()
{
    QTest::addColumn<quint32>("seed");
    // Sixteen fixed seeds, so a failure in one book can be repeated by its name.
    for (quint32 seed = 1; seed <= 16; ++seed)
        QTest::addRow("book %u", seed) << seed;
}

// Long parts made at random of what a reader in stretches could get wrong,
// each so often that some stretches hold it and some do not: read in
// stretches, they read as read in order, problems and all.
void TestTableFormats::readsLongPartsAsInOrder()
{
    QFETCH(quint32, seed);
    // Each choice below comes from this one generator in a fixed order. Adding, removing or moving
    // a draw changes the books of all the seeds.
    QRandomGenerator random(seed);
    // True about once in the given number of calls. With 0 it is false without drawing, which
    // switches a feature off for the whole book.
    const auto often = [&random](int oneIn) { return oneIn > 0 && random.bounded(oneIn) == 0; };
    const bool shared = often(2);
    // Zero stands twice in the list, so about half of the books drop no numbers this way. In the
    // others about one row in 1500 or one in 3 has none.
    const int withoutNumber = QList<int>{0, 0, 1500, 3}.at(random.bounded(4));
    // About one book in three has whole runs of rows without a number, so that long stretches have
    // no number to begin from while others do.
    const bool numberedWindows = often(3);
    const int comments = QList<int>{0, 2, 40}.at(random.bounded(3));
    const int cdata = QList<int>{0, 3, 50}.at(random.bounded(3));
    const int empties = QList<int>{0, 4}.at(random.bounded(2));
    const int readings = QList<int>{0, 5}.at(random.bounded(2));
    const bool lines = often(2);
    const bool references = often(2);
    // A cell's own place names its row, whatever the row's number says.
    const bool placed = often(2);
    constexpr int rows = 10000;
    // In about one book in three something breaks in a row from 1000 to 9999; the upper bound is
    // not included. In the others -1 matches no row.
    const int broken = often(3) ? int(random.bounded(1000, rows)) : -1;
    // Faults of different kinds: a row number out of range, an end tag without a start, an
    // attribute given twice, a reference to a character XML forbids, and < inside an attribute.
    const QList<QByteArray> breaks{"<row r=\"0\">", "</x>", "<c r=\"A1\" r=\"A2\"/>", "<t>&#1;</t>", "<c t=\"<\"/>"};
    const QByteArray breakWith = breaks.at(random.bounded(breaks.size()));
    // Begins with row and column, so a text that ends up in the wrong cell can be recognised in a
    // failure. Between 4 and 29 kana follow, which makes the lengths uneven.
    const auto text = [&](int row, int column) {
        QByteArray t = "問" + QByteArray::number(row) + "-" + QByteArray::number(column) + " ";
        for (int i = 0, n = int(random.bounded(4, 30)); i < n; ++i) {
            const char32_t c = U'あ' + char32_t(random.bounded(80));
            // The same kana are written as UTF-8 or as references, mixed within one text, so
            // characters take different numbers of bytes.
            t += references && often(2) ? "&#" + QByteArray::number(uint(c)) + ";" : QString::fromUcs4(&c, 1).toUtf8();
        }
        if (often(cdata))
            t += "<![CDATA[<row r=\"2\"><si><c>]]>";
        return t;
    };
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    QByteArray sheet = "<worksheet " + ns + "><sheetData>";
    QByteArray strings = "<sst " + ns + ">";
    int stringCount = 0;
    for (int r = 1; r <= rows; ++r) {
        // With runs, the first 300 of each 1100 rows go without a number: row 1399 has none and
        // row 1400 has one.
        const bool numbered = numberedWindows ? r % 1100 >= 300 : !often(withoutNumber);
        if (often(comments)) {
            sheet += "<!-- <row r=\"5\"><c><v>1</v></c></row> -->";
            strings += "<!-- <si><t>x</t></si> -->";
        }
        if (lines)
            sheet += "\n  ";
        sheet += numbered ? "<row r=\"" + QByteArray::number(r) + "\">" : QByteArray("<row>");
        for (int column = 0, n = int(random.bounded(1, 4)); column < n; ++column) {
            const QByteArray place =
                placed ? " r=\"" + QByteArray(1, char('A' + column)) + QByteArray::number(r) + "\"" : QByteArray();
            // An extra cell without a value. When places are written it has the same one as the
            // cell that follows.
            if (often(empties))
                sheet += "<c" + place + "/>";
            QByteArray item = "<t>" + text(r, column) + "</t>";
            if (often(readings))
                item = "<r>" + item + "</r><rPh sb=\"0\" eb=\"1\"><t>よみ</t></rPh>";
            if (shared) {
                // No cell points to this empty string, but it takes a place, so the counter must
                // rise with it.
                if (often(empties)) {
                    strings += "<si/>";
                    ++stringCount;
                }
                strings += "<si>" + item + "</si>";
                sheet += "<c" + place + " t=\"s\"><v>" + QByteArray::number(stringCount++) + "</v></c>";
            } else {
                sheet += "<c" + place + " t=\"inlineStr\"><is>" + item + "</is></c>";
            }
        }
        // Put in before the row's end tag. With shared strings the fault goes into either part, so
        // problems of both kinds are compared.
        if (r == broken)
            (often(2) && shared ? strings : sheet) += breakWith;
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    strings += "</sst>";
    const QByteArray book = FuzzTargets::workbookOf(sheet + FuzzTargets::partSeparator + (shared ? strings : ""));
    QList<CsvTable::Record> inStretches;
    QList<CsvTable::Record> inOrder;
    // The first reading works in stretches and the second without helpers. The second is the
    // measure, since the random content has no expected list of its own.
    const QString problem = XlsxSheetReader::read(
        book, [&](CsvTable::Record&& record) { inStretches << std::move(record); },
        XlsxSheetReader::Helpers::Stretches);
    QCOMPARE(problem, XlsxSheetReader::read(
                          book, [&](CsvTable::Record&& record) { inOrder << std::move(record); },
                          XlsxSheetReader::Helpers::None));
    QCOMPARE(inStretches.size(), inOrder.size());
    // Without a fault each of the 10000 rows must arrive. Otherwise two readings that both lost
    // rows could agree.
    QVERIFY(broken >= 0 || inOrder.size() == rows);
    const QString different = firstDifference(inStretches, inOrder);
    QVERIFY2(different.isEmpty(), qPrintable(different));
}

void TestTableFormats::refusesHostileParts_data()
{
    QTest::addColumn<QString>("fixture");
    // Just the beginning of the message, so a row can leave open how the parser words the rest.
    QTest::addColumn<QString>("problem");
    const QString refused = u"Excel ﾌﾞｯｸ (.xlsx) として読めません ("_s;
    // clang-format off
    QTest::newRow("an entity repeated 200 000 times")
        << u"hostile-entity.xlsx"_s << refused + u"xl/sharedStrings.xml: DTD は使えません)"_s;
    QTest::newRow("shared strings cut off")
        << u"hostile-strings-cut.xlsx"_s << refused + u"xl/sharedStrings.xml: "_s;
    // The column letters run far past XFD, so the place must be refused rather than overflow into
    // a small column number.
    QTest::newRow("a column past XFD")
        << u"hostile-column.xlsx"_s
        << refused + u"xl/worksheets/sheet1.xml: ｾﾙの位置 AAAAAAB2 が Excel の範囲 (XFD1048576) を超えています)"_s;
    // The greatest signed 32-bit number: adding one to it would overflow, so the range must be
    // checked first.
    QTest::newRow("a row past 1048576")
        << u"hostile-row.xlsx"_s
        << refused + u"xl/worksheets/sheet1.xml: ｾﾙの位置 2147483647 が Excel の範囲 (XFD1048576) を超えています)"_s;
    // clang-format on
}

// A part that cannot be read whole and as Excel writes it refuses the
// workbook, naming the part: nothing is read from it in part.
void TestTableFormats::refusesHostileParts()
{
    QFETCH(QString, fixture);
    QFETCH(QString, problem);
    const ImportedQuestions read = QuestionFile::fromBytes(Fixtures::read(u"format/"_s + fixture),
                                                           *QuestionFormats::named(u"xlsx"_s), {*m_codePage}, fixture);
    // QuestionFile hands out no questions from a refused workbook, although WorkbookModule may
    // already have delivered rows to it.
    QVERIFY(read.questions.isEmpty());
    QCOMPARE(read.problems.size(), 1);
    QVERIFY2(read.problems.first().text.startsWith(problem), qPrintable(read.problems.first().text));
    QCOMPARE(read.problems.first().file, fixture);
}

void TestTableFormats::refusesWhatIsNoWorkbook_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    QTest::newRow("a CSV named .xlsx") << QByteArray("q,a\r\n") << u"Excel ﾌﾞｯｸ (.xlsx) として読めません"_s;
    QTest::newRow("empty") << QByteArray() << u"Excel ﾌﾞｯｸ (.xlsx) として読めません"_s;
    // The directory of a zip archive is at its end, so half a file has lost it even though its
    // first entries are intact.
    QByteArray cut = Fixtures::read(u"format/libreoffice.xlsx"_s);
    cut.truncate(cut.size() / 2);
    QTest::newRow("cut short") << cut << u"Excel ﾌﾞｯｸ (.xlsx) として読めません"_s;
}

void TestTableFormats::refusesWhatIsNoWorkbook()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const ImportedQuestions read = QuestionFormats::named(u"xlsx"_s)->read(bytes, {*m_codePage});
    QVERIFY(read.questions.isEmpty());
    QCOMPARE(read.problems.size(), 1);
    QVERIFY2(read.problems.first().text.startsWith(problem), qPrintable(read.problems.first().text));
}

// A small archive whose sheet unpacks to more than the limit is refused
// without unpacking it.
void TestTableFormats::refusesAPartLargerThanTheLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bomb.xlsx"_s);
    // Checked before Python is started, since the path below exists on Unix systems.
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("Python makes and reads the workbooks on the machine that builds the program, not under Windows");
    QProcess python;
    // Copies the fixture's entries except the sheet, then writes 257 blocks of a megabyte of
    // spaces as the new one. The blocks go in one after another, so the sheet is not held in
    // memory whole.
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s,
                  u"import sys, zipfile\n"
                  u"base = zipfile.ZipFile(sys.argv[2])\n"
                  u"with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                  u"    for item in base.infolist():\n"
                  u"        if item.filename != 'xl/worksheets/sheet1.xml':\n"
                  u"            z.writestr(item, base.read(item.filename))\n"
                  u"    with z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as sheet:\n"
                  u"        block = b' ' * (1 << 20)\n"
                  u"        for _ in range(257):\n"
                  u"            sheet.write(block)\n"_s,
                  path, Fixtures::path(u"format/libreoffice.xlsx"_s)});
    // Also fails when Python could not be started, and the exit code is checked next, so a broken
    // script is not taken for a refused workbook.
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    // Confirms that the archive is small on disk: the refusal must come from the unpacked size,
    // not from the size of the file.
    QVERIFY(QFileInfo(path).size() < 2 * 1024 * 1024);
    // A null format leaves it to QuestionFile to find the format from the path.
    const ImportedQuestions read = QuestionFile::read(path, nullptr, {*m_codePage});
    QCOMPARE(read.problems,
             (Problems{{path, 0, u"Excel ﾌﾞｯｸ (.xlsx) として読めません (xl/worksheets/sheet1.xml が大きすぎます)"_s}}));
}

// A sheet whose one cell holds a text of a megabyte and a few bytes more,
// written where the unpacked pieces fall in several ways: the run is too
// long however the pieces cut it, and one of a megabyte is not.
void TestTableFormats::refusesARunWithoutTagsOfMoreThanAMegabyte_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("run");
    QTest::addColumn<bool>("refused");
    // The run counts "t>" before the text: two bytes fewer of text make a
    // megabyte between one tag's "<" and the next.
    for (const int before : {0, 700, 40000}) {
        // With the two bytes of t> the run is 1048577 bytes long, one too many.
        QTest::addRow("a megabyte and one, %d bytes in", before) << before << (1 << 20) - 1 << true;
        // 3 << 19 is 1572864, one and a half megabytes.
        QTest::addRow("a megabyte and a half, %d bytes in", before) << before << (3 << 19) << true;
        // 1048574 bytes of text and two of the tag make exactly a megabyte, the longest run still
        // accepted.
        QTest::addRow("a megabyte, %d bytes in", before) << before << (1 << 20) - 2 << false;
    }
}

void TestTableFormats::refusesARunWithoutTagsOfMoreThanAMegabyte()
{
    QFETCH(int, before);
    QFETCH(int, run);
    QFETCH(bool, refused);
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("Python makes and reads the workbooks on the machine that builds the program, not under Windows");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"long.xlsx"_s);
    QProcess python;
    // An empty comment takes seven bytes, so 700 bytes in means 100 comments before the row and
    // 40000 means 5714. They move the text along without being part of the run, as each has its
    // own <.
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s,
                  u"import sys, zipfile\n"
                  u"base = zipfile.ZipFile(sys.argv[2])\n"
                  u"before, run = int(sys.argv[3]), int(sys.argv[4])\n"
                  u"sheet = (b'<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">'\n"
                  u"         + b'<sheetData>' + b'<!---->' * (before // 7) + b'<row r=\"1\"><c r=\"A1\" "
                  u"t=\"inlineStr\"><is><t>'\n"
                  u"         + b'a' * run + b'</t></is></c></row></sheetData></worksheet>')\n"
                  u"with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                  u"    for item in base.infolist():\n"
                  u"        if item.filename != 'xl/worksheets/sheet1.xml':\n"
                  u"            z.writestr(item, base.read(item.filename))\n"
                  u"    z.writestr('xl/worksheets/sheet1.xml', sheet)\n"_s,
                  path, Fixtures::path(u"format/libreoffice.xlsx"_s), QString::number(before), QString::number(run)});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const ImportedQuestions read = QuestionFile::read(path, nullptr, {*m_codePage});
    const Problems tooLarge{
        {path, 0, u"Excel ﾌﾞｯｸ (.xlsx) として読めません (xl/worksheets/sheet1.xml が大きすぎます)"_s}};
    // An accepted run may still lead to another problem, as the row has no answer, so this asks
    // just that it is not the one about size.
    if (refused)
        QCOMPARE(read.problems, tooLarge);
    else
        QVERIFY2(read.problems != tooLarge, qPrintable(read.problems.value(0).text));
}

// Read back by openpyxl, which knows nothing of our reader: the header
// first, each question in its row, gaps as empty cells.
void TestTableFormats::writesAWorkbookOthersRead()
{
    // The texts are in stored form, with a backslash before each quote and doubled backslashes.
    // The sheet must show them as the student sees them, and the gap between two choices must
    // stay.
    const Questions questions{q(u"日本の首都は？"_s, {u"東京"_s, QString(), u"京都"_s}, 1),
                              q(u"He said \\\"hi\\\""_s, {u"C:\\\\temp"_s}, 2)};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"問題.xlsx"_s);
    QCOMPARE(QuestionFile::write(path, *QuestionFormats::named(u"xlsx"_s), questions), Problems());

    // Comes after the write, so writing itself is tried on Windows too.
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("Python makes and reads the workbooks on the machine that builds the program, not under Windows");
    QProcess python;
    // Prints the sheet's title and then one line per row with tabs between the cells; an empty
    // cell prints as nothing.
    python.start(u"/usr/bin/python3"_s, {u"-c"_s,
                                         u"import sys, openpyxl\n"
                                         u"sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                         u"print(sheet.title)\n"
                                         u"for row in sheet.iter_rows(values_only=True):\n"
                                         u"    print('\\t'.join('' if c is None else str(c) for c in row))\n"_s,
                                         path});
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // One line for the title, one for the header and one for each of the two questions.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], u"問題"_s);
    QCOMPARE(lines[1].split(u'\t'), header);
    // The rows printed are as wide as the header, eleven cells, so just the cells in use are
    // compared.
    QCOMPARE(lines[2].split(u'\t').mid(0, 4), (QStringList{u"日本の首都は？"_s, u"東京"_s, QString(), u"京都"_s}));
    QCOMPARE(lines[3].split(u'\t').mid(0, 2), (QStringList{u"He said \"hi\""_s, u"C:\\temp"_s}));

    // And by our own reader, the editor's texts again.
    const ImportedQuestions read = QuestionFile::read(path, nullptr, {*m_codePage});
    QCOMPARE(read.problems, Problems());
    QCOMPARE(read.questions.size(), 2);
    QCOMPARE(read.questions[0].choices, (QStringList{u"東京"_s, QString(), u"京都"_s}));
    // The quotes come back without the backslashes they were given with. Both forms show the
    // student the same text.
    QCOMPARE(read.questions[1].text, u"He said \"hi\""_s);
    QCOMPARE(read.questions[1].choices, QStringList{u"C:\\temp"_s});
}

// A row with no text is no row of the sheet; the rows after it keep their
// numbers, and a text met again is the same shared string.
void TestTableFormats::leavesOutARowOfEmptyTexts()
{
    // The same two texts are in rows 1 and 3 with their places exchanged, so mixing up the shared
    // strings would show.
    const WorkbookModule::Book book =
        WorkbookModule::write(u"問題"_s, {{u"問"_s, u"答"_s}, {QString(), QString()}, {u"答"_s, u"問"_s}});
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QList<QStringList> rows;
    QList<int> numbers;
    const QString problem = WorkbookModule::read(book.bytes, [&](CsvTable::Record&& record) {
        rows << std::move(record.cells);
        numbers << record.row;
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(rows, (QList<QStringList>{{u"問"_s, u"答"_s}, {u"答"_s, u"問"_s}}));
    // Row 2 is left out, but the row after it is still number 3.
    QCOMPARE(numbers, (QList<int>{1, 3}));
}

// Excel holds at most 32767 characters in a cell; nothing is written then.
void TestTableFormats::refusesCellsLongerThanExcelHolds()
{
    // One character over the limit in the second question and exactly at the limit in the third,
    // so just the second may be reported.
    const Questions questions{q(u"短い"_s, {u"a"_s}, 1), q(QString(32768, u'あ'), {u"a"_s}, 2),
                              q(u"Q"_s, {QString(32767, u'い')}, 3)};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"長い.xlsx"_s);
    const Problems problems = QuestionFile::write(path, *QuestionFormats::named(u"xlsx"_s), questions);
    QCOMPARE(problems, (Problems{{path, 0, u"2問目: ｾﾙの文字数が Excel の上限 (32767文字) を超えています"_s}}));
    // One cell that is too long stops the whole export, and no file is left at the path.
    QVERIFY(!QFile::exists(path));
}

void TestTableFormats::showsTextsAsTheStudentSeesThem_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("shown");

    // The backslash before a quote belongs to the script and is not shown; a quote without one is
    // shown just the same.
    QTest::newRow("escaped quote") << u"a\\\"b"_s << u"a\"b"_s;
    QTest::newRow("quote as typed") << u"a\"b"_s << u"a\"b"_s;
    QTest::newRow("escaped apostrophe") << u"it\\'s"_s << u"it's"_s;
    QTest::newRow("backslash pair") << u"C:\\\\dir"_s << u"C:\\dir"_s;
    // Before a letter a single backslash is part of the text, so it is shown, unlike the pair
    // above it, which shows as one.
    QTest::newRow("lone backslash as typed") << u"C:\\dir"_s << u"C:\\dir"_s;
    QTest::newRow("yen key at the end") << u"100\\"_s << u"100\\"_s;
    // A backslash followed by u is not decoded to a character; the student sees the six characters
    // as typed.
    QTest::newRow("typed unicode escape stays text") << u"\\u00E9"_s << u"\\u00E9"_s;
}

void TestTableFormats::showsTextsAsTheStudentSeesThem()
{
    QFETCH(QString, kept);
    QFETCH(QString, shown);
    QCOMPARE(ShownText::of(kept), shown);
}

void TestTableFormats::keepsEveryShownText_data()
{
    QTest::addColumn<QString>("shown");
    // Mixes of quotes and backslashes, alone, paired and at the end, where it is hardest to tell
    // whether a backslash belongs to the text or escapes what follows.
    for (const QString& s : {u"plain"_s, u"\""_s, u"\\"_s, u"\\\\"_s, u"\\\""_s, u"\\'"_s, u"a\\"_s, u"\\\\\\\""_s,
                             u"C:\\users\\"_s, u"¥\\100"_s})
        QTest::newRow(qPrintable(s)) << s;
}

// Whatever a spreadsheet holds is what the quiz will show.
void TestTableFormats::keepsEveryShownText()
{
    QFETCH(QString, shown);
    // kept() may change the text as long as of() undoes it. For example a backslash and a quote
    // are kept with the backslash doubled, and shown as the two again.
    QCOMPARE(ShownText::of(ShownText::kept(shown)), shown);
}

void TestTableFormats::storedTextsComeBackByteForByte_data()
{
    QTest::addColumn<QString>("stored");
    for (const QString& s :
         {u"He said \\\"hi\\\""_s, u"a\\\\\\\"b"_s, u"\\\\\\\\"_s, u"it\\'s"_s, u"C:\\\\dir\\\\"_s, u"\\\\u00E9"_s})
        QTest::newRow(qPrintable(s)) << s;
}

// A text as data.js stores it, through a bank and back, is the same bytes.
void TestTableFormats::storedTextsComeBackByteForByte()
{
    QFETCH(QString, stored);
    // Text that is already escaped must not be escaped again. This also confirms that each row
    // really is in stored form, on which the next check rests.
    QCOMPARE(EscapeScriptText(stored), stored);
    // of() takes the escapes off, kept() saves the backslashes that would change meaning, and
    // EscapeScriptText puts back the rest: it\'s is shown as it's and stored as it\'s again.
    QCOMPARE(EscapeScriptText(ShownText::kept(ShownText::of(stored))), stored);
}

void TestTableFormats::knowsEachFormatByItsEnding_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");

    // The ending is compared without regard to case.
    QTest::newRow("csv") << u"/a/問題.CSV"_s << QByteArray("q,a") << u"csv"_s;
    QTest::newRow("tsv") << u"q.tsv"_s << QByteArray("q\ta") << u"tsv"_s;
    // A .txt file may be a table or GIFT, so its contents decide. The tab makes this one a table
    // despite the braces, while the next row has braces and no tab.
    QTest::newRow("txt table") << u"q.txt"_s << QByteArray("q\ta{b}") << u"tsv"_s;
    QTest::newRow("txt GIFT, as Moodle names its export") << u"q.txt"_s << QByteArray("q{=a}") << u"gift"_s;
    QTest::newRow("xlsx") << u"q.xlsx"_s << QByteArray() << u"xlsx"_s;
    QTest::newRow("gift") << u"q.gift"_s << QByteArray() << u"gift"_s;
    QTest::newRow("none") << u"q.doc"_s << QByteArray() << QString();
    // A dot counts just in the file's own name, so the folder's ending does not make this a CSV.
    QTest::newRow("a dot in the folder only") << u"/a.csv/q"_s << QByteArray() << QString();
}

void TestTableFormats::knowsEachFormatByItsEnding()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    const QuestionFormat* found = QuestionFile::formatOf(path, bytes);
    // No format is a null pointer, compared here as an empty name.
    QCOMPARE(found ? found->name() : QString(), format);
}

void TestTableFormats::namesSpreadsheetsItCannotRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("old Excel")
        << u"問題.xls"_s
        << u"Excel 97-2003 形式 (.xls) は読めません。Excel で「Excel ﾌﾞｯｸ (*.xlsx)」として保存し直して下さい"_s;
    // Old Excel and OpenDocument files get advice on how to save them again, because a teacher is
    // likely to have them; other endings get the list of those that can be read.
    QTest::newRow("OpenDocument")
        << u"問題.ods"_s
        << u"OpenDocument 形式 (.ods) は読めません。「Excel 2007-365 (.xlsx)」か CSV として保存し直して下さい"_s;
    QTest::newRow("anything else")
        << u"問題.doc"_s << u"ﾌｧｲﾙの種類が分かりません (csv, tsv, xlsx, gift, aiken, xml のどれかにして下さい)"_s;
}

void TestTableFormats::namesSpreadsheetsItCannotRead()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // All three files begin with the same bytes, those of a zip archive, so the message depends on
    // the ending and not on the contents.
    TestFiles::write(path, "PK\x03\x04");
    const ImportedQuestions read = QuestionFile::read(path, nullptr, {*m_codePage});
    // The path is given as the problem's file, and the line is 0 because no row was read.
    QCOMPARE(read.problems, (Problems{{path, 0, problem}}));
}

// Runs without a window system; the moc include must come after the class, whose Q_OBJECT code it
// holds.
QTEST_GUILESS_MAIN(TestTableFormats)
#include "tst_TableFormats.moc"

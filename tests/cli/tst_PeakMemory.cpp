/*
 * Measures the peak memory of the real program on large inputs of awkward shapes. Each row builds
 * its input in memory; the test writes it to a file and has peakOf() run the command under a
 * helper program, which prints the peak and the exit code. initTestCase has to run first: it
 * measures the program doing next to nothing, and that figure is the base of each row's bound.
 * Since the measuring is done on a child process, the inputs held by this test do not count.
 */
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// 20,971,520 bytes.
constexpr qsizetype inputSize = 20 * 1024 * 1024;

// Adds the unit as long as it and the tail still fit, so the result is at most inputSize and ends
// on a whole unit. With "q,", "ab," and "\r\n" that is 6,990,505 units and 20,971,519 bytes. The
// unit must not be empty, or the loop would not end.
QByteArray repeated(const QByteArray& head, const QByteArray& unit, const QByteArray& tail)
{
    QByteArray bytes = head;
    bytes.reserve(inputSize + tail.size());
    while (bytes.size() + unit.size() + tail.size() <= inputSize)
        bytes += unit;
    return bytes + tail;
}

// A workbook whose sheet, shared strings and style sheet are given.
QByteArray workbook(const QByteArray& sheet, const QByteArray& strings)
{
    // The parts are joined in a fixed order: sheet, shared strings, style sheet. The closing
    // separator leaves the third part empty.
    return FuzzTargets::workbookOf(sheet + FuzzTargets::partSeparator + strings + FuzzTargets::partSeparator);
}

// Has to stay above twoStrings and oneRow: objects at namespace scope are initialised in the order
// they are defined in the file, and both are built from this one.
const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// A part of about 250 MB, just under the part limit: head, units, tail.
QByteArray nearTheLimit(const QByteArray& head, const QByteArray& unit, const QByteArray& tail)
{
    const qsizetype size = 250 * 1024 * 1024;
    QByteArray bytes = head;
    bytes.reserve(size + tail.size());
    while (bytes.size() + unit.size() + tail.size() <= size)
        bytes += unit;
    return bytes + tail;
}

// Cells of type "s" hold an index into this table, counted from 0, so the two cells of oneRow read
// as "q" and "a".
const QByteArray twoStrings = "<sst " + ns + "><si><t>q</t></si><si><t>a</t></si></sst>";
const QByteArray oneRow =
    "<worksheet " + ns +
    "><sheetData><row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c></row></sheetData></worksheet>";

} // namespace

// Every reader and importer keeps its peak memory within a small multiple of
// its input, whatever the input's shape: at most ten times the input and
// 40 MB above what the command holds to print its version (10 MB on Linux,
// 80 MB under Wine), measured on 20 MB inputs in a child process.
class TestPeakMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void staysWithinBounds_data();
    void staysWithinBounds();

private:
    // The command's peak in KB and its exit code, or nothing when it ran
    // too long or could not be measured.
    static std::optional<std::pair<qint64, int>> peakOf(const QStringList& arguments);

    QTemporaryDir m_dir;
    // What the program needs merely to start, in KB; 0 until initTestCase has measured it.
    qint64 m_startKb = 0;
};

void TestPeakMemory::initTestCase()
{
#ifdef MONDORA_SANITIZED
    QSKIP("the sanitizers' shadow memory makes every figure larger");
#endif
    QVERIFY(m_dir.isValid());
    // Goes through the same helper as the rows, so both sides of the later comparison are measured
    // in the same way.
    const auto start = peakOf({QStringLiteral(MONDORA_CLI), u"--version"_s});
    QVERIFY2(start && start->first > 0 && start->second == 0, "mondora-cli --version could not be measured");
    m_startKb = start->first;
}

std::optional<std::pair<qint64, int>> TestPeakMemory::peakOf(const QStringList& arguments)
{
    QProcess run;
    // Errors go straight to the test's own error output, which leaves standard output to the two
    // figures.
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral(MONDORA_PEAK_MEMORY), arguments);
    // Also false when the helper could not be started.
    if (!run.waitForFinished(120000))
        return std::nullopt;
    const QList<QByteArray> figures = run.readAllStandardOutput().trimmed().split(' ');
    // "51200 0" reads as a peak of 51200 KB and exit code 0. Text that is not a number converts to
    // 0, so the test for a positive peak refuses it along with a peak reported as 0.
    if (figures.size() != 2 || figures[0].toLongLong() <= 0)
        return std::nullopt;
    return std::pair{figures[0].toLongLong(), figures[1].toInt()};
}

void TestPeakMemory::staysWithinBounds_data()
{
    // All rows are built before the first one runs, so this process holds all the inputs at once;
    // a new row adds its whole input to that.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("input");

    // clang-format off
    QTest::newRow("table of empty lines")   << u"import"_s << u"t.csv"_s << repeated({}, "\r\n", {});
    QTest::newRow("table of LF alone")      << u"import"_s << u"t.csv"_s << repeated({}, "\n", {});
    QTest::newRow("one huge cell")          << u"import"_s << u"t.csv"_s << repeated("q,", "a", "\r\n");
    QTest::newRow("many columns")           << u"import"_s << u"t.csv"_s << repeated("q,", "ab,", "\r\n");
    QTest::newRow("many empty cells")       << u"import"_s << u"t.csv"_s << repeated("q,a", ",", "\r\n");
    QTest::newRow("many rows")              << u"import"_s << u"t.csv"_s << repeated({}, "q,a\r\n", {});
    QTest::newRow("tab-separated columns")  << u"import"_s << u"t.tsv"_s << repeated("q\t", "ab\t", "\r\n");
    QTest::newRow("GIFT of empty lines")    << u"import"_s << u"t.gift"_s << repeated({}, "\n", {});
    QTest::newRow("one huge GIFT question") << u"import"_s << u"t.gift"_s << repeated("::t:: ", "a", " {=x ~y}\n");
    QTest::newRow("GIFT of tiny questions") << u"import"_s << u"t.gift"_s << repeated({}, "q{=a}\n\n", {});
    QTest::newRow("data.js of empty lines") << u"check"_s  << u"data.js"_s << repeated({}, "\r\n", {});
    QTest::newRow("data.js of LF alone")    << u"check"_s  << u"data.js"_s << repeated({}, "\n", {});
    QTest::newRow("one huge question")      << u"check"_s  << u"data.js"_s << repeated("var Qz=new Array(\"", "a", "\");\r\n");
    // The unit is four bytes long, so the array gets over five million elements.
    QTest::newRow("a million questions")    << u"check"_s  << u"data.js"_s << repeated("var Qz=new Array(\"", "a\",\"", "\");\r\n");
    QTest::newRow("many choice lines")      << u"check"_s  << u"data.js"_s << repeated({}, "Ans[1]=new Array(\"a\",\"b\");\r\n", {});
    QTest::newRow("bytes not Shift_JIS")    << u"check"_s  << u"data.js"_s << repeated({}, "\x80", {});
    // Two bytes an answer: 10,485,757 wrong answers after the one correct one, all in a single
    // question.
    QTest::newRow("GIFT of ten million answers") << u"import"_s << u"t.gift"_s << repeated("Q{=a", "~b", "}\n");
    // 5,242,880 rows with a question and an empty answer, to see that what is kept for each
    // refused row stays small.
    QTest::newRow("a million refused rows") << u"import"_s << u"t.csv"_s << repeated({}, "q,\r\n", {});
    // Workbooks whose parts unpack to just under the limit.
    QTest::newRow("a sheet of 250 MB")      << u"import"_s << u"t.xlsx"_s
        << workbook(nearTheLimit("<worksheet " + ns + "><sheetData>",
                                 "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c></row>", "</sheetData></worksheet>"),
                    twoStrings);
    // This table has one string, so the second cell of oneRow points past its end. The test
    // accepts exit code 1 as well as 0, and the memory bound holds either way.
    QTest::newRow("one string of 250 MB")   << u"import"_s << u"t.xlsx"_s
        << workbook(oneRow, nearTheLimit("<sst " + ns + "><si><t>", "a", "</t></si></sst>"));
    // Each unit is 13 bytes, and 262,144,000 / 13 gives about 20.16 million strings.
    QTest::newRow("20 million empty strings") << u"import"_s << u"t.xlsx"_s
        << workbook(oneRow, nearTheLimit("<sst " + ns + ">", "<si><t/></si>", "</sst>"));
    // Inline text stands in the sheet itself, so this cell does not go through the shared strings.
    QTest::newRow("one inline cell of 250 MB") << u"import"_s << u"t.xlsx"_s
        << workbook(nearTheLimit("<worksheet " + ns + "><sheetData><row><c t=\"inlineStr\"><is><t>", "a",
                                 "</t></is></c></row></sheetData></worksheet>"), twoStrings);
    // clang-format on
}

void TestPeakMemory::staysWithinBounds()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QByteArray, input);
    const QString path = m_dir.filePath(name);
    {
        // The inner block closes the file, and so writes out its buffer, before the command opens
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(input), input.size());
    }
    QStringList arguments{QStringLiteral(MONDORA_CLI), command, path};
    // Only import writes a file. The rows share out.js, so an earlier row may have left one that
    // has to be replaced.
    if (command == u"import"_s)
        arguments << u"-o"_s << m_dir.filePath(u"out.js"_s) << u"--overwrite"_s;
    const auto measured = peakOf(arguments);
    QVERIFY2(measured, "the command ran for two minutes or its memory could not be measured");
    const auto [peakKb, exitCode] = *measured;
    // Refusing the input with 1 is as good as accepting it; other codes, such as those of a crash,
    // fail.
    QVERIFY2(exitCode == 0 || exitCode == 1, qPrintable(QString::number(exitCode)));
    // An input of 20,971,520 bytes may take (209,715,200 + 41,943,040) / 1024 = 245,760 KB above
    // the start. For a workbook the size counted is that of the file written, not of its unpacked
    // parts.
    const qint64 boundKb = m_startKb + (10 * input.size() + 40 * 1024 * 1024) / 1024;
    qInfo("%s: peak %lld KB for %lld KB of input (%.1fx), bound %lld KB", QTest::currentDataTag(), peakKb,
          qint64(input.size() / 1024), double(peakKb) * 1024 / double(input.size()), boundKb);
    QVERIFY2(peakKb <= boundKb, qPrintable(u"peak %1 KB above %2 KB"_s.arg(peakKb).arg(boundKb)));
    // Keeps the inputs from piling up on disk. After a failed check the file stays until m_dir is
    // removed.
    QFile::remove(path);
}

QTEST_GUILESS_MAIN(TestPeakMemory)
#include "tst_PeakMemory.moc"

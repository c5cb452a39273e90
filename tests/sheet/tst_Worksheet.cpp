#include "QuizDocument.h"
#include "TestFiles.h"
#include "WorksheetPdf.h"

#include <QDir>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a poppler tool prints for the PDF, or why it could not.
QString poppler(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A PDF's text, its lines without the spaces and page breaks layout put
// in them. Qt's PDF writer names a glyph that a CJK font shares between a
// kanji and its Kangxi radical (日 and ⽇) by the radical; they are read
// back as the kanji, as they look.
QStringList linesOf(const QString& pdf)
{
    QStringList lines;
    for (QString line : poppler(u"pdftotext"_s, {pdf, u"-"_s}).split(u'\n')) {
        line.remove(u' ');
        line.remove(u'\f');
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i].unicode() >= 0x2F00 && line[i].unicode() <= 0x2FD5)
                line.replace(i, 1, QString(line[i]).normalized(QString::NormalizationForm_KC));
        }
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

} // namespace

// The printed worksheet: questions and choices in order, a line for written
// answers, the key on its own page, the Japanese font embedded, pictures
// printed, and a seed that orders the same way every time.
class TestWorksheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void printsTheQuestionsInOrderAndTheKey();
    void embedsAJapaneseFontAndPrintsPictures();
    void aSeedGivesTheSameOrderEveryTime();

private:
    QString written(const WorksheetOptions& options, const QString& name);

    std::unique_ptr<QTemporaryDir> m_dir;
    QuizDocument m_document;
};

void TestWorksheet::initTestCase()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) {
        if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
            QSKIP("poppler reads the worksheet on the machine that builds the program, not under Windows");
        QFAIL("pdftotext and pdffonts are needed (scripts/install-deps installs poppler-utils)");
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/問題用紙-XXXXXX"_s);
    QVERIFY(m_dir->isValid());
    m_document.QuizSettings = QuizSettings::defaults();
    m_document.QuestionCount = 3;
    m_document.QuestionText(1) = u"日本の首都は？"_s;
    m_document.Choice(1, 0) = u"東京"_s;
    m_document.Choice(1, 1) = u"大阪"_s;
    m_document.Choice(1, 3) = u"京都"_s;
    m_document.QuestionText(2) = u"「はな」を漢字で"_s;
    m_document.Choice(2, 0) = u"花"_s;
    m_document.QuestionText(3) = u"<b>1+1</b>は？<IMG SRC=\\\"images/q.png\\\">"_s;
    m_document.Choice(3, 0) = u"2"_s;
    m_document.Choice(3, 1) = u"3"_s;
    QVERIFY(QDir(m_dir->path()).mkpath(u"images"_s));
    QFile png(QStringLiteral(MONDORA_ICON_PNG));
    QVERIFY(png.open(QIODevice::ReadOnly));
    TestFiles::write(m_dir->filePath(u"images/q.png"_s), png.readAll());
}

QString TestWorksheet::written(const WorksheetOptions& options, const QString& name)
{
    const QString path = m_dir->filePath(name);
    TestFiles::write(path, WorksheetPdf::bytes(m_document, options, m_dir->path()));
    return path;
}

void TestWorksheet::printsTheQuestionsInOrderAndTheKey()
{
    const QString pdf = written({u"地理"_s, true, std::nullopt}, u"key.pdf"_s);
    QCOMPARE(TestFiles::read(pdf).left(5), QByteArray("%PDF-"));
    QCOMPARE(linesOf(pdf), (QStringList{
                               u"地理"_s,
                               u"年組番名前＿＿＿＿＿＿＿＿＿＿＿＿"_s,
                               u"問1日本の首都は？"_s,
                               u"ア東京"_s,
                               u"イ大阪"_s,
                               u"ウ京都"_s,
                               u"解答：（）"_s,
                               u"問2「はな」を漢字で"_s,
                               u"解答：＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿＿"_s,
                               u"問31+1は？"_s,
                               u"ア2"_s,
                               u"イ3"_s,
                               u"解答：（）"_s,
                               u"1"_s,
                               u"解答"_s,
                               u"問1ア東京"_s,
                               u"問2花"_s,
                               u"問3ア2"_s,
                               u"2"_s,
                           }));
    // Without the key, the sheet alone on one page.
    const QStringList sheet = linesOf(written({u"地理"_s, false, std::nullopt}, u"sheet.pdf"_s));
    QVERIFY(!sheet.contains(u"問1ア東京"_s));
    QCOMPARE(sheet.last(), u"1"_s);
}

void TestWorksheet::embedsAJapaneseFontAndPrintsPictures()
{
    const QString pdf = written({u"地理"_s, false, std::nullopt}, u"fonts.pdf"_s);
    const QStringList fonts = poppler(u"pdffonts"_s, {pdf}).split(u'\n').mid(2);
    const bool embedded = std::any_of(fonts.begin(), fonts.end(), [](const QString& line) {
        const QStringList f = line.simplified().split(u' ');
        return f.size() > 4 && (f[0].contains(u"CJK"_s) || f[0].contains(u"Gothic"_s) || f[0].contains(u"Meiryo"_s)) &&
               f.contains(u"yes"_s);
    });
    QVERIFY2(embedded, qPrintable(fonts.join(u'\n')));
    const QStringList images = poppler(u"pdfimages"_s, {u"-list"_s, pdf}).split(u'\n').mid(2);
    QVERIFY2(std::count_if(images.begin(), images.end(), [](const QString& l) { return !l.trimmed().isEmpty(); }) >= 1,
             qPrintable(images.join(u'\n')));
}

void TestWorksheet::aSeedGivesTheSameOrderEveryTime()
{
    const QStringList first = linesOf(written({u"地理"_s, true, 7u}, u"seed-a.pdf"_s));
    const QStringList again = linesOf(written({u"地理"_s, true, 7u}, u"seed-b.pdf"_s));
    QCOMPARE(again, first);
    // Every question once, whatever the order; the key follows it.
    // The questions as printed, up to the key.
    const auto questionLines = [](const QStringList& lines) {
        QStringList found;
        for (const QString& line : lines) {
            if (line == u"解答"_s)
                break;
            if (line.startsWith(u"問"_s))
                found << line.mid(2);
        }
        return found;
    };
    QStringList sorted = questionLines(first);
    sorted.sort();
    QCOMPARE(sorted, (QStringList{u"1+1は？"_s, u"「はな」を漢字で"_s, u"日本の首都は？"_s}));
    QStringList orders;
    for (quint32 seed = 1; seed <= 12; ++seed)
        orders << questionLines(linesOf(written({u"地理"_s, false, seed}, u"seed-%1.pdf"_s.arg(seed)))).join(u'|');
    orders.removeDuplicates();
    QVERIFY2(orders.size() > 1, "the seed changes the order");
}

QTEST_MAIN(TestWorksheet)
#include "tst_Worksheet.moc"

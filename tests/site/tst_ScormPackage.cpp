/*
 * Writes SCORM packages, mostly through SiteWriter, and examines the finished zip from outside:
 * its entries are read back into a map, the manifest goes through Qt's XML reader, and unzip,
 * Python and xmllint give a second opinion. initTestCase() fills one quiz of two questions that
 * writer() hands to the plain tests, while quizShowing() opens a quiz with pictures and sounds for
 * the tests that need media. init() gives each test a new temporary folder. The quiz is shared by
 * the tests, so one that changed it would have to put it back.
 */
#include "CodePage.h"
#include "MediaQuiz.h"
#include "OfflinePage.h"
#include "QuizDocument.h"
#include "SampleQuiz.h"
#include "ScormClient.h"
#include "ScormPackage.h"
#include "ScriptedPrompter.h"
#include "SiteWriter.h"
#include "TestFiles.h"
#include "UnwritableFolder.h"
#include "ZipContents.h"

#include <QDir>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every entry of a zip archive by name, read with libzip. Read from
// memory: libzip takes a file's name in a form of its own on each system.
QMap<QString, QByteArray> unpack(const QString& path)
{
    QFile input(path);
    // An archive that cannot be opened gives an empty map, so it shows up in the caller's
    // comparison of the entry names.
    return input.open(QIODevice::ReadOnly) ? ZipContents::byName(input.readAll()) : QMap<QString, QByteArray>();
}

// What the manifest says, as a platform reads it.
struct Manifest
{
    // Empty when the XML was read to its end without an error. After an error the other fields
    // hold what came before it, so the tests look here first.
    QString error;
    QString schemaVersion;
    // Every title element in document order, whichever element it belongs to.
    QStringList titles;
    // Kept as text, so that a manifest without the element (empty) differs from a score of 0
    // ("0").
    QString mastery;
    QString scormType;
    QString launch;
    QStringList files;
};

// Elements are matched by namespace and local name, so the prefixes the manifest chooses do not
// matter. An element in another namespace is passed over, and its field stays empty.
Manifest parse(const QByteArray& bytes)
{
    const QString cp = u"http://www.imsproject.org/xsd/imscp_rootv1p1p2"_s;
    const QString adlcp = u"http://www.adlnet.org/xsd/adlcp_rootv1p2"_s;
    Manifest manifest;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (xml.namespaceUri() == cp && name == u"schemaversion"_s)
            manifest.schemaVersion = xml.readElementText();
        else if (xml.namespaceUri() == cp && name == u"title"_s)
            manifest.titles << xml.readElementText();
        else if (xml.namespaceUri() == adlcp && name == u"masteryscore"_s)
            manifest.mastery = xml.readElementText();
        else if (xml.namespaceUri() == cp && name == u"resource"_s) {
            // The scormtype attribute is looked up in the adlcp namespace, while href carries
            // none; asking for either the other way would give an empty string.
            manifest.scormType = xml.attributes().value(adlcp, u"scormtype"_s).toString();
            manifest.launch = xml.attributes().value(u"href"_s).toString();
        } else if (xml.namespaceUri() == cp && name == u"file"_s)
            manifest.files << xml.attributes().value(u"href"_s).toString();
    }
    // An error also makes atEnd() true, so the loop ends on broken XML instead of running on.
    if (xml.hasError())
        manifest.error = xml.errorString();
    return manifest;
}

// Runs a program of another maker on the archive; its output when it fails.
QString failureOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that could not be started also ends up here, at once and without the thirty
    // seconds' wait. One that is still running is killed when process goes out of scope.
    if (!process.waitForFinished(30000))
        return program + u" did not finish"_s;
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    // Both channels are joined, since programs differ in where they write their complaints. The
    // text is in the system's own encoding, not necessarily UTF-8.
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

} // namespace

class TestScormPackage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void manifestNamesEveryFile_data();
    void manifestNamesEveryFile();
    void otherProgramsOpenThePackage();
    void outputFolderStepWritesItUnderTheFolderName();
    void unwritablePathLeavesTheOldPackage();
    void carriesTheFilesItsQuestionsShow();
    void carriesTheWholePageOfALongQuiz();
    void writesNoPackageWhenAFileIsMissing();
    void manifestValidatesAgainstTheSchemasItCarries();

private:
    // A quiz opened from a data.js in a folder of its own, whose first
    // question shows html; the pictures and sounds lie beside it.
    std::unique_ptr<QuizDocument> quizShowing(const QString& html) const;

    // For the shared quiz only; tests with media build a SiteWriter of their own around the
    // document from quizShowing().
    SiteWriter writer(Prompter& prompter) const
    {
        return SiteWriter(m_document, prompter, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR));
    }

    std::unique_ptr<CodePage> m_cp;
    // Replaced before each test, which deletes the folder of the test before with all it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
    QuizDocument m_document;
};

std::unique_ptr<QuizDocument> TestScormPackage::quizShowing(const QString& html) const
{
    // The texts stand inside quoted JavaScript strings in data.js, so a quote needs a backslash
    // there: what is written \\\" here is \" in the file. The sound goes into a choice and the
    // last picture into a comment.
    return MediaQuiz::opened(m_dir->path(), html, u"<audio controls src=\\\"sounds/se.mp3\\\">"_s,
                             u"<img src=\\\"images/地図 1.png\\\">よくできました"_s);
}

// The package holds every picture and sound at the place the questions
// name, once each, and its manifest lists them.
void TestScormPackage::carriesTheFilesItsQuestionsShow()
{
    // The question spells the address with escapes: %E5%9C%B0 is 地, %E5%9B%B3 is 図 and %20 a
    // space. The comment names the same file in plain characters, so both spellings must lead to
    // one entry.
    const auto document = quizShowing(u"<IMG SRC=\\\"images/%E5%9C%B0%E5%9B%B3%201.png\\\">どこ？"_s);
    ScriptedPrompter prompter;
    // The package goes to a folder other than the quiz's own, so the media have to be found from
    // where the quiz was opened, not from where the zip is written.
    QVERIFY(QDir(m_dir->path()).mkpath(u"出力"_s));
    const QString path = m_dir->filePath(u"出力/歴史.zip"_s);
    const SiteWriter writer(*document, prompter, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR));
    const FileWriteResult result = writer.WriteScormPackage(path, {u"歴史"_s, std::nullopt});
    QVERIFY2(result.ok(), qPrintable(result.error));

    const QMap<QString, QByteArray> entries = unpack(path);
    // A QMap gives its keys sorted, so this list is in order of character codes and says nothing
    // about the order inside the archive.
    QCOMPARE(entries.keys(),
             (QStringList{u"adlcp_rootv1p2.xsd"_s, u"images/地図 1.png"_s, u"ims_xml.xsd"_s, u"imscp_rootv1p1p2.xsd"_s,
                          u"imsmanifest.xml"_s, u"imsmd_rootv1p2p1.xsd"_s, u"index.html"_s, u"sounds/se.mp3"_s}));
    QCOMPARE(entries.value(u"images/地図 1.png"_s), QByteArray("\x89PNG map"));
    QCOMPARE(entries.value(u"sounds/se.mp3"_s), QByteArray("ID3 sound"));
    const Manifest manifest = parse(entries.value(u"imsmanifest.xml"_s));
    QCOMPARE(manifest.error, QString());
    // Here the order is the manifest's own: the page first, then the media. The schemas and the
    // manifest itself are not listed.
    QCOMPARE(manifest.files, (QStringList{u"index.html"_s, u"images/地図 1.png"_s, u"sounds/se.mp3"_s}));
}

// A long quiz's page goes into the package as it is made, in pieces: it
// comes out whole, every question in its place, as the one-file quiz's
// page of the same quiz with the platform's script.
void TestScormPackage::carriesTheWholePageOfALongQuiz()
{
    QuizDocument big;
    SampleQuiz::fillLong(1000, big);
    const ScormOptions options{u"歴史"_s, 80};
    // Made in memory without SiteWriter, so no folder, prompter or code page takes part.
    const ZipModule::Result zip = ScormPackage::zip(big, {}, options, {});
    QVERIFY2(zip.ok(), qPrintable(zip.error));
    const QMap<QString, QByteArray> entries = ZipContents::byName(zip.bytes);
    const QByteArray page = entries.value(ScormPackage::launchPage());
    // That is 393216 bytes; a short page would not put the making in pieces to the test.
    QVERIFY(page.size() > 3 * 128 * 1024);
    QVERIFY(page.startsWith("\xEF\xBB\xBF<!DOCTYPE html>\r\n"));
    const QString text = QString::fromUtf8(page.sliced(3));
    qsizetype at = 0;
    // Ten samples: 1, 112, 223 and so on up to 1000. Ans counts from 0 and the questions from 1,
    // so for k = 112 the text sought is Ans[111]=new Array("選択肢112-0 北海道".
    for (int k = 1; k <= 1000; k += 111) {
        const QString answers = u"Ans[%1]=new Array(\"選択肢%2-0 北海道\""_s.arg(k - 1).arg(k);
        // Each search starts where the last one matched, so a question out of its order is not
        // found.
        at = text.indexOf(answers, at);
        QVERIFY2(at >= 0, qPrintable(answers));
    }
    // The samples above tell where a page went wrong; this comparison covers each byte of it.
    QCOMPARE(page, OfflinePage::bytes(big, {}, ScormClient::script(options.mastery), options.title, options.player));
}

void TestScormPackage::writesNoPackageWhenAFileIsMissing()
{
    const auto document = quizShowing(u"<img src=\\\"images/q1.png\\\">"_s);
    ScriptedPrompter prompter;
    const QString path = m_dir->filePath(u"歴史.zip"_s);
    // A package already in place shows whether the failure comes before anything is written over
    // it.
    TestFiles::write(path, "the package of last week");
    const SiteWriter writer(*document, prompter, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR));
    const FileWriteResult result = writer.WriteScormPackage(path, {u"歴史"_s, std::nullopt});
    QVERIFY(!result.ok());
    // The message has to name both the place in the quiz and the address as written there, so that
    // the author can find it.
    QVERIFY2(result.error.contains(u"1問目の問題の「images/q1.png」"_s), qPrintable(result.error));
    QCOMPARE(TestFiles::read(path), QByteArray("the package of last week"));
}

// xmllint checks the manifest of a package with a mastery score and media
// against the schemas unpacked from the same package: a schema that imports
// the three namespaces the manifest names, from the files beside it.
void TestScormPackage::manifestValidatesAgainstTheSchemasItCarries()
{
    const QString xmllint = QStandardPaths::findExecutable(u"xmllint"_s);
    if (xmllint.isEmpty()) {
        // Only Windows may go without the tool. Elsewhere its absence is a failure, so the check
        // cannot drop out unnoticed.
        if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
            QSKIP("xmllint validates the package on the machine that builds the program, not under Windows");
        QFAIL("xmllint is needed (scripts/install-deps installs it)");
    }
    const auto document = quizShowing(u"<img src=\\\"images/地図 1.png\\\">"_s);
    ScriptedPrompter prompter;
    const QString path = m_dir->filePath(u"歴史.zip"_s);
    const SiteWriter writer(*document, prompter, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR));
    // The title holds & and < to test the escaping, and a score is given so that the optional
    // masteryscore element is validated too.
    QVERIFY(writer.WriteScormPackage(path, {u"歴史 & <第1回>"_s, 80}).ok());

    const QString unpacked = m_dir->filePath(u"展開"_s);
    QVERIFY(QDir().mkpath(unpacked));
    const QMap<QString, QByteArray> entries = unpack(path);
    for (const QString& name : {u"imsmanifest.xml"_s, u"imscp_rootv1p1p2.xsd"_s, u"imsmd_rootv1p2p1.xsd"_s,
                                u"adlcp_rootv1p2.xsd"_s, u"ims_xml.xsd"_s}) {
        QVERIFY2(entries.contains(name), qPrintable(name));
        TestFiles::write(unpacked + u'/' + name, entries.value(name));
    }
    // xmllint takes a single schema, so this one gathers the three. Its schemaLocation values are
    // relative and are resolved against the folder all.xsd lies in.
    TestFiles::write(unpacked + u"/all.xsd"_s,
                     "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                     "<xsd:import namespace=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\""
                     " schemaLocation=\"imscp_rootv1p1p2.xsd\"/>\n"
                     "<xsd:import namespace=\"http://www.imsglobal.org/xsd/imsmd_rootv1p2p1\""
                     " schemaLocation=\"imsmd_rootv1p2p1.xsd\"/>\n"
                     "<xsd:import namespace=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\""
                     " schemaLocation=\"adlcp_rootv1p2.xsd\"/>\n"
                     "</xsd:schema>\n");
    // With --nonet nothing is fetched from the network, so a reference to a schema missing from
    // the package makes the run fail. --noout keeps the document itself out of the output.
    QCOMPARE(failureOf(xmllint, {u"--noout"_s, u"--nonet"_s, u"--schema"_s, unpacked + u"/all.xsd"_s,
                                 unpacked + u"/imsmanifest.xml"_s}),
             QString());
}

void TestScormPackage::initTestCase()
{
    m_cp = CodePage::cp932();
    m_document.QuestionCount = 2;
    m_document.QuizSettings = QuizSettings::defaults();
    // Questions count from 1 and choices from 0. manifestNamesEveryFile() looks for the second
    // question's text in the page.
    m_document.QuestionText(1) = u"1+1は？"_s;
    m_document.Choice(1, 0) = u"2"_s;
    m_document.Choice(1, 1) = u"3"_s;
    m_document.QuestionText(2) = u"日本の首都は？"_s;
    m_document.Choice(2, 0) = u"東京"_s;
}

void TestScormPackage::init()
{
    // The folder's name mixes half-width kana, a space and kanji, so every path in these tests
    // carries them. outputFolderStepWritesItUnderTheFolderName() also takes the package's name and
    // title from it.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/ｸｲｽﾞ 歴史-XXXXXX"_s);
    QVERIFY(m_dir->isValid());
}

void TestScormPackage::manifestNamesEveryFile_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("mastery");
    QTest::addColumn<QString>("shownTitle");
    // The column is an int, so -1 stands for no score; the test turns it into nullopt.
    QTest::newRow("plain, no mastery score") << u"quiz"_s << -1 << u"quiz"_s;
    QTest::newRow("Japanese with XML's specials")
        << u"歴史 & <テスト> \"第1回\""_s << 80 << u"歴史 & <テスト> \"第1回\""_s;
    // The literal is split after \x01 because b is a hexadecimal digit: "\x01b" would be the one
    // character 0x1B. XML 1.0 allows a tab but not 0x01, hence "ab\tc". The score of 0 checks that
    // it is not taken for none.
    QTest::newRow("control characters dropped") << u"a\x01"
                                                   u"b\tc"_s
                                                << 0 << u"ab\tc"_s;
}

// The manifest parses, names the launch page as the one shareable content
// object and lists every other file the archive holds.
void TestScormPackage::manifestNamesEveryFile()
{
    QFETCH(QString, title);
    QFETCH(int, mastery);
    QFETCH(QString, shownTitle);
    ScriptedPrompter prompter;
    const QString path = m_dir->filePath(u"パッケージ.zip"_s);
    const std::optional<int> masteryScore = mastery < 0 ? std::nullopt : std::optional<int>(mastery);
    QVERIFY(writer(prompter).WriteScormPackage(path, {title, masteryScore}).ok());

    const QMap<QString, QByteArray> entries = unpack(path);
    QCOMPARE(entries.keys(), (QStringList{u"adlcp_rootv1p2.xsd"_s, u"ims_xml.xsd"_s, u"imscp_rootv1p1p2.xsd"_s,
                                          u"imsmanifest.xml"_s, u"imsmd_rootv1p2p1.xsd"_s, u"index.html"_s}));
    const Manifest manifest = parse(entries.value(u"imsmanifest.xml"_s));
    QCOMPARE(manifest.error, QString());
    QCOMPARE(manifest.schemaVersion, u"1.2"_s);
    // Two title elements carry the same text, and the reader has already undone the escaping, so
    // the comparison is with the plain title.
    QCOMPARE(manifest.titles, (QStringList{shownTitle, shownTitle}));
    QCOMPARE(manifest.mastery, mastery < 0 ? QString() : QString::number(mastery));
    QCOMPARE(manifest.scormType, u"sco"_s);
    QCOMPARE(manifest.launch, u"index.html"_s);
    QCOMPARE(manifest.files, QStringList{u"index.html"_s});

    const QByteArray page = entries.value(u"index.html"_s);
    QVERIFY(page.startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    QVERIFY(page.contains("日本の首都は？"));
    // The page's script must agree with the manifest: the number when there is a score, the word
    // null when there is none.
    QVERIFY(page.contains("var scormMastery=" + (mastery < 0 ? QByteArray("null") : QByteArray::number(mastery))));
}

// unzip and Python's zipfile test every entry.
void TestScormPackage::otherProgramsOpenThePackage()
{
    ScriptedPrompter prompter;
    const QString path = m_dir->filePath(u"歴史.zip"_s);
    QVERIFY(writer(prompter).WriteScormPackage(path, {u"歴史"_s, 60}).ok());
    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    const QString python = QStandardPaths::findExecutable(u"python3"_s);
    if (unzip.isEmpty() || python.isEmpty()) {
        if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
            QSKIP("unzip and python3 open the package on the machine that builds the program, not under Windows");
        QFAIL("unzip and python3 are needed (scripts/install-deps installs them)");
    }
    // With -t unzip unpacks each entry in memory and compares its checksum, writing no files.
    QCOMPARE(failureOf(unzip, {u"-t"_s, path}), QString());
    // infolist() keeps the archive's own order, so this is where the manifest is shown to come
    // first. testzip() gives the first bad entry or None. Bit 0x800 marks a name as UTF-8, which a
    // name in plain ASCII can do without.
    const QString script = u"import sys, zipfile\n"
                           u"archive = zipfile.ZipFile(sys.argv[1])\n"
                           u"assert archive.testzip() is None\n"
                           u"assert [i.filename for i in archive.infolist()] == ['imsmanifest.xml', 'index.html',"
                           u" 'imscp_rootv1p1p2.xsd', 'imsmd_rootv1p2p1.xsd', 'adlcp_rootv1p2.xsd', 'ims_xml.xsd']\n"
                           u"assert all(i.flag_bits & 0x800 or i.filename.isascii() for i in archive.infolist())\n"_s;
    QCOMPARE(failureOf(python, {u"-c"_s, script, path}), QString());
}

// Ticked in the output folder step, the package is named after the folder
// and asked about like every other file.
void TestScormPackage::outputFolderStepWritesItUnderTheFolderName()
{
    const QString name = QFileInfo(m_dir->path()).fileName() + u".zip"_s;
    SiteSelection selection = SiteSelection::none();
    selection.scorm_zip = true;
    ScriptedPrompter first;
    QVERIFY(writer(first).WriteSite(selection, m_dir->path() + u'/').succeeded());
    // In an empty folder there is nothing to overwrite, so no question may come.
    QVERIFY(first.asked().isEmpty());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{name});
    const QByteArray before = TestFiles::read(m_dir->filePath(name));
    const Manifest manifest = parse(unpack(m_dir->filePath(name)).value(u"imsmanifest.xml"_s));
    QCOMPARE(manifest.titles.value(0), QFileInfo(m_dir->path()).fileName());

    // The second run meets the package of the first. Declining leaves it byte for byte as it was
    // and still counts as success.
    ScriptedPrompter prompter({Prompt::Answer::No});
    QVERIFY(writer(prompter).WriteSite(selection, m_dir->path() + u'/').succeeded());
    QCOMPARE(prompter.asked().size(), 1);
    QCOMPARE(prompter.asked().first().text,
             u"指定されたﾌｫﾙﾀﾞには既に\"%1\"ﾌｧｲﾙが存在します。\r\n上書きしますか？"_s.arg(name));
    QCOMPARE(TestFiles::read(m_dir->filePath(name)), before);
}

// A path that cannot be written is reported with its reason, and what was
// there stays whole: nothing half-written, nothing left beside it.
void TestScormPackage::unwritablePathLeavesTheOldPackage()
{
    const QString path = m_dir->filePath(u"歴史.zip"_s);
    ScriptedPrompter first;
    QVERIFY(writer(first).WriteScormPackage(path, {u"歴史"_s, std::nullopt}).ok());
    const QByteArray before = TestFiles::read(path);
    // Declared outside the block so that it outlives the lock, which is gone by the time the
    // folder is examined.
    FileWriteResult result;
    {
        UnwritableFolder locked(m_dir->path());
        if (!locked.isEffective())
            QSKIP("this file system cannot make a folder unwritable");
        // The new title and score would give other bytes, so a write that got through despite the
        // lock would show in the comparison with before.
        ScriptedPrompter prompter({Prompt::Answer::Yes});
        result = writer(prompter).WriteScormPackage(path, {u"歴史 第2版"_s, 50});
    }
    QCOMPARE(result.status, FileWriteResult::Failed);
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    // The reason comes from the system, in its language and wording, so any of the three will do.
    QVERIFY2(result.error.contains(u"Permission denied"_s) || result.error.contains(u"許可"_s) ||
                 result.error.contains(u"Operation not permitted"_s),
             qPrintable(result.error));
    QCOMPARE(TestFiles::read(path), before);
    // A temporary file left behind by the failed attempt would appear in this list.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"歴史.zip"_s});

    // The folder ない does not exist; the writer is expected to report that and not to create it.
    const FileWriteResult missing =
        writer(first).WriteScormPackage(m_dir->filePath(u"ない/歴史.zip"_s), {u"歴史"_s, std::nullopt});
    QCOMPARE(missing.status, FileWriteResult::Failed);
    QVERIFY2(missing.error.contains(u"ない"_s), qPrintable(missing.error));
}

QTEST_GUILESS_MAIN(TestScormPackage)
#include "tst_ScormPackage.moc"

/*
 * Lets SiteWriter write whole sites and single files into temporary folders and checks three
 * things: the bytes on disk, the questions asked and the report returned. A ScriptedPrompter gives
 * the answers in turn and remembers each prompt, so the tests can compare wording and order
 * without a window. The plain tests share one quiz that matches the one-question fixtures, and
 * quizWithMedia() opens another with a picture and a sound. init() gives each test a fresh folder.
 * A test that changes the shared quiz has to restore it for those that follow.
 */
#include "CodePage.h"
#include "Fixtures.h"
#include "MediaQuiz.h"
#include "QuizDocument.h"
#include "SampleQuiz.h"
#include "ScriptedPrompter.h"
#include "SiteFiles.h"
#include "SiteWriter.h"
#include "TestFiles.h"
#include "UnwritableFolder.h"
#include "Utf8Listing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The files of a default selection in the order they are written, which the report and the
// questions follow. The two images share one question, so eight files mean seven questions.
// offline.html and the package are left out because they start unticked.
const QStringList siteFiles = {u"data.js"_s,    u"end.html"_s,  u"index.html"_s, u"main.html"_s,
                               u"score.html"_s, u"Quiz.html"_s, u"ct1.gif"_s,    u"ct2.gif"_s};

QString firstLine(const Prompt& prompt)
{
    // The first line names the files concerned; the question whether to overwrite comes on a later
    // one.
    return prompt.text.section(u"\r\n"_s, 0, 0);
}

// The names come with their quotes, because one question may name two files, as in
// "ct1.gif"又は"ct2.gif".
QString existsLine(const QString& quotedNames)
{
    return u"指定されたﾌｫﾙﾀﾞには既に"_s + quotedNames + u"ﾌｧｲﾙが存在します。"_s;
}

// Bytes and modification times of every file in a folder.
QMap<QString, std::pair<QByteArray, QDateTime>> snapshot(const QString& folder)
{
    QMap<QString, std::pair<QByteArray, QDateTime>> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        files.insert(info.fileName(), {TestFiles::read(info.filePath()), info.lastModified()});
    return files;
}

// Sets the files back by a day. Without this, a file rewritten within the same tick of the clock
// could keep its time and escape snapshot().
void ageFiles(const QString& folder)
{
    const QDateTime past = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        // The time can be set only on an open file, and ReadWrite opens it without emptying it. A
        // failed QVERIFY here leaves this helper but not the test that called it, which is marked
        // as failed all the same.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
}

} // namespace

class TestSiteWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void emptyFolderGetsEightFilesWithoutQuestion();
    void secondRunAsksSevenQuestionsInOrder();
    void noToEverythingLeavesEveryFileUntouched();
    void oneImagePresentAsksOnceForBoth();
    void onlyTheTickedFileIsWritten();
    void nothingTickedWritesNothing();
    void pagesAreTheSameForEveryQuiz();
    void failureMidwayDoesNotStopTheRest();
    void missingTimerImageIsReported();
    void unwritableFolderFailsEveryFile();
    void utf8SiteIsTheListingInUtf8_data();
    void utf8SiteIsTheListingInUtf8();
    void boxesAndFilesComeFromOneList();
    void oneFileQuizIsAskedForInItsPlace();
    void oneFileQuizHoldsTheQuizAndItsImages();
    void oneFileQuizOfAThousandQuestionsStaysSmall();
    void picturesGoToTheSamePlacesInAnotherFolder();
    void aSiteBesideItsDataJsCopiesNothing();
    void aMissingPictureStopsTheWholeSite();
    void theOneFileQuizCarriesItsPictures();

private:
    // A quiz opened from 元/data.js, showing a picture in its question, a
    // sound in a choice and the picture again in a comment.
    std::unique_ptr<QuizDocument> quizWithMedia(const QString& picture = u"images/地図 1.png"_s) const;

    // The second argument lets missingTimerImageIsReported() point the writer to a folder where an
    // image is lacking.
    SiteWriter writer(Prompter& prompter, const QString& programFolder = QStringLiteral(MONDORA_PROGRAM_DIR)) const
    {
        return SiteWriter(m_document, prompter, *m_cp, programFolder);
    }
    // Ends in a slash. pagesAreTheSameForEveryQuiz() passes a folder without one, so both forms
    // are in use.
    QString folder() const { return m_dir->path() + u'/'; }

    std::unique_ptr<CodePage> m_cp;
    std::unique_ptr<QTemporaryDir> m_dir;
    QuizDocument m_document;
};

std::unique_ptr<QuizDocument> TestSiteWriter::quizWithMedia(const QString& picture) const
{
    // The same address goes into the question and the comment, so one picture is named twice.
    // Quotes carry a backslash because the texts are JavaScript strings in data.js.
    return MediaQuiz::opened(m_dir->path(), u"<IMG SRC=\\\"%1\\\">どこ？"_s.arg(picture),
                             u"<audio src=\\\"sounds/se.mp3\\\">"_s, u"<img src=\\\"%1\\\">"_s.arg(picture));
}

// The site in another folder shows what the quiz shows: each file at the
// place its question names, asked about once when the site is written again.
void TestSiteWriter::picturesGoToTheSamePlacesInAnotherFolder()
{
    const auto document = quizWithMedia();
    // A neighbour of the folder the quiz was opened from, so the media must be copied to be shown
    // there.
    const QString site = m_dir->filePath(u"公開"_s) + u'/';
    QVERIFY(QDir(m_dir->path()).mkpath(u"公開"_s));
    ScriptedPrompter first;
    QVERIFY(SiteWriter(*document, first, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR))
                .WriteSite(SiteSelection(), site)
                .succeeded());
    QVERIFY(first.asked().isEmpty());
    QCOMPARE(TestFiles::read(site + u"images/地図 1.png"_s), QByteArray("\x89PNG map"));
    QCOMPARE(TestFiles::read(site + u"sounds/se.mp3"_s), QByteArray("ID3 sound"));

    // A changed sound makes an overwrite visible: the source still holds the old bytes.
    TestFiles::write(site + u"sounds/se.mp3"_s, "the author's newer sound");
    // Seven times Yes for the site's own files and then No for the media, which share one question
    // at the end, as the two timer images do.
    ScriptedPrompter again(QList<Prompt::Answer>(7, Prompt::Answer::Yes) << Prompt::Answer::No);
    const SiteWriteReport report =
        SiteWriter(*document, again, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR)).WriteSite(SiteSelection(), site);
    QVERIFY(report.succeeded());
    QCOMPARE(again.asked().size(), 8);
    QCOMPARE(firstLine(again.asked().last()), existsLine(u"\"images/地図 1.png\"又は\"sounds/se.mp3\""_s));
    QCOMPARE(TestFiles::read(site + u"sounds/se.mp3"_s), QByteArray("the author's newer sound"));
}

void TestSiteWriter::aSiteBesideItsDataJsCopiesNothing()
{
    const auto document = quizWithMedia();
    // The site goes into the very folder the quiz was opened from, where the picture and the sound
    // already lie at the places the questions name.
    const QString site = m_dir->filePath(u"元"_s) + u'/';
    ScriptedPrompter prompter;
    const SiteWriteReport report =
        SiteWriter(*document, prompter, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR)).WriteSite(SiteSelection(), site);
    QVERIFY(report.succeeded());
    QVERIFY(prompter.asked().isEmpty());
    // Just the eight files of the site are reported; media that are already in place add no entry.
    QCOMPARE(report.files().size(), siteFiles.size());
    QCOMPARE(TestFiles::read(site + u"images/地図 1.png"_s), QByteArray("\x89PNG map"));
}

void TestSiteWriter::aMissingPictureStopsTheWholeSite()
{
    // This picture does not exist, and the quiz names it twice, in the question and in the
    // comment.
    const auto document = quizWithMedia(u"images/q1.png"_s);
    const QString site = m_dir->filePath(u"公開"_s) + u'/';
    QVERIFY(QDir(m_dir->path()).mkpath(u"公開"_s));
    ScriptedPrompter prompter;
    const SiteWriteReport report =
        SiteWriter(*document, prompter, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR)).WriteSite(SiteSelection(), site);
    QVERIFY(!report.succeeded());
    // One message lists both places, so the author need not write the site again to learn of the
    // second.
    QVERIFY2(report.files().first().error.contains(u"1問目の問題の「images/q1.png」"_s),
             qPrintable(report.files().first().error));
    QVERIFY2(report.files().first().error.contains(u"comment[0]の「images/q1.png」"_s),
             qPrintable(report.files().first().error));
    // The media are checked before the first file is written. Folders count as well, so not even
    // an empty images folder may be left.
    QVERIFY(QDir(site).isEmpty());
}

// offline.html alone shows the picture and plays the sound: each address
// that names them holds their bytes.
void TestSiteWriter::theOneFileQuizCarriesItsPictures()
{
    const auto document = quizWithMedia();
    const QString path = m_dir->filePath(u"offline.html"_s);
    ScriptedPrompter prompter;
    const FileWriteResult result =
        SiteWriter(*document, prompter, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR)).WriteOfflinePage(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QByteArray page = TestFiles::read(path);
    // The type in the address follows the file: image/png for the picture, audio/mpeg for the mp3.
    // The bytes follow in base64.
    const QByteArray picture = "data:image/png;base64," + QByteArray("\x89PNG map").toBase64();
    const QByteArray sound = "data:audio/mpeg;base64," + QByteArray("ID3 sound").toBase64();
    // Only the address is replaced. The tag keeps the capitals it was written with, and the quotes
    // keep their backslashes because the text is still a JavaScript string.
    QVERIFY(page.contains("<IMG SRC=\\\"" + picture + "\\\">どこ？"));
    QVERIFY(page.contains("<audio src=\\\"" + sound + "\\\">"));
    QVERIFY(page.contains("<img src=\\\"" + picture + "\\\">"));
    // Would catch a place where the address was left as it was, since the picture is named more
    // than once.
    QVERIFY(!page.contains("images/"));
    // The quiz in memory keeps its own addresses.
    QVERIFY(document->QuestionText(1).contains(u"images/地図 1.png"_s));

    const auto missing = quizWithMedia(u"images/q1.png"_s);
    const QString other = m_dir->filePath(u"another.html"_s);
    const FileWriteResult refused =
        SiteWriter(*missing, prompter, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR)).WriteOfflinePage(other);
    QVERIFY(!refused.ok());
    QVERIFY2(refused.error.contains(u"images/q1.png"_s), qPrintable(refused.error));
    // A refused page leaves no file behind, not even an empty one.
    QVERIFY(!QFileInfo::exists(other));
}

void TestSiteWriter::initTestCase()
{
    m_cp = CodePage::cp932();
    m_document.QuestionCount = 1;
    m_document.QuizSettings = QuizSettings::defaults();
    // These texts have to stay those of data-js/one-question/data.js, which the written data.js is
    // compared with byte for byte.
    m_document.QuestionText(1) = u"1+1は？"_s;
    m_document.Choice(1, 0) = u"2"_s;
    m_document.Choice(1, 1) = u"3"_s;
    // Choices 2 and 3 stay empty on purpose. In the files the gap closes: the three answers come
    // out as "2","3","4".
    m_document.Choice(1, 4) = u"4"_s;
}

void TestSiteWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/ｸｲｽﾞ サイト-XXXXXX"_s);
    QVERIFY(m_dir->isValid());
}

void TestSiteWriter::emptyFolderGetsEightFilesWithoutQuestion()
{
    ScriptedPrompter prompter;
    const SiteWriteReport report = writer(prompter).WriteSite(SiteSelection(), folder());

    QVERIFY(prompter.asked().isEmpty());
    QVERIFY(report.succeeded());
    // Both lists are sorted by the same rule, because the folder's listing need not order capitals
    // as siteFiles does.
    QStringList expected = siteFiles;
    expected.sort();
    QStringList present = QDir(m_dir->path()).entryList(QDir::Files);
    present.sort();
    QCOMPARE(present, expected);
    QCOMPARE(TestFiles::read(m_dir->filePath(u"data.js"_s)), Fixtures::read(u"data-js/one-question/data.js"_s));
    QCOMPARE(TestFiles::read(m_dir->filePath(u"Quiz.html"_s)), Fixtures::read(u"site/expected/Quiz.html"_s));
    const QString assets = QStringLiteral(MONDORA_SOURCE_DIR) + u"/assets/"_s;
    QCOMPARE(TestFiles::read(m_dir->filePath(u"ct1.gif"_s)), TestFiles::read(assets + u"ct1.gif"_s));
    QCOMPARE(TestFiles::read(m_dir->filePath(u"ct2.gif"_s)), TestFiles::read(assets + u"ct2.gif"_s));
    // Guards the two comparisons above: if the images were alike, a mix-up between them would go
    // unnoticed.
    QVERIFY(TestFiles::read(m_dir->filePath(u"ct1.gif"_s)) != TestFiles::read(m_dir->filePath(u"ct2.gif"_s)));

    // The report keeps the order of writing, which a listing of the folder cannot show.
    QStringList order;
    for (const FileWriteResult& file : report.files())
        order << QFileInfo(file.path).fileName();
    QCOMPARE(order, siteFiles);
}

void TestSiteWriter::secondRunAsksSevenQuestionsInOrder()
{
    ScriptedPrompter first;
    writer(first).WriteSite(SiteSelection(), folder());
    // One answer too few would count as unscripted, and one question too few would shorten the
    // list asked.
    ScriptedPrompter prompter(QList<Prompt::Answer>(7, Prompt::Answer::Yes));
    const SiteWriteReport report = writer(prompter).WriteSite(SiteSelection(), folder());

    QStringList asked;
    for (const Prompt& prompt : prompter.asked()) {
        QCOMPARE(prompt.title, u"上書き確認"_s);
        QCOMPARE(prompt.buttons, Prompt::Buttons::YesNo);
        asked << firstLine(prompt);
    }
    QCOMPARE(asked,
             (QStringList{existsLine(u"\"data.js\""_s), existsLine(u"\"end.html\""_s), existsLine(u"\"index.html\""_s),
                          existsLine(u"\"main.html\""_s), existsLine(u"\"score.html\""_s),
                          existsLine(u"\"Quiz.html\""_s), existsLine(u"\"ct1.gif\"又は\"ct2.gif\""_s)}));
    QVERIFY(report.succeeded());
    QCOMPARE(prompter.unscripted(), 0);
}

void TestSiteWriter::noToEverythingLeavesEveryFileUntouched()
{
    // Each file gets contents of its own, such as "old data.js", which no writer would produce, so
    // any write changes the snapshot.
    for (const QString& name : siteFiles)
        TestFiles::write(m_dir->filePath(name), "old " + name.toUtf8());
    ageFiles(m_dir->path());
    const auto before = snapshot(m_dir->path());

    ScriptedPrompter prompter(QList<Prompt::Answer>(7, Prompt::Answer::No));
    const SiteWriteReport report = writer(prompter).WriteSite(SiteSelection(), folder());

    QCOMPARE(prompter.asked().size(), 7);
    QCOMPARE(snapshot(m_dir->path()), before);
    // Declined files are reported as skipped and not as failed, so a run that wrote nothing still
    // succeeds.
    QVERIFY(report.succeeded());
    for (const FileWriteResult& file : report.files())
        QCOMPARE(file.status, FileWriteResult::Skipped);
    // The closing message follows even when nothing was written.
    QCOMPARE(SiteWriteReport::closingPrompt().text,
             u"保存が終了しました。\r\n\r\n"
             u"保存したﾌｧｲﾙを確認して、その中にある「index.html」に貴方のページからリンクを貼れば全て完成です"_s);
    QCOMPARE(SiteWriteReport::closingPrompt().title, u"Mondora Dided"_s);
    QCOMPARE(SiteWriteReport::closingPrompt().icon, Prompt::Icon::None);
    QCOMPARE(SiteWriteReport::closingPrompt().buttons, Prompt::Buttons::Ok);
}

void TestSiteWriter::oneImagePresentAsksOnceForBoth()
{
    // Only the second image is there, yet the question names both, and the answer holds for both:
    // after No, the absent ct1.gif is not written either.
    TestFiles::write(m_dir->filePath(u"ct2.gif"_s), "old ct2");
    ageFiles(m_dir->path());
    const auto before = snapshot(m_dir->path());

    ScriptedPrompter prompter({Prompt::Answer::No});
    const QList<FileWriteResult> results = writer(prompter).CopyTimerImages(folder());

    QCOMPARE(prompter.asked().size(), 1);
    QCOMPARE(firstLine(prompter.asked().first()), existsLine(u"\"ct1.gif\"又は\"ct2.gif\""_s));
    QCOMPARE(snapshot(m_dir->path()), before);
    QVERIFY(!QFile::exists(m_dir->filePath(u"ct1.gif"_s)));
    // Both images have a result although there was one question.
    QCOMPARE(results.size(), 2);
}

void TestSiteWriter::onlyTheTickedFileIsWritten()
{
    SiteSelection selection = SiteSelection::none();
    selection.index_html = true;
    ScriptedPrompter prompter;
    const SiteWriteReport report = writer(prompter).WriteSite(selection, folder());

    // The whole listing is compared, so a file written without its tick fails the test as surely
    // as a missing one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"index.html"_s});
    QCOMPARE(report.files().size(), 1);
    QVERIFY(report.succeeded());
}

void TestSiteWriter::nothingTickedWritesNothing()
{
    ScriptedPrompter prompter;
    const SiteWriteReport report = writer(prompter).WriteSite(SiteSelection::none(), folder());
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(report.files().isEmpty());
    // Success means that nothing failed, so an empty report counts as one.
    QVERIFY(report.succeeded());
}

void TestSiteWriter::pagesAreTheSameForEveryQuiz()
{
    QuizDocument other;
    // This quiz differs in the number of questions, in the settings and in the texts. All of that
    // may show in data.js alone.
    other.QuestionCount = 2;
    other.QuizSettings = QuizSettings::defaults();
    other.QuizSettings.EndQ_N = u"2"_s;
    other.QuizSettings.timeC = u"0"_s;
    other.QuestionText(1) = u"別のｸｲｽﾞ"_s;
    other.Choice(1, 0) = u"はい"_s;
    other.QuestionText(2) = u"二問目"_s;
    other.Choice(2, 0) = u"いいえ"_s;

    QTemporaryDir second;
    ScriptedPrompter prompter;
    writer(prompter).WriteSite(SiteSelection(), folder());
    SiteWriter(other, prompter, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR)).WriteSite(SiteSelection(), second.path());

    for (const QString& name : {u"index.html"_s, u"main.html"_s, u"score.html"_s, u"Quiz.html"_s, u"end.html"_s}) {
        const QByteArray page = TestFiles::read(m_dir->filePath(name));
        QCOMPARE(TestFiles::read(second.filePath(name)), page);
        // Agreeing with each other is not enough, since both pages could be wrong in the same way;
        // so the fixture is compared too.
        QCOMPARE(page, Fixtures::read(u"site/expected/"_s + name));
    }
    QVERIFY(TestFiles::read(m_dir->filePath(u"data.js"_s)) != TestFiles::read(second.filePath(u"data.js"_s)));
}

void TestSiteWriter::failureMidwayDoesNotStopTheRest()
{
    // A folder in main.html's place cannot be replaced by a file.
    QVERIFY(QDir(m_dir->path()).mkdir(u"main.html"_s));
    ScriptedPrompter prompter;
    const SiteWriteReport report = writer(prompter).WriteSite(SiteSelection(), folder());

    QVERIFY(!report.succeeded());
    QCOMPARE(report.failures().size(), 1);
    const QString mainPath = m_dir->filePath(u"main.html"_s);
    // Messages show paths in the system's own form, with backslashes under Windows, so the
    // expected path is converted first.
    QCOMPARE(report.failures().first().path, QDir::toNativeSeparators(mainPath));
    for (const QString& name : {u"score.html"_s, u"Quiz.html"_s, u"ct1.gif"_s, u"ct2.gif"_s})
        QVERIFY2(QFileInfo(m_dir->filePath(name)).isFile(), qPrintable(name));

    const Prompt message = report.failurePrompt();
    QCOMPARE(message.title, u"Mondora Dided"_s);
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(mainPath)), qPrintable(message.text));
    // The message about failures takes the place of the closing one; the user must not read that
    // saving is finished.
    QVERIFY(!message.text.contains(u"保存が終了しました"_s));
}

void TestSiteWriter::missingTimerImageIsReported()
{
    QTemporaryDir program;
    QVERIFY(QFile::copy(QStringLiteral(MONDORA_SOURCE_DIR) + u"/assets/ct2.gif"_s, program.filePath(u"ct2.gif"_s)));
    ScriptedPrompter prompter;
    const QList<FileWriteResult> results = writer(prompter, program.path()).CopyTimerImages(folder());

    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0].status, FileWriteResult::Failed);
    QVERIFY2(results[0].error.contains(QDir::toNativeSeparators(program.filePath(u"ct1.gif"_s))),
             qPrintable(results[0].error));
    // The message also says where the image was looked for, and the line above checks that the
    // program folder is among those places.
    QVERIFY2(results[0].error.contains(u"が見つかりません。次の場所を探しました"_s), qPrintable(results[0].error));
    // The results are in the order ct1.gif, ct2.gif. Failing on the first does not keep the second
    // from being copied.
    QCOMPARE(results[1].status, FileWriteResult::Written);
    QVERIFY(!QFile::exists(m_dir->filePath(u"ct1.gif"_s)));
    QVERIFY(QFile::exists(m_dir->filePath(u"ct2.gif"_s)));
}

void TestSiteWriter::unwritableFolderFailsEveryFile()
{
    ScriptedPrompter prompter;
    SiteWriteReport report;
    {
        UnwritableFolder locked(m_dir->path());
        if (!locked.isEffective())
            QSKIP("this file system cannot make a folder unwritable");
        report = writer(prompter).WriteSite(SiteSelection(), folder());
    }
    // Each file is tried and reported on its own, so there are eight failures and not one for the
    // folder.
    QCOMPARE(report.failures().size(), 8);
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
}

void TestSiteWriter::utf8SiteIsTheListingInUtf8_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("listing");
    QTest::newRow("data.js") << u"data.js"_s << u"data-js/one-question/data.js"_s;
    for (const QString& page : {u"index.html"_s, u"main.html"_s, u"score.html"_s, u"Quiz.html"_s, u"end.html"_s})
        QTest::newRow(qPrintable(page)) << page << u"site/expected/"_s + page;
}

// Every file the same text as its Shift_JIS listing, in UTF-8 with a byte
// order mark; the images as they are.
void TestSiteWriter::utf8SiteIsTheListingInUtf8()
{
    QFETCH(QString, file);
    QFETCH(QString, listing);
    // The shared quiz is switched for this one write and switched back before the first check. A
    // failed check returns from the test at once and would otherwise leave the later tests writing
    // UTF-8.
    m_document.Encoding = SiteEncoding::Utf8;
    ScriptedPrompter prompter;
    const SiteWriteReport report = writer(prompter).WriteSite(SiteSelection(), folder());
    m_document.Encoding = SiteEncoding::ShiftJis;
    QVERIFY(report.succeeded());
    QCOMPARE(TestFiles::read(m_dir->filePath(file)), Utf8Listing::of(Fixtures::read(listing)));
    const QString assets = QStringLiteral(MONDORA_SOURCE_DIR) + u"/assets/"_s;
    // A change of encoding must not touch binary files.
    QCOMPARE(TestFiles::read(m_dir->filePath(u"ct1.gif"_s)), TestFiles::read(assets + u"ct1.gif"_s));
}

// The list is the one place the site's files are named: the writer writes
// what it names, in its order, and its boxes stand one to a row.
void TestSiteWriter::boxesAndFilesComeFromOneList()
{
    QStringList written;
    // Nothing is written here. The folder is passed because the package takes its name from the
    // last part of it: /quizzes/歴史/ gives 歴史.zip.
    for (const SiteFile& file : SiteFiles::all())
        written << SiteFiles::namesOf(file, u"/quizzes/歴史/"_s);
    QStringList everything = siteFiles;
    // The full list is the default one plus the two files that start unticked: offline.html
    // straight after Quiz.html and the package at the very end.
    everything.insert(everything.indexOf(u"Quiz.html"_s) + 1, u"offline.html"_s);
    everything << u"歴史.zip"_s;
    QCOMPARE(written, everything);
    QCOMPARE(SiteFiles::names(SiteSelection(), folder()), siteFiles);
    SiteSelection onlyIndex = SiteSelection::none();
    onlyIndex.index_html = true;
    QCOMPARE(SiteFiles::names(onlyIndex, folder()), QStringList{u"index.html"_s});
    QList<int> rows;
    for (const SiteFile& file : SiteFiles::all())
        rows << file.screenRow;
    // The list is in writing order, which need not be the order on screen. Once sorted, the rows
    // must read 0, 1, 2 and so on: with 0, 1, 1, 3 the doubled row fails at index 2.
    std::sort(rows.begin(), rows.end());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rows[i], i);
}

// Unticked by default; ticked, its question comes right after Quiz.html's.
void TestSiteWriter::oneFileQuizIsAskedForInItsPlace()
{
    QVERIFY(!SiteSelection().offline_html);
    SiteSelection all;
    all.offline_html = true;
    ScriptedPrompter first;
    QVERIFY(writer(first).WriteSite(all, folder()).succeeded());
    QVERIFY(first.asked().isEmpty());
    // Nine files but eight questions, again because the timer images share one.
    ScriptedPrompter prompter(QList<Prompt::Answer>(8, Prompt::Answer::No));
    writer(prompter).WriteSite(all, folder());
    QStringList asked;
    for (const Prompt& prompt : prompter.asked())
        asked << firstLine(prompt);
    QCOMPARE(asked, (QStringList{existsLine(u"\"data.js\""_s), existsLine(u"\"end.html\""_s),
                                 existsLine(u"\"index.html\""_s), existsLine(u"\"main.html\""_s),
                                 existsLine(u"\"score.html\""_s), existsLine(u"\"Quiz.html\""_s),
                                 existsLine(u"\"offline.html\""_s), existsLine(u"\"ct1.gif\"又は\"ct2.gif\""_s)}));
}

void TestSiteWriter::oneFileQuizHoldsTheQuizAndItsImages()
{
    ScriptedPrompter prompter;
    const QString path = m_dir->filePath(u"offline.html"_s);
    QCOMPARE(writer(prompter).WriteOfflinePage(path).status, FileWriteResult::Written);
    const QByteArray page = TestFiles::read(path);
    QVERIFY(page.startsWith("\xEF\xBB\xBF<!DOCTYPE html>\r\n"));
    // The first three bytes are the byte order mark, which is not part of the text.
    const QString text = QString::fromUtf8(page.sliced(3));
    QVERIFY(text.contains(u"\r\nvar Qz=new Array(\"1+1は？\");//----問題データ\r\n"_s));
    // Ans counts from 0, so Ans[0] belongs to question 1.
    QVERIFY(text.contains(u"\r\nAns[0]=new Array(\"2\",\"3\",\"4\");\r\n"_s));
    const QString assets = QStringLiteral(MONDORA_SOURCE_DIR) + u"/assets/"_s;
    for (const QString& image : {u"ct1.gif"_s, u"ct2.gif"_s}) {
        // The page holds a table from an image's name to its contents, and the entry sought is
        // built from the same asset file.
        const QString uri = u"\""_s + image + u"\":\"data:image/gif;base64,"_s +
                            QString::fromLatin1(TestFiles::read(assets + image).toBase64()) + u'"';
        QVERIFY2(text.contains(uri), qPrintable(image));
    }
    // Nothing in the page may point to another file: no plain src attribute and no frame.
    QVERIFY(!text.contains(u"src=\""_s, Qt::CaseInsensitive));
    QVERIFY(!text.contains(u"<FRAME"_s, Qt::CaseInsensitive));
    // The images live inside the page alone; none may appear beside it.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"ct1.gif"_s)));
}

// No larger than twice its data.js and the images.
void TestSiteWriter::oneFileQuizOfAThousandQuestionsStaysSmall()
{
    QuizDocument big;
    SampleQuiz::fillLong(1000, big);
    ScriptedPrompter prompter;
    const SiteWriter bigWriter(big, prompter, *m_cp, QStringLiteral(MONDORA_PROGRAM_DIR));
    // The ordinary site is written first, as its data.js and images are the measure for the page.
    const SiteWriteReport report = bigWriter.WriteSite(SiteSelection(), folder());
    QVERIFY(report.succeeded());
    const QString path = m_dir->filePath(u"offline.html"_s);
    QCOMPARE(bigWriter.WriteOfflinePage(path).status, FileWriteResult::Written);
    const qint64 dataJs = QFileInfo(m_dir->filePath(u"data.js"_s)).size();
    const qint64 images =
        QFileInfo(m_dir->filePath(u"ct1.gif"_s)).size() + QFileInfo(m_dir->filePath(u"ct2.gif"_s)).size();
    // With a data.js of 500000 bytes and images of 2000, the page may reach 1002000. The factor
    // leaves room for the scripts and for kanji, which take three bytes in UTF-8 and two in
    // Shift_JIS.
    QVERIFY2(QFileInfo(path).size() <= 2 * dataJs + images,
             qPrintable(u"%1 bytes for %2 of data.js"_s.arg(QFileInfo(path).size()).arg(dataJs)));
}

QTEST_GUILESS_MAIN(TestSiteWriter)
#include "tst_SiteWriter.moc"

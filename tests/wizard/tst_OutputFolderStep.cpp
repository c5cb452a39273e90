/*
 * Drives the wizard's output folder step without a user and checks the folder it settles on, the
 * prompts it raises and the files it leaves on disk. A test builds a Wizard_3 on the shared
 * editor's context, points its folder list at a temporary folder and calls finish() or
 * makeFolder() directly. It then reads the scripted prompter, the step's result and the folder.
 * init() renews the editor, the folder and the global WizardCancelled before a test starts, so
 * tests may run in any order. Answers and dialog handlers have to be queued before the call that
 * uses them.
 */
#include "Fixtures.h"
#include "FolderList.h"
#include "ModalDriver.h"
#include "SampleQuiz.h"
#include "SiteFiles.h"
#include "TestEditor.h"
#include "TestFiles.h"
#include "UnwritableFolder.h"
#include "Utf8Listing.h"
#include "WizardCancelled.h"
#include "Wizard_3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The message finish() ends with on success. Most users of it compare the whole text, while the
// one-file test takes only the part before the first \r\n, so both the wording and the line breaks
// count.
const QString closing =
    u"保存が終了しました。\r\n\r\n保存したﾌｧｲﾙを確認して、その中にある「index.html」に貴方のページからリンクを貼れば全て完成です"_s;

} // namespace

// Qt Test runs the private slots as tests, except for the names it reserves: init() and cleanup()
// go around a test, and a slot ending in _data supplies the rows for the slot of the same name
// without that ending. Renaming one of such a pair means renaming the other.
class TestOutputFolderStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensAsDesigned();
    void startsAtTheCurrentFolder();
    void startsWhereTheLastSiteWent();
    void keepsOneTrailingSeparator();
    void makesAndEntersANewFolder();
    void refusesFolderNames_data();
    void refusesFolderNames();
    void cancelledNameMakesNothing();
    void reportsAFolderThatCannotBeMade();
    void writesTheSiteAndCloses();
    void playerBoxesReachTheOneFilePage_data();
    void playerBoxesReachTheOneFilePage();
    void writesTheWorksheetWhenTicked();
    void nothingTickedStillCloses();
    void encodingChoiceWritesWhatItSays_data();
    void encodingChoiceWritesWhatItSays();
    void eachBoxWritesItsFiles();
    void oneFileQuizIsAskedAboutAfterQuizHtml();
    void unwritableFolderKeepsTheStepOpen();

private:
    // Owns the settings, document and prompter that the steps reach through context(), so a step
    // must be gone before init() replaces it. The steps here are locals, or deleted by hand, for
    // that reason.
    std::unique_ptr<TestEditor> m_editor;
    // QTemporaryDir deletes its folder when destroyed, so the files of one test last until init()
    // puts a new folder here.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs after a failed test too. QTRY_VERIFY keeps the event loop turning while it waits, which
// gives a window that is still closing time to go before the next test begins.
void TestOutputFolderStep::cleanup()
{
    QTRY_VERIFY(noWindowOpen());
}

// Called before a test function and again for each of its data rows, so no row sees the files or
// prompts of the row before.
void TestOutputFolderStep::init()
{
    m_editor = std::make_unique<TestEditor>();
    m_editor->programFolder = QStringLiteral(MONDORA_PROGRAM_DIR);
    SampleQuiz::fill(u"one-question"_s, m_editor->document);
    // Qt replaces the XXXXXX with random characters. The Japanese prefix puts non-ASCII characters
    // into the paths that the tests write to and compare.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/保存先-XXXXXX"_s);
    QVERIFY(m_dir->isValid());
    // Starts at true so that a later false can only come from the step under test. A value left by
    // an earlier finish() would otherwise make the checks pass by themselves.
    WizardCancelled = true;
}

void TestOutputFolderStep::opensAsDesigned()
{
    Wizard_3 step(m_editor->context());
    QCOMPARE(step.windowTitle(), u"ｸｲｽﾞ制作ｳｲｻﾞｰﾄﾞ(3)\u3000-保存先ﾌｫﾙﾀﾞの指定-"_s);
    QCOMPARE(text(&step, u"Label1"_s), u"ｸｲｽﾞのﾌｧｲﾙを保存したいﾌｫﾙﾀﾞを指定して下さい。"_s);
    QCOMPARE(text(&step, u"Mk_folda"_s), u"新しいﾌｫﾙﾀﾞ"_s);
    QCOMPARE(step.findChild<QGroupBox*>(u"frame1"_s)->title(), u"ﾌｫﾙﾀﾞ"_s);
    QCOMPARE(step.findChild<QGroupBox*>(u"Frame2"_s)->title(), u"保存するﾌｧｲﾙ"_s);
    // Object names of the boxes that must be ticked when the step opens. Check1 stands for two
    // files, ct1.gif and ct2.gif, so these seven boxes mean eight files.
    const QStringList boxes = {u"data_js"_s,   u"index_html"_s, u"Quiz_html"_s, u"score_html"_s,
                               u"main_html"_s, u"end_html"_s,   u"Check1"_s};
    for (const QString& name : boxes)
        QVERIFY2(step.findChild<QCheckBox*>(name)->isChecked(), qPrintable(name));
    QCOMPARE(text(&step, u"Check1"_s), u"ct1.gif\nct2.gif"_s);
    QCOMPARE(text(&step, u"Label2"_s), u"-  ﾀｲﾏｰ画像"_s);
    QCOMPARE(text(&step, u"Command2"_s), u"ｷｬﾝｾﾙ"_s);
    QCOMPARE(text(&step, u"Command1"_s), u"終了"_s);
    auto* drives = step.findChild<QComboBox*>(u"Drive1"_s);
    // findText() gives -1 for a missing entry, and 0 is a valid position, hence the comparison
    // with >= 0. The entries are looked up in the platform's own notation, with backslashes on
    // Windows.
    QVERIFY(drives->findText(QDir::toNativeSeparators(QDir::rootPath())) >= 0);
    QVERIFY(drives->findText(QDir::toNativeSeparators(QDir::homePath())) >= 0);
}

void TestOutputFolderStep::startsAtTheCurrentFolder()
{
    // The current folder belongs to the whole process. It is changed only while the constructor
    // runs and put back before the first comparison, because a failing QCOMPARE leaves the
    // function at once and would pass the changed folder on to later tests.
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    Wizard_3 step(m_editor->context());
    QDir::setCurrent(before);
    QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(m_dir->path() + u'/'));
    QCOMPARE(text(&step, u"address"_s), QDir::toNativeSeparators(m_dir->path() + u'/'));
}

// The next step starts in the folder the last site was written into, in
// this run or an earlier one; one that is gone leaves the current folder.
void TestOutputFolderStep::startsWhereTheLastSiteWent()
{
    const QString written = m_dir->filePath(u"前回"_s);
    QVERIFY(QDir().mkpath(written));
    {
        // The block ends the life of this step before the next is built, so the next one can learn
        // the folder only from the settings.
        Wizard_3 step(m_editor->context());
        step.folders()->setPath(written);
        step.finish();
        QCOMPARE(step.result(), int(QDialog::Accepted));
    }
    // Writes pending values out before a second QSettings object opens the same file, as a later
    // run of the program would.
    m_editor->settings.sync();
    QSettings again(m_editor->settings.fileName(), QSettings::IniFormat);
    // The remembered path has native separators and one at the end: a folder set as ".../前回" is
    // stored as ".../前回/".
    QCOMPARE(again.value(u"outputFolder/last"_s).toString(), QDir::toNativeSeparators(written + u'/'));
    {
        Wizard_3 step(m_editor->context());
        QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(written + u'/'));
        // Cancelled, the step keeps nothing.
        step.folders()->setPath(m_dir->path());
        step.reject();
    }
    {
        // A third step still opens in the written folder, which shows that the rejected one did
        // not store the folder it had been moved to.
        Wizard_3 step(m_editor->context());
        QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(written + u'/'));
    }

    // The stored path now names nothing. The step built next has to notice this and fall back to
    // the current folder, which is set to the parent that still exists.
    QVERIFY(QDir(written).removeRecursively());
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    Wizard_3 step(m_editor->context());
    QDir::setCurrent(before);
    QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(m_dir->path() + u'/'));
}

// The output folder ends in exactly one separator, whether or not the path given to the list had
// one. The root is the special case: "/" must stay "/" and not become "//".
void TestOutputFolderStep::keepsOneTrailingSeparator()
{
    Wizard_3 step(m_editor->context());
    step.folders()->setPath(u"/"_s);
    // The top of the current drive, where drives have letters.
    QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(QFileInfo(u"/"_s).absoluteFilePath()));
    step.folders()->setPath(m_dir->path() + u"/"_s);
    QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(m_dir->path() + u'/'));
    // The drive list moves the folder list to the chosen root.
    auto* drives = step.findChild<QComboBox*>(u"Drive1"_s);
    // Changing the index makes the combo box emit its signal just as a choice by the user does, so
    // this covers the connection from the drive list to the folder list.
    drives->setCurrentIndex(drives->findText(QDir::toNativeSeparators(QDir::homePath())));
    QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(QDir::homePath() + u'/'));
}

void TestOutputFolderStep::makesAndEntersANewFolder()
{
    Wizard_3 step(m_editor->context());
    step.folders()->setPath(m_dir->path());
    ModalDriver driver;
    // The handler has to be registered before makeFolder(), which does not return until the name
    // dialog is closed. Clicking Command1 here accepts the suggested name, new_kmo.
    driver.expect(u"folda_Name"_s, [](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), u"ﾌｫﾙﾀﾞ名"_s);
        QCOMPARE(text(dialog, u"Text1"_s), u"new_kmo"_s);
        click(dialog, u"Command1"_s);
    });
    step.makeFolder();
    QVERIFY(QFileInfo(m_dir->filePath(u"new_kmo"_s)).isDir());
    QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(m_dir->filePath(u"new_kmo"_s) + u'/'));

    // Back in the parent, the same suggested name now meets the folder made above. The step must
    // report it and stay in the parent, not enter the existing folder.
    step.folders()->setPath(m_dir->path());
    driver.expect(u"folda_Name"_s, [](QWidget* dialog) { click(dialog, u"Command1"_s); });
    step.makeFolder();
    // Confirms that no expected dialog is outstanding. Without it, a makeFolder() that opened no
    // dialog could pass unnoticed, as the checks inside the handler would not have run.
    QVERIFY(driver.finished());
    QCOMPARE(m_editor->prompter.texts(), QStringList{u"指定されたﾌｫﾙﾀﾞは既に存在しています"_s});
    QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(m_dir->path() + u'/'));
}

void TestOutputFolderStep::refusesFolderNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    const QString forbidden = u"ﾌｫﾙﾀﾞ名に使用できない文字を使用しています\r\n\r\n\\/?<>*|:\""_s;
    // One row for each of the nine characters the message lists, placed between two letters, as in
    // "a?b", so that the character alone is the reason for the refusal. The row name goes through
    // "%s" so that it is not read as a format.
    for (const QString& c : {u"\\"_s, u"/"_s, u"?"_s, u"<"_s, u">"_s, u"*"_s, u"|"_s, u":"_s, u"\""_s})
        QTest::addRow("%s", qPrintable(c)) << (u"a"_s + c + u"b"_s) << forbidden;
    // An empty name added to the current folder gives that folder again, so the answer is the one
    // for an existing folder and not the one for forbidden characters.
    QTest::newRow("empty names the folder itself") << QString() << u"指定されたﾌｫﾙﾀﾞは既に存在しています"_s;
}

void TestOutputFolderStep::refusesFolderNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    Wizard_3 step(m_editor->context());
    step.folders()->setPath(m_dir->path());
    ModalDriver driver;
    // The name is captured by value, so the handler keeps a copy of its own. The checks inside run
    // while makeFolder() is still waiting for the dialog.
    driver.expect(u"folda_Name"_s, [name, this](QWidget* dialog) {
        setText(dialog, u"Text1"_s, name);
        click(dialog, u"Command1"_s);
        // A forbidden character leaves the dialog open, and makeFolder() would wait forever unless
        // Command2 closed it. A dialog that has already closed after the click needs no second
        // one.
        if (dialog->isVisible()) {
            // Refused: the name stays as typed until the author cancels.
            QCOMPARE(text(dialog, u"Text1"_s), name);
            QCOMPARE(m_editor->prompter.asked().size(), 1);
            click(dialog, u"Command2"_s);
        }
    });
    step.makeFolder();
    QVERIFY(driver.finished());
    QCOMPARE(m_editor->prompter.texts(), QStringList{message});
    QCOMPARE(m_editor->prompter.asked().first().title, u"Mondora Dided"_s);
    // NoDotAndDotDot is needed because "." and ".." count as folders, and the list would otherwise
    // never be empty.
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(m_dir->path() + u'/'));
}

void TestOutputFolderStep::cancelledNameMakesNothing()
{
    Wizard_3 step(m_editor->context());
    step.folders()->setPath(m_dir->path());
    ModalDriver driver;
    // Closes the window itself where other tests press a button. That must count as a cancel: no
    // prompt, and no folder with the suggested name.
    driver.expect(u"folda_Name"_s, [](QWidget* dialog) { dialog->close(); });
    step.makeFolder();
    QVERIFY(driver.finished());
    QVERIFY(m_editor->prompter.asked().isEmpty());
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void TestOutputFolderStep::reportsAFolderThatCannotBeMade()
{
    // A file already holds the name.
    QFile file(m_dir->filePath(u"new_kmo"_s));
    // Opening for writing and closing again leaves an empty file called new_kmo. It is not a
    // folder, so the step tries to create one and the file system refuses.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Wizard_3 step(m_editor->context());
    step.folders()->setPath(m_dir->path());
    ModalDriver driver;
    driver.expect(u"folda_Name"_s, [](QWidget* dialog) { click(dialog, u"Command1"_s); });
    step.makeFolder();
    QVERIFY(driver.finished());
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    const QString message = m_editor->prompter.asked().first().text;
    // Only the opening, with the full path, is compared exactly. The reason after it is the
    // system's own and differs between platforms, so the test looks just for the word "exists" in
    // it.
    QVERIFY2(message.startsWith(u"ﾌｫﾙﾀﾞ\""_s + QDir::toNativeSeparators(m_dir->filePath(u"new_kmo"_s)) +
                                u"\"を作成できませんでした。\r\n"_s),
             qPrintable(message));
    QVERIFY2(message.contains(u"exists"_s), qPrintable(message));
    QCOMPARE(step.outputFolder(), QDir::toNativeSeparators(m_dir->path() + u'/'));
}

void TestOutputFolderStep::writesTheSiteAndCloses()
{
    Wizard_3 step(m_editor->context());
    step.folders()->setPath(m_dir->path());
    step.finish();
    QVERIFY(!WizardCancelled);
    QCOMPARE(step.result(), int(QDialog::Accepted));
    QCOMPARE(m_editor->prompter.texts(), QStringList{closing});
    // Eight files come from the seven boxes ticked by default, as the timer box writes two. The
    // one-file quiz and the worksheet start unticked and add none.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 8);
}

void TestOutputFolderStep::encodingChoiceWritesWhatItSays_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("utf8");
    // An empty choice tells the test to leave the combo box alone, so this row checks what is
    // written when the author never touches it.
    QTest::newRow("Shift_JIS, the default") << QString() << false;
    QTest::newRow("UTF-8") << u"UTF-8 (GitHub Pagesなど)"_s << true;
}

void TestOutputFolderStep::encodingChoiceWritesWhatItSays()
{
    QFETCH(QString, choice);
    QFETCH(bool, utf8);
    Wizard_3 step(m_editor->context());
    auto* encoding = step.findChild<QComboBox*>(u"encoding"_s);
    QVERIFY(encoding);
    QCOMPARE(encoding->count(), 2);
    QCOMPARE(encoding->itemText(0), u"Shift_JIS"_s);
    QCOMPARE(encoding->itemText(1), u"UTF-8 (GitHub Pagesなど)"_s);
    QCOMPARE(encoding->currentText(), u"Shift_JIS"_s);
    QCOMPARE(text(&step, u"encoding_label"_s), u"文字コード"_s);
    if (!choice.isEmpty())
        encoding->setCurrentText(choice);
    step.folders()->setPath(m_dir->path());
    step.finish();
    QCOMPARE(m_editor->prompter.texts(), QStringList{closing});
    // init() filled the document from the sample of the same name, so the default output must
    // equal this fixture byte for byte. With UTF-8 chosen, the expected bytes are derived from the
    // same fixture through Utf8Listing::of().
    const QByteArray dataJs = Fixtures::read(u"data-js/one-question/data.js"_s);
    QCOMPARE(TestFiles::read(m_dir->filePath(u"data.js"_s)), utf8 ? Utf8Listing::of(dataJs) : dataJs);
    const QByteArray page = Fixtures::read(u"site/expected/main.html"_s);
    QCOMPARE(TestFiles::read(m_dir->filePath(u"main.html"_s)), utf8 ? Utf8Listing::of(page) : page);
}

// Every box of the list is on the screen, ticked as the list says, and
// writes the files the list names.
void TestOutputFolderStep::eachBoxWritesItsFiles()
{
    for (const SiteFile& file : SiteFiles::all()) {
        // A new folder and prompter for each round keep the files and questions of one box out of
        // the result of the next.
        QTemporaryDir dir;
        m_editor->prompter = ScriptedPrompter();
        Wizard_3 step(m_editor->context());
        // Ticks the box under test and clears all others, including those ticked by default, so
        // whatever lands in the folder was written by that box alone.
        for (QCheckBox* box : step.findChildren<QCheckBox*>())
            box->setChecked(box->objectName() == file.checkBox);
        auto* box = step.findChild<QCheckBox*>(file.checkBox);
        QVERIFY2(box, qPrintable(file.checkBox));
        QCOMPARE(box->text(), file.boxText);
        step.folders()->setPath(dir.path());
        step.finish();
        QStringList written = QDir(dir.path()).entryList(QDir::Files);
        QStringList expected = SiteFiles::namesOf(file, dir.path());
        // The folder listing and the site list need not come in the same order. Sorting both by
        // the same rule leaves only the names to compare.
        written.sort();
        expected.sort();
        QCOMPARE(written, expected);
    }
}

void TestOutputFolderStep::oneFileQuizIsAskedAboutAfterQuizHtml()
{
    // The first run only fills the folder, so that the second finds every file in place. Deleting
    // this step by hand ends it before the prompter is replaced.
    auto* first = new Wizard_3(m_editor->context());
    auto* offline = first->findChild<QCheckBox*>(u"offline_html"_s);
    QVERIFY(offline);
    QVERIFY(!offline->isChecked());
    QCOMPARE(offline->text(), u"offline.html - 1ﾌｧｲﾙ版 (ﾃﾞｨｽｸから開けます)"_s);
    offline->setChecked(true);
    first->folders()->setPath(m_dir->path());
    first->finish();
    delete first;
    QVERIFY(QFileInfo::exists(m_dir->filePath(u"offline.html"_s)));

    // Eight No answers for nine files, because ct1.gif and ct2.gif share one question. The ninth
    // prompt is the closing message, which asks nothing.
    m_editor->prompter = ScriptedPrompter(QList<Prompt::Answer>(8, Prompt::Answer::No));
    Wizard_3 step(m_editor->context());
    step.findChild<QCheckBox*>(u"offline_html"_s)->setChecked(true);
    step.folders()->setPath(m_dir->path());
    step.finish();
    QStringList asked;
    for (const Prompt& prompt : m_editor->prompter.asked())
        asked << prompt.text.section(u"\r\n"_s, 0, 0);
    // The order matters, since the questions are compared by position: offline.html comes after
    // Quiz.html and before the timer pictures.
    const QStringList files{
        u"\"data.js\""_s,    u"\"end.html\""_s,  u"\"index.html\""_s,   u"\"main.html\""_s,
        u"\"score.html\""_s, u"\"Quiz.html\""_s, u"\"offline.html\""_s, u"\"ct1.gif\"又は\"ct2.gif\""_s};
    QCOMPARE(asked.size(), files.size() + 1);
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(asked[i], u"指定されたﾌｫﾙﾀﾞには既に"_s + files[i] + u"ﾌｧｲﾙが存在します。"_s);
    // Declining every overwrite is not a failure, and the step still ends with its closing
    // message.
    QCOMPARE(asked.last(), closing.section(u"\r\n"_s, 0, 0));
}

void TestOutputFolderStep::playerBoxesReachTheOneFilePage_data()
{
    QTest::addColumn<bool>("review");
    QTest::addColumn<bool>("fixedTime");
    // Repeats the states the boxes have when the step opens. The other row reverses both, so an
    // option stuck at its default fails there.
    QTest::newRow("as they open") << true << false;
    QTest::newRow("no review, a fixed time") << false << true;
}

// The review and the fixed time apply to the one-file quiz and the package.
void TestOutputFolderStep::playerBoxesReachTheOneFilePage()
{
    QFETCH(bool, review);
    QFETCH(bool, fixedTime);
    Wizard_3 step(m_editor->context());
    auto* reviewBox = step.findChild<QCheckBox*>(u"review"_s);
    auto* fixedBox = step.findChild<QCheckBox*>(u"fixed_time"_s);
    QVERIFY(reviewBox && fixedBox);
    QCOMPARE(reviewBox->text(), u"解答の確認を付ける"_s);
    QCOMPARE(fixedBox->text(), u"制限時間を変えさせない"_s);
    QVERIFY(reviewBox->isChecked());
    QVERIFY(!fixedBox->isChecked());
    reviewBox->setChecked(review);
    fixedBox->setChecked(fixedTime);
    // Unticked by default, so without this there would be no offline.html to read the options
    // from.
    step.findChild<QCheckBox*>(u"offline_html"_s)->setChecked(true);
    step.folders()->setPath(m_dir->path());
    step.finish();
    const QByteArray page = TestFiles::read(m_dir->filePath(u"offline.html"_s));
    // The exact script text expected in the page. For the second row it is "var
    // offlineOptions={fixedTime:true,review:false};", so the order of the options and the lack of
    // spaces count too.
    const QByteArray options = "var offlineOptions={fixedTime:" + QByteArray(fixedTime ? "true" : "false") +
                               ",review:" + QByteArray(review ? "true" : "false") + "};";
    QVERIFY2(page.contains(options), options.constData());
}

// Ticked, the worksheet and its key go beside the site under the folder's
// name, asked about like every other file.
void TestOutputFolderStep::writesTheWorksheetWhenTicked()
{
    // A reference, so the changes reach the document the step works on. Questions are numbered
    // from 1 and choices from 0.
    QuizDocument& d = m_editor->document;
    d.QuizSettings = QuizSettings::defaults();
    d.QuestionCount = 1;
    d.QuestionText(1) = u"日本の首都は？"_s;
    d.Choice(1, 0) = u"東京"_s;
    d.Choice(1, 1) = u"大阪"_s;
    // The worksheet is named after its folder: a folder "保存先-ab12CD" gives "保存先-ab12CD.pdf".
    const QString name = QFileInfo(m_dir->path()).fileName() + u".pdf"_s;
    {
        Wizard_3 step(m_editor->context());
        auto* sheet = step.findChild<QCheckBox*>(u"sheet_pdf"_s);
        QVERIFY(sheet);
        QCOMPARE(sheet->text(), u"印刷用 (PDF)"_s);
        QVERIFY(!sheet->isChecked());
        sheet->setChecked(true);
        step.folders()->setPath(m_dir->path());
        step.finish();
    }
    const QByteArray pdf = TestFiles::read(m_dir->filePath(name));
    QVERIFY(pdf.startsWith("%PDF-"));

    // Enough No answers for every overwrite question: the eight site files raise seven, as the two
    // pictures share one, and the PDF adds its own.
    m_editor->prompter = ScriptedPrompter(QList<Prompt::Answer>(9, Prompt::Answer::No));
    Wizard_3 again(m_editor->context());
    again.findChild<QCheckBox*>(u"sheet_pdf"_s)->setChecked(true);
    again.folders()->setPath(m_dir->path());
    again.finish();
    QVERIFY(m_editor->prompter.texts().contains(
        u"指定されたﾌｫﾙﾀﾞには既に\"%1\"ﾌｧｲﾙが存在します。\r\n上書きしますか？"_s.arg(name)));
    // After a No, the file must still hold the bytes of the first run.
    QCOMPARE(TestFiles::read(m_dir->filePath(name)), pdf);
}

void TestOutputFolderStep::nothingTickedStillCloses()
{
    Wizard_3 step(m_editor->context());
    step.folders()->setPath(m_dir->path());
    // Clears every box on the step, not just the site files. Writing nothing counts as a finished
    // step, so the closing message appears and WizardCancelled turns false.
    for (QCheckBox* box : step.findChildren<QCheckBox*>())
        box->setChecked(false);
    step.finish();
    QCOMPARE(m_editor->prompter.texts(), QStringList{closing});
    QVERIFY(!WizardCancelled);
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
}

void TestOutputFolderStep::unwritableFolderKeepsTheStepOpen()
{
    Wizard_3 step(m_editor->context());
    step.folders()->setPath(m_dir->path());
    {
        UnwritableFolder locked(m_dir->path());
        // A user with full rights, such as root, may write despite the permissions. The test would
        // then prove nothing, so it is skipped; QSKIP also leaves the function.
        if (!locked.isEffective())
            QSKIP("this file system cannot make a folder unwritable");
        step.finish();
    }
    QVERIFY(WizardCancelled);
    // Rejected is also the result of a dialog that was never closed, so this shows that finish()
    // did not accept the step. WizardCancelled likewise keeps the value from init().
    QCOMPARE(step.result(), int(QDialog::Rejected));
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    const QString message = m_editor->prompter.asked().first().text;
    QVERIFY(!message.contains(u"保存が終了しました"_s));
    // A single prompt gathers the failures. Finding both an HTML page and a timer picture in it
    // shows that the step went on to the other files after one could not be written.
    QVERIFY2(message.contains(m_dir->filePath(u"index.html"_s)), qPrintable(message));
    QVERIFY2(message.contains(m_dir->filePath(u"ct2.gif"_s)), qPrintable(message));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestOutputFolderStep)
#include "tst_OutputFolderStep.moc"

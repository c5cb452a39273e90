/*
 * Drives the editor's main window through its buttons and checks what reaches the document, the
 * disk, the dialogs and the browser. Each test builds a Form1 on the context of a fresh
 * TestEditor, scripts the answers to file dialogs and prompts, and tells a ModalDriver what to do
 * in each modal window it expects, in order. All this has to stand before the click, because the
 * click returns only when the wizard's flow has ended. After it the test compares the recorded
 * requests and prompts, and the saved bytes with the fixtures.
 */
#include "Fixtures.h"
#include "Form1.h"
#include "ModalDriver.h"
#include "SystemReasons.h"
#include "TestEditor.h"
#include "TestFiles.h"
#include "Utf8Listing.h"
#include "WizardCancelled.h"

#include "FolderList.h"
#include "HelpWindow.h"
#include "PlatformCodePage.h"
#include "Wizard_3.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Goes forward from Wizard_1 or Wizard_2, whose buttons share this name. In the edit flow the one
// on Wizard_2 leads to the save dialog instead of a third step.
void next(QWidget* step)
{
    click(step, u"next_b"_s);
}

// A quiz of one question, as the dialogs default it, through the first two
// steps to the output folder step, where finish acts.
void oneQuestionThrough(ModalDriver& driver, ModalDriver::Action finish)
{
    // Wizard_1 is expected twice, because coming back from the question dialog counts as a new
    // appearance of the list step.
    driver.expect(u"Wizard_1"_s, [](QWidget* step) { click(step, u"add_Q"_s); })
        .expect(u"m_dai"_s, [](QWidget* dialog) { click(dialog, u"ok"_s); })
        .expect(u"Wizard_1"_s, next)
        .expect(u"Wizard_2"_s, next)
        .expect(u"Wizard_3"_s, std::move(finish));
}

} // namespace

// Qt Test runs the slots in the order declared here, with init before and cleanup after each test
// and each data row. A slot ending in _data supplies the rows for the slot of the same name.
class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensAsDesigned();
    void cancellingTheFirstStepEndsTheFlow();
    void cancellingTheOpenDialogEndsQuietly();
    void newQuizFlowWritesTheSite();
    void editFlowSavesTheFileAgain();
    void editFlowKeepsTheFilesEncoding_data();
    void editFlowKeepsTheFilesEncoding();
    void savingOverTheOpenedFileAsks_data();
    void savingOverTheOpenedFileAsks();
    void cancellingTheSaveDialogWritesNothing();
    void cancellingTheSettingsStepOffersNoSave();
    void aFailedSaveIsReported();
    void helpWithoutABookSaysSo();
    void helpOpensTheBook();
    void versionBoxShowsTheSameEachTime();
    void previewServesTheChosenFolder();
    void previewRefusesAFolderWithoutASite();
    void previewWithoutABrowserShowsTheAddress();
    void aCancelledLastStepLeavesThePreviewFolder();
    void editFlowKeepsAnEscapedQuoteBeforeASemicolon();
    void saysWhenTheConverterIsMissing();

private:
    // The context refers to the members of this object, so it must outlive every window built on
    // it. The windows are locals of the tests and are gone before init replaces the editor.
    std::unique_ptr<TestEditor> m_editor;
};

void TestForm1::cleanup()
{
    // Polled, since a closing window may need the event loop to go away. A window left open fails
    // the test that left it instead of disturbing the next one.
    QTRY_VERIFY(noWindowOpen());
}

void TestForm1::init()
{
    // Answers, recorded prompts, settings and document all start afresh, so no test depends on
    // what an earlier one left there.
    m_editor = std::make_unique<TestEditor>();
}

// Checks the window against its design, whose sizes are in twips, 1440 to the inch. At 96 dots per
// inch the 4215 by 4185 twips come to 281 by 279 pixels.
void TestForm1::opensAsDesigned()
{
    Form1 window(m_editor->context());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.objectName(), u"Form1"_s);
    QCOMPARE(window.windowTitle(), u"Mondora Dided"_s);
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    auto* frame = window.findChild<QGroupBox*>(u"Frame1"_s);
    QVERIFY(frame);
    QCOMPARE(frame->title(), u"メニュー"_s);
    // The captions mix half-width kana with full-width text, and the comparison tells the two
    // forms apart, so a changed caption has to be copied here exactly.
    QCOMPARE(text(frame, u"Q_make"_s), u"ｸｲｽﾞ作成ｳｲｻﾞｰﾄﾞ"_s);
    QCOMPARE(text(frame, u"edit"_s), u"設定ﾌｧｲﾙ(data.js)の設定変更"_s);
    QCOMPARE(text(frame, u"Help_vew"_s), u"ﾍﾙﾌﾟを開く"_s);
    QCOMPARE(text(&window, u"version"_s), u"ﾊﾞｰｼﾞｮﾝ情報"_s);
    QCOMPARE(text(&window, u"ende"_s), u"終了(Ende)"_s);
    QCOMPARE(text(frame, u"preview"_s), u"ｸｲｽﾞのﾌﾟﾚﾋﾞｭｰ"_s);
    // The menu is one button (495 twips and its gap) taller for the preview.
    QCOMPARE(window.size(), QSize(4215, 3570 + 615) * window.logicalDpiX() / 1440);
    click(&window, u"ende"_s);
    // The button closes the window without ending the test program, which goes on to the next
    // slot.
    QTRY_VERIFY(!window.isVisible());
}

void TestForm1::cancellingTheFirstStepEndsTheFlow()
{
    Form1 window(m_editor->context());
    // A path left over from an earlier edit: starting a new quiz has to clear it, even when the
    // flow is cancelled at once.
    m_editor->document.EditPath = u"/somewhere/data.js"_s;
    ModalDriver driver;
    // Command1 cancels in Wizard_1 and Wizard_2, but in Wizard_3 it is the button that finishes,
    // and Command2 cancels there.
    driver.expect(u"Wizard_1"_s, [](QWidget* step) { click(step, u"Command1"_s); });
    click(&window, u"Q_make"_s);
    QVERIFY2(driver.finished(), qPrintable(driver.failures().join(u'\n')));
    // This flag lives outside the TestEditor, so init does not reset it along with the rest.
    QVERIFY(WizardCancelled);
    QVERIFY(m_editor->document.EditPath.isEmpty());
    QCOMPARE(m_editor->document.QuestionCount, qint16(0));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestForm1::cancellingTheOpenDialogEndsQuietly()
{
    Form1 window(m_editor->context());
    // No answer is scripted, so the chooser returns nothing, as Cancel does. No ModalDriver is
    // needed, because the flow must stop before its first step.
    click(&window, u"edit"_s);
    QCOMPARE(m_editor->files.asked().size(), 1);
    const ScriptedFileChooser::Asked& asked = m_editor->files.asked().first();
    QCOMPARE(asked.kind, ScriptedFileChooser::Kind::Open);
    QCOMPARE(asked.request.filter, u"設定ﾌｧｲﾙ(data.js) (data.js)"_s);
    QVERIFY(m_editor->prompter.asked().isEmpty());
    QVERIFY(m_editor->document.EditPath.isEmpty());
}

// Adds three questions, changes the second, deletes the first and writes the site. The pages and
// data.js must then match the fixtures byte for byte, so a change to these inputs needs a change
// to the new-quiz-flow fixture too.
void TestForm1::newQuizFlowWritesTheSite()
{
    m_editor->programFolder = QStringLiteral(MONDORA_PROGRAM_DIR);
    // The one scripted Yes goes to the first prompt, which asks about the deletion. The message
    // after saving finds the script empty and gets the prompter's fallback.
    m_editor->prompter = ScriptedPrompter({Prompt::Answer::Yes});
    // The folder's name takes the written paths through characters outside ASCII.
    QTemporaryDir dir(QDir::tempPath() + u"/新しいｸｲｽﾞ-XXXXXX"_s);
    Form1 window(m_editor->context());

    ModalDriver driver;
    driver.expect(u"Wizard_1"_s, [](QWidget* step) { click(step, u"add_Q"_s); })
        .expect(u"m_dai"_s, [](QWidget* dialog) { click(dialog, u"ok"_s); })
        .expect(u"Wizard_1"_s, [](QWidget* step) { click(step, u"add_Q"_s); })
        .expect(u"m_dai"_s,
                [](QWidget* dialog) {
                    setText(dialog, u"quiz"_s, u"彼は\"はい\""_s);
                    // Choices 0, 2 and 6 are filled and those between left empty: the gaps must
                    // survive into the document, which is checked below with Choice(1, 2) and
                    // Choice(1, 6).
                    setText(dialog, u"select_u(0)"_s, u"x"_s);
                    setText(dialog, u"select_u(2)"_s, u"三"_s);
                    setText(dialog, u"select_u(6)"_s, u"七"_s);
                    click(dialog, u"ok"_s);
                })
        .expect(u"Wizard_1"_s, [](QWidget* step) { click(step, u"add_Q"_s); })
        .expect(u"m_dai"_s,
                [](QWidget* dialog) {
                    setText(dialog, u"quiz"_s, u"1+1は？"_s);
                    setText(dialog, u"select_u(0)"_s, u"2"_s);
                    setText(dialog, u"select_u(1)"_s, u"3"_s);
                    setText(dialog, u"select_u(4)"_s, u"4"_s);
                    click(dialog, u"ok"_s);
                })
        .expect(u"Wizard_1"_s,
                [](QWidget* step) {
                    auto* list = step->findChild<QTreeWidget*>(u"Q_List"_s);
                    // The list counts from 0, so item 1 is the second question, the one with the
                    // quotation marks.
                    list->setCurrentItem(list->topLevelItem(1));
                    click(step, u"hen_Q"_s);
                })
        .expect(u"m_dai_hen"_s,
                [](QWidget* dialog) {
                    // The quotation marks are typed plainly here; the document is expected to hold
                    // them with backslashes.
                    setText(dialog, u"quiz"_s, u"彼は\"はい\"と言った"_s);
                    click(dialog, u"ok"_s);
                })
        .expect(u"Wizard_1"_s,
                [](QWidget* step) {
                    auto* list = step->findChild<QTreeWidget*>(u"Q_List"_s);
                    // Each item carries a key beside its text, K3 for the third question. A
                    // comparison that fails in here leaves the action before its clicks, so the
                    // flow does not go forward by itself.
                    QCOMPARE(list->topLevelItem(2)->data(0, Qt::UserRole).toString(), u"K3"_s);
                    list->setCurrentItem(list->topLevelItem(0));
                    click(step, u"del"_s);
                    // The deletion is confirmed through the scripted prompter, which opens no
                    // window, so the same step is still there and can go forward within this
                    // action.
                    next(step);
                })
        .expect(u"Wizard_2"_s, next)
        .expect(u"Wizard_3"_s, [&dir](QWidget* step) {
            // The folder is set on the list widget directly, in place of clicking through the
            // tree; Command1 then writes the site into it.
            qobject_cast<Wizard_3*>(step)->folders()->setPath(dir.path());
            click(step, u"Command1"_s);
        });
    click(&window, u"Q_make"_s);
    QVERIFY2(driver.finished(), qPrintable(driver.failures().join(u'\n')));

    const QuizDocument& d = m_editor->document;
    // Three questions added and one deleted leave two. The changed question was number 2 and has
    // moved up to number 1.
    QCOMPARE(d.QuestionCount, qint16(2));
    QCOMPARE(d.QuestionText(1), u"彼は\\\"はい\\\"と言った"_s);
    QCOMPARE(d.Choice(1, 2), u"三"_s);
    QCOMPARE(d.Choice(1, 6), u"七"_s);
    QCOMPARE(m_editor->prompter.texts().first(), u"問題：「問題」の削除が選択されました。\r\n\r\n削除しますか？"_s);
    QVERIFY(m_editor->prompter.texts().last().startsWith(u"保存が終了しました。"_s));
    QCOMPARE(TestFiles::read(dir.filePath(u"data.js"_s)), Fixtures::read(u"data-js/new-quiz-flow/data.js"_s));
    for (const QString& page : {u"index.html"_s, u"main.html"_s, u"score.html"_s, u"Quiz.html"_s, u"end.html"_s})
        QCOMPARE(TestFiles::read(dir.filePath(page)), Fixtures::read(u"site/expected/"_s + page));
    // The picture is checked only for being there with some content: size() is 0 for a missing
    // file.
    QVERIFY(QFileInfo(dir.filePath(u"ct1.gif"_s)).size() > 0);
}

void TestForm1::editFlowSavesTheFileAgain()
{
    QTemporaryDir dir(QDir::tempPath() + u"/編集-XXXXXX"_s);
    const QString opened = dir.filePath(u"data.js"_s);
    const QString saved = dir.filePath(u"別名/data.js"_s);
    // The second folder has to exist beforehand, because saving into a missing one fails, as
    // aFailedSaveIsReported expects.
    QVERIFY(QDir(dir.path()).mkdir(u"別名"_s));
    const QByteArray original = Fixtures::read(u"data-js/custom-settings/data.js"_s);
    TestFiles::write(opened, original);
    // The answers are used in the order the dialogs open: first the file to open, then the place
    // to save.
    m_editor->files.answer(opened);
    m_editor->files.answer(saved);
    Form1 window(m_editor->context());

    ModalDriver driver;
    driver
        .expect(u"Wizard_1"_s,
                [&opened](QWidget* step) {
                    QCOMPARE(step->windowTitle(), opened + u" - 問題データー"_s);
                    next(step);
                })
        .expect(u"Wizard_2"_s, [&opened](QWidget* step) {
            QCOMPARE(step->windowTitle(), opened + u" - 設定データー"_s);
            QCOMPARE(text(step, u"S_tei(0)"_s), u"20"_s);
            next(step);
        });
    click(&window, u"edit"_s);
    QVERIFY2(driver.finished(), qPrintable(driver.failures().join(u'\n')));

    QCOMPARE(m_editor->files.asked().size(), 2);
    QCOMPARE(m_editor->files.asked()[1].kind, ScriptedFileChooser::Kind::Save);
    QCOMPARE(m_editor->files.asked()[1].request.initialPath, opened);
    QCOMPARE(m_editor->files.asked()[0].request.caption, u"設定ﾌｧｲﾙ(data.js)を開く"_s);
    QCOMPARE(m_editor->files.asked()[1].request.caption, u"設定ﾌｧｲﾙ(data.js)を保存"_s);
    QCOMPARE(m_editor->files.asked()[0].request.filter, u"設定ﾌｧｲﾙ(data.js) (data.js)"_s);
    QCOMPARE(m_editor->files.asked()[1].request.filter,
             u"設定ﾌｧｲﾙ(data.js) (data.js);;設定ﾌｧｲﾙ(data.js) Shift_JIS で保存 (data.js);;"
             u"設定ﾌｧｲﾙ(data.js) UTF-8 で保存 (data.js)"_s);
    // Both steps were passed without a change, so opening and saving must give back the very same
    // bytes.
    QCOMPARE(TestFiles::read(saved), original);
    // The chosen file did not exist yet, so there was nothing to ask about overwriting.
    QVERIFY(m_editor->prompter.asked().isEmpty());

    // The next open dialog starts from the file last chosen.
    click(&window, u"edit"_s);
    // Both answers are used up, so this third dialog counts as cancelled, but its request is
    // recorded all the same.
    QCOMPARE(m_editor->files.asked().last().kind, ScriptedFileChooser::Kind::Open);
    QCOMPARE(m_editor->files.asked().last().request.initialPath, saved);
}

void TestForm1::editFlowKeepsTheFilesEncoding_data()
{
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("savedUtf8");
    const QString shiftJis = u"設定ﾌｧｲﾙ(data.js) Shift_JIS で保存 (data.js)"_s;
    const QString utf8 = u"設定ﾌｧｲﾙ(data.js) UTF-8 で保存 (data.js)"_s;
    // An empty filter stands for no choice of encoding, and the file then keeps the one it was
    // opened in. The last two rows name an encoding, which wins over that of the opened file.
    QTest::newRow("UTF-8 stays UTF-8") << true << QString() << true;
    QTest::newRow("Shift_JIS stays Shift_JIS") << false << QString() << false;
    QTest::newRow("UTF-8 saved as Shift_JIS when chosen") << true << shiftJis << false;
    QTest::newRow("Shift_JIS saved as UTF-8 when chosen") << false << utf8 << true;
}

void TestForm1::editFlowKeepsTheFilesEncoding()
{
    QFETCH(bool, utf8);
    QFETCH(QString, filter);
    QFETCH(bool, savedUtf8);
    QTemporaryDir dir;
    const QString opened = dir.filePath(u"data.js"_s);
    const QString saved = dir.filePath(u"saved.js"_s);
    const QByteArray shiftJis = Fixtures::read(u"data-js/outside-code-page/data.js"_s);
    TestFiles::write(opened, utf8 ? Utf8Listing::of(shiftJis) : shiftJis);
    m_editor->files.answer(opened);
    m_editor->files.answer(saved);
    // The chooser reports this filter for the open dialog as well as for the save dialog.
    m_editor->files.chooseFilter(filter);
    Form1 window(m_editor->context());
    ModalDriver driver;
    driver.expect(u"Wizard_1"_s, [](QWidget* step) { next(step); }).expect(u"Wizard_2"_s, [](QWidget* step) {
        next(step);
    });
    click(&window, u"edit"_s);
    QVERIFY2(driver.finished(), qPrintable(driver.failures().join(u'\n')));
    // In the third row the file is opened as UTF-8 and saved as Shift_JIS, so characters that came
    // in plainly must go out as the escapes the fixture has.
    QCOMPARE(TestFiles::read(saved), savedUtf8 ? Utf8Listing::of(shiftJis) : shiftJis);
}

void TestForm1::savingOverTheOpenedFileAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes replaces it") << true;
    QTest::newRow("no leaves it") << false;
}

void TestForm1::savingOverTheOpenedFileAsks()
{
    QFETCH(bool, yes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"data.js"_s);
    QByteArray unix = Fixtures::read(u"data-js/three-questions/data.js"_s);
    // With bare line feeds the file differs from what a save writes, so the bytes alone tell
    // whether it was replaced. An unchanged fixture would look the same either way.
    unix.replace("\r\n", "\n");
    TestFiles::write(path, unix);
    {
        // The file is dated a day back, so that a rewrite within the same clock tick would still
        // show in its time. The inner scope closes it before the time is read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    // Read back instead of computed, since a file system may store the time more coarsely than it
    // was given.
    const QDateTime stamp = QFileInfo(path).lastModified();
    m_editor->files.answer(path);
    // The same path answers the save dialog, which is what brings up the question about
    // overwriting.
    m_editor->files.answer(path);
    m_editor->prompter = ScriptedPrompter({yes ? Prompt::Answer::Yes : Prompt::Answer::No});
    Form1 window(m_editor->context());

    ModalDriver driver;
    driver.expect(u"Wizard_1"_s, next).expect(u"Wizard_2"_s, next);
    click(&window, u"edit"_s);
    QVERIFY(driver.finished());

    QCOMPARE(m_editor->prompter.texts(),
             QStringList{u"指定されたﾌｫﾙﾀﾞには既に\"data.js\"ﾌｧｲﾙが存在します。\r\n上書きしますか？"_s});
    if (yes) {
        QCOMPARE(TestFiles::read(path), Fixtures::read(u"data-js/three-questions/data.js"_s));
    } else {
        QCOMPARE(TestFiles::read(path), unix);
        // Answering No must leave the file untouched: writing the same bytes again would change
        // this time.
        QCOMPARE(QFileInfo(path).lastModified(), stamp);
    }
}

void TestForm1::cancellingTheSaveDialogWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"data.js"_s);
    TestFiles::write(path, Fixtures::read(u"data-js/one-question/data.js"_s));
    m_editor->files.answer(path);
    // An explicit Cancel for the save dialog, after the file that answers the open dialog.
    m_editor->files.answer(std::nullopt);
    Form1 window(m_editor->context());
    ModalDriver driver;
    driver.expect(u"Wizard_1"_s, next).expect(u"Wizard_2"_s, next);
    click(&window, u"edit"_s);
    QVERIFY(driver.finished());
    // Two requests show that the save dialog was reached and that its cancelling is what ended the
    // flow.
    QCOMPARE(m_editor->files.asked().size(), 2);
    QVERIFY(m_editor->prompter.asked().isEmpty());
    // A cancelled save must not leave a second file beside the opened one either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"data.js"_s});
    // The edited quiz stays in memory.
    QCOMPARE(m_editor->document.QuestionText(1), u"1+1は？"_s);
}

void TestForm1::cancellingTheSettingsStepOffersNoSave()
{
    // The fixture is opened where it lies, with no copy made, because this flow has to end before
    // anything is written.
    m_editor->files.answer(Fixtures::path(u"data-js/one-question/data.js"_s));
    Form1 window(m_editor->context());
    ModalDriver driver;
    driver.expect(u"Wizard_1"_s, next).expect(u"Wizard_2"_s, [](QWidget* step) { click(step, u"Command1"_s); });
    click(&window, u"edit"_s);
    QVERIFY(driver.finished());
    // Only the open dialog was asked for: a cancelled settings step must end the flow before the
    // save dialog.
    QCOMPARE(m_editor->files.asked().size(), 1);
    QVERIFY(WizardCancelled);
}

void TestForm1::aFailedSaveIsReported()
{
    QTemporaryDir dir;
    // This subfolder is not created, so the save fails for a reason the system has its own words
    // for.
    const QString target = dir.filePath(u"ない/data.js"_s);
    m_editor->files.answer(Fixtures::path(u"data-js/one-question/data.js"_s));
    m_editor->files.answer(target);
    Form1 window(m_editor->context());
    ModalDriver driver;
    driver.expect(u"Wizard_1"_s, next).expect(u"Wizard_2"_s, next);
    click(&window, u"edit"_s);
    QVERIFY(driver.finished());
    // The one prompt is the failure message; with no file at the target, no question about
    // overwriting comes before it.
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    const Prompt& message = m_editor->prompter.asked().first();
    QCOMPARE(message.title, u"Mondora Dided"_s);
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(target)), qPrintable(message.text));
    // The expected reason is asked of the system at run time, since its wording depends on
    // platform and language.
    QVERIFY2(message.text.contains(SystemReasons::noSuchFolder()), qPrintable(message.text));
    // The main window has to be usable again after the failure.
    QVERIFY(window.isEnabled());
}

void TestForm1::helpWithoutABookSaysSo()
{
    Form1 window(m_editor->context());
    // No help file is set in this test, so the click must end in a message and create no
    // HelpWindow.
    click(&window, u"Help_vew"_s);
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    const Prompt& message = m_editor->prompter.asked().first();
    QCOMPARE(message.text, u"ﾍﾙﾌﾟの目次を表示できません。 このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。"_s);
    QCOMPARE(message.title, u"Mondora Dided"_s);
    QCOMPARE(message.icon, Prompt::Icon::Information);
    QCOMPARE(message.buttons, Prompt::Buttons::Ok);
    QVERIFY(!window.findChild<HelpWindow*>());
}

void TestForm1::helpOpensTheBook()
{
    m_editor->helpFile = QStringLiteral(MONDORA_PROGRAM_DIR) + u"/help/KMOA.html"_s;
    Form1 window(m_editor->context());
    click(&window, u"Help_vew"_s);
    // The help window is found as a child of the main window, so it is destroyed together with it.
    // It is not modal, which is why no ModalDriver is needed.
    auto* help = window.findChild<HelpWindow*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(m_editor->prompter.asked().isEmpty());
    QCOMPARE(help->contents()->source(), QUrl::fromLocalFile(m_editor->helpFile));
    QVERIFY(help->contents()->toPlainText().contains(u"目次"_s));
    QVERIFY(help->page()->toPlainText().contains(u"はじめに"_s));
    // A link of the contents opens its page on the right.
    Q_EMIT help->contents()->anchorClicked(QUrl(u"koukai.html"_s));
    // The signal is emitted by hand in place of a mouse click on the link, and this text is looked
    // for on the page it names.
    QVERIFY(help->page()->toPlainText().contains(u"file://"_s));
    help->close();

    // Now a help file is named but does not exist. The message has to give its path, unlike the
    // one for no help file at all.
    m_editor->helpFile = QStringLiteral(MONDORA_PROGRAM_DIR) + u"/help/ない.html"_s;
    Form1 missing(m_editor->context());
    click(&missing, u"Help_vew"_s);
    // The count covers both windows, and it was still zero after the first, so this prompt comes
    // from the second.
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    QVERIFY(m_editor->prompter.asked().first().text.contains(QDir::toNativeSeparators(m_editor->helpFile)));
}

void TestForm1::versionBoxShowsTheSameEachTime()
{
    Form1 window(m_editor->context());
    // Return and Escape must each close the box, and the second round shows that it opens again
    // with the same texts.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        // A new driver for each round, since each one is checked for having finished its own
        // script.
        ModalDriver driver;
        driver.expect(u"frmAbout"_s, [key](QWidget* box) {
            QCOMPARE(box->windowTitle(), u"Mondora Didedのﾊﾞｰｼﾞｮﾝ情報"_s);
            QCOMPARE(text(box, u"lblTitle"_s), u"Mondora Dided"_s);
            QCOMPARE(text(box, u"lblVersion"_s), u"ﾊﾞｰｼﾞｮﾝ 1.00"_s);
            QCOMPARE(text(box, u"cmdOK"_s), u"OK"_s);
            QVERIFY(control(box, u"picIcon"_s));
            QTest::keyClick(box, Qt::Key(key));
        });
        click(&window, u"version"_s);
        QVERIFY2(driver.finished(), qPrintable(driver.failures().join(u'\n')));
    }
}

void TestForm1::previewServesTheChosenFolder()
{
    m_editor->programFolder = QStringLiteral(MONDORA_PROGRAM_DIR);
    QTemporaryDir dir;
    Form1 window(m_editor->context());
    ModalDriver driver;
    // A site is written first, so that there is something to serve and a last folder for the
    // dialog to start from.
    oneQuestionThrough(driver, [&dir](QWidget* step) {
        qobject_cast<Wizard_3*>(step)->folders()->setPath(dir.path());
        click(step, u"Command1"_s);
    });
    click(&window, u"Q_make"_s);
    QVERIFY(driver.finished());

    // One answer for each of the two previews below.
    m_editor->files.answer(dir.path());
    m_editor->files.answer(dir.path());
    click(&window, u"preview"_s);
    // The dialog starts at the folder the site was just written into.
    QCOMPARE(m_editor->files.asked().last().kind, ScriptedFileChooser::Kind::Folder);
    QCOMPARE(m_editor->files.asked().last().request.initialPath, QDir::toNativeSeparators(dir.path() + u'/'));
    QCOMPARE(m_editor->browser.opened.size(), 1);
    const QString first = m_editor->browser.opened.first();
    // Only the two ends of the address are compared, because the port between them is not fixed.
    QVERIFY2(first.startsWith(u"http://127.0.0.1:"_s) && first.endsWith(u"/index.html"_s), qPrintable(first));

    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(first)));
    // The request runs in the event loop, which QTRY_VERIFY keeps turning while it waits.
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->readAll(), Fixtures::read(u"site/expected/index.html"_s));
    delete reply;

    // A second preview replaces the first.
    click(&window, u"preview"_s);
    QCOMPARE(m_editor->browser.opened.size(), 2);
    reply = network.get(QNetworkRequest(QUrl(first)));
    QTRY_VERIFY(reply->isFinished());
    // The first address must have stopped answering, unless the second server was given the same
    // port. Then both addresses are equal and an answer is right.
    QVERIFY(reply->error() != QNetworkReply::NoError || first == m_editor->browser.opened.last());
    delete reply;
}

void TestForm1::previewRefusesAFolderWithoutASite()
{
    QTemporaryDir dir;
    m_editor->files.answer(dir.path());
    Form1 window(m_editor->context());
    click(&window, u"preview"_s);
    // The refusal is the only prompt, and the browser must not be sent to a folder that has no
    // index.html.
    QCOMPARE(m_editor->prompter.texts(), QStringList{u"選択されたﾌｫﾙﾀﾞにindex.htmlがありません"_s});
    QVERIFY(m_editor->browser.opened.isEmpty());

    // Cancelling the folder dialog says nothing.
    click(&window, u"preview"_s);
    // The one answer was used by the first click, so this dialog is cancelled. The count stays at
    // 1, the refusal from before.
    QCOMPARE(m_editor->prompter.asked().size(), 1);
}

// No browser could start: the author is given the address, and a button
// that copies it, while the server goes on serving.
void TestForm1::previewWithoutABrowserShowsTheAddress()
{
    QTemporaryDir dir;
    QFile page(dir.filePath(u"index.html"_s));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<HTML></HTML>\r\n");
    page.close();
    m_editor->files.answer(dir.path());
    // The opener still records the address it was asked for, but reports that no browser started.
    m_editor->browser.browserStarts = false;
    ScriptedPrompter prompter({Prompt::Answer::Yes});
    EditorContext context = m_editor->context();
    // The context is put together again around a prompter of this test's own. The values go by
    // position and have to follow the order of EditorContext's members.
    EditorContext withAnswers{context.document, prompter,         context.files,         context.browser,
                              context.codePage, context.settings, context.programFolder, context.helpFile};
    // Emptied first, so that an address left there earlier cannot make the check below succeed.
    QGuiApplication::clipboard()->clear();
    Form1 window(withAnswers);
    click(&window, u"preview"_s);

    QCOMPARE(m_editor->browser.opened.size(), 1);
    const QString url = m_editor->browser.opened.first();
    QCOMPARE(prompter.asked().size(), 1);
    const Prompt& asked = prompter.asked().first();
    // On a prompt with these buttons the scripted Yes stands for the action button, here the one
    // that copies the address.
    QCOMPARE(asked.buttons, Prompt::Buttons::ActionOk);
    QCOMPARE(asked.action, u"ｱﾄﾞﾚｽをｺﾋﾟｰ"_s);
    QCOMPARE(asked.text, u"ﾌﾞﾗｳｻﾞを起動できませんでした。\r\n次のｱﾄﾞﾚｽをﾌﾞﾗｳｻﾞで開いて下さい。\r\n\r\n"_s + url);
    QCOMPARE(QGuiApplication::clipboard()->text(), url);

    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    // The page still comes after the prompt was answered, so the failed browser start did not stop
    // the server.
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->readAll(), QByteArray("<HTML></HTML>\r\n"));
    delete reply;
}

void TestForm1::aCancelledLastStepLeavesThePreviewFolder()
{
    Form1 window(m_editor->context());
    ModalDriver driver;
    // Command2 cancels in Wizard_3, so no site is written.
    oneQuestionThrough(driver, [](QWidget* step) { click(step, u"Command2"_s); });
    click(&window, u"Q_make"_s);
    QVERIFY2(driver.finished(), qPrintable(driver.failures().join(u'\n')));

    click(&window, u"preview"_s);
    QCOMPARE(m_editor->files.asked().size(), 1);
    // The dialog starts at no particular folder, whereas after a finished flow it starts at the
    // folder just written, as previewServesTheChosenFolder checks.
    QCOMPARE(m_editor->files.asked().last().request.initialPath, QString());
}

// A comment whose escaped quote stands right before a semicolon comes back
// whole, and is saved as it was.
void TestForm1::editFlowKeepsAnEscapedQuoteBeforeASemicolon()
{
    QTemporaryDir dir;
    const QString opened = dir.filePath(u"data.js"_s);
    const QString saved = dir.filePath(u"saved.js"_s);
    QByteArray original = Fixtures::read(u"data-js/custom-settings/data.js"_s);
    // The searched text is 9 characters long, so this is the place right behind the opening
    // quotation mark.
    const qsizetype at = original.indexOf("var msg=\"") + 9;
    original.insert(at, "a\\\";b");
    TestFiles::write(opened, original);
    m_editor->files.answer(opened);
    m_editor->files.answer(saved);
    Form1 window(m_editor->context());

    ModalDriver driver;
    // Taken from the field while the step is open and compared after the flow, so a wrong text
    // does not keep the step from going forward.
    QString shown;
    driver.expect(u"Wizard_1"_s, next).expect(u"Wizard_2"_s, [&shown](QWidget* step) {
        shown = text(step, u"mae_comment"_s);
        next(step);
    });
    click(&window, u"edit"_s);
    QVERIFY2(driver.finished(), qPrintable(driver.failures().join(u'\n')));
    // The field shows the text in its escaped form, with the backslash still in it.
    QVERIFY2(shown.startsWith(u"a\\\";b"_s), qPrintable(shown));
    QCOMPARE(TestFiles::read(saved), original);
}

void TestForm1::saysWhenTheConverterIsMissing()
{
    {
        // With the code page the editor normally has there must be no warning. The inner scope
        // destroys this window before the code page it refers to is replaced.
        Form1 window(m_editor->context());
        window.warnIfTheCodePageIsMissing();
        QVERIFY(m_editor->prompter.asked().isEmpty());
    }
    m_editor->codePage = std::make_unique<PlatformCodePage>("NO-SUCH-CHARSET");
    Form1 window(m_editor->context());
    window.warnIfTheCodePageIsMissing();
    QCOMPARE(m_editor->prompter.texts().size(), 1);
    // The message has to name the missing character set, so that it can be told which converter
    // was looked for.
    QVERIFY2(m_editor->prompter.texts().first().contains(u"\"NO-SUCH-CHARSET\""_s),
             qPrintable(m_editor->prompter.texts().first()));
}

// Creates a full QApplication, which the widgets need, unlike the command line test, which does
// without a GUI.
QTEST_MAIN(TestForm1)
#include "tst_Form1.moc"

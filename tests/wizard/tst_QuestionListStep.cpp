/*
 * Runs the wizard's question list step, Wizard_1, and its add and edit dialogs as real widgets and
 * checks what ends up in the list, the prompts and the quiz document. Rows reach the list through
 * a dialog, through appendRow or from a data file named in the document before the step is built;
 * complete() then checks them and writes them, escaped, into the document. Each test works on the
 * editor made by init(), whose document, prompter and file chooser are shared by the step and its
 * dialogs. What a modal window will be told is queued in a ModalDriver before the call that opens
 * it, because that call returns only once the window has closed.
 */
#include "Fixtures.h"
#include "ModalDriver.h"
#include "QuestionListLayout.h"
#include "SiteWriter.h"
#include "TestEditor.h"
#include "TestFiles.h"
#include "Twips.h"
#include "WizardCancelled.h"
#include "Wizard_1.h"
#include "m_dai.h"
#include "m_dai_hen.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads every column, blank ones too, so a comparison also notices a text that landed in the wrong
// place. The row must exist: topLevelItem gives null for one that does not.
QStringList rowTexts(const QTreeWidget* list, int row)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->topLevelItem(row)->text(c);
    return texts;
}

// The row's key is not shown in the list; it travels as user data on the first column.
QString key(const QTreeWidget* list, int row)
{
    return list->topLevelItem(row)->data(0, Qt::UserRole).toString();
}

// Fills a short list up to the 11 columns, one question and ten choices, so that a test names
// texts only as far as the last filled one. A null QString compares equal to an empty one, so the
// filler matches blank cells.
QStringList padded(QStringList texts)
{
    while (texts.size() < 11)
        texts << QString();
    return texts;
}

// A failed QCOMPARE here leaves only this helper, not the test that called it. The failure is
// still recorded, but the caller runs on.
void expectPlainMessage(const Prompt& prompt, const QString& text)
{
    QCOMPARE(prompt.text, text);
    QCOMPARE(prompt.title, u"Mondora Dided"_s);
    QCOMPARE(prompt.buttons, Prompt::Buttons::Ok);
    QCOMPARE(prompt.icon, Prompt::Icon::None);
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, and
// again for each row that a slot ending in _data supplies.
class TestQuestionListStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensAsDesigned();
    void addsTheDialogsDefaultTexts();
    void cancelledDialogAddsNothing();
    void correctAnswerIsRequired();
    void keepsChoicesInTheirPlaces();
    void editsTheSelectedRow();
    void deletesAfterAsking();
    void emptyListAndNoSelection_data();
    void emptyListAndNoSelection();
    void completesWithEscapedTexts();
    void refusesMoreThan1000Questions();
    void refusesAnEmptyCorrectAnswer();
    void cancelLeavesTheDocument();
    void cancelAsksBeforeThrowingQuestionsAway();
    void aFilledBoxIsSelectedWhenItGetsTheFocus_data();
    void aFilledBoxIsSelectedWhenItGetsTheFocus();
    void loadsTheFileInTheEditFlow();
    void fileWithoutQuestionsOpensEmpty();
    void followsTheWindowSize();
    void layoutRule();
    void aPictureGoesIntoTheQuestionAndItsSite();
    void theListMarksQuestionsThatShowFiles();
    void anEditedQuestionWithoutFilesLosesItsMark();

private:
    // The editor's context with another prompter, for answers of its own.
    EditorContext withPrompter(ScriptedPrompter& prompter)
    {
        // Everything but the prompter is the shared editor's, so the step still works on
        // m_editor's document. The questions are read back from the caller's prompter afterwards,
        // so it has to outlive the step.
        const EditorContext c = m_editor->context();
        return {c.document, prompter, c.files, c.browser, c.codePage, c.settings, c.programFolder, c.helpFile};
    }

    // Replaced before each test, so no document, prompt or file answer carries over. Steps and
    // dialogs are locals of the tests and are gone before the editor they were built on.
    std::unique_ptr<TestEditor> m_editor;
};

// Chosen with 画像... or dropped on the question's box, a picture's tag goes
// in at the cursor, the picture under images/ by its own name, or the next
// free one when another file has it; the site written then carries it.
void TestQuestionListStep::aPictureGoesIntoTheQuestionAndItsSite()
{
    QTemporaryDir dir(QDir::tempPath() + u"/画像-XXXXXX"_s);
    const QString map = dir.filePath(u"地図.png"_s);
    const QString other = dir.filePath(u"別/地図.png"_s);
    QVERIFY(QDir(dir.path()).mkpath(u"別"_s));
    // Both pictures have the same name but different bytes, so the copies in the written site can
    // be told apart. Each starts with the PNG signature.
    TestFiles::write(map, "\x89PNG\r\n\x1A\n map");
    TestFiles::write(other, "\x89PNG\r\n\x1A\n another map");
    TestFiles::write(dir.filePath(u"メモ.txt"_s), "words");

    m_dai dialog(m_editor->context());
    auto* quiz = dialog.findChild<QLineEdit*>(u"quiz"_s);
    QVERIFY(quiz);
    QCOMPARE(text(&dialog, u"picture"_s), u"画像..."_s);
    quiz->setText(u"どこ？"_s);
    // Position 2 lies between どこ and ？, so a tag put at the end or the start of the box would fail
    // the comparison below.
    quiz->setCursorPosition(2);
    // The answer is queued before the click, which asks for the file and uses it at once.
    m_editor->files.answer(map);
    click(&dialog, u"picture"_s);
    QCOMPARE(m_editor->files.asked().size(), 1);
    QCOMPARE(m_editor->files.asked()[0].request.caption, u"問題に入れる画像を開く"_s);
    QCOMPARE(quiz->text(), u"どこ<IMG SRC=\"images/地図.png\">？"_s);

    QMimeData data;
    // One drop carries a picture and a text file, to show that a file that is no picture is
    // refused with a message without holding back the other.
    data.setUrls({QUrl::fromLocalFile(other), QUrl::fromLocalFile(dir.filePath(u"メモ.txt"_s))});
    const QPoint where = quiz->rect().center();
    // The drag is imitated by sending its two events straight to the box. sendEvent returns after
    // they are handled, so the results can be checked on the next line.
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(quiz, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(quiz, &drop);
    QVERIFY(drop.isAccepted());
    // The dropped picture follows the first tag, where the cursor was left, and is called 地図-2.png
    // because 地図.png already stands for a file with other contents.
    QCOMPARE(quiz->text(), u"どこ<IMG SRC=\"images/地図.png\"><IMG SRC=\"images/地図-2.png\">？"_s);
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    QCOMPARE(m_editor->prompter.asked()[0].text,
             u"「%1」は画像のﾌｧｲﾙではありません"_s.arg(QDir::toNativeSeparators(dir.filePath(u"メモ.txt"_s))));
    // The expected order goes by character code: the hyphen comes before the full stop, so the -2
    // name is first.
    QCOMPARE(m_editor->document.AddedFiles.keys(), (QStringList{u"images/地図-2.png"_s, u"images/地図.png"_s}));

    // Stored through the list, then written: the question and its
    // pictures, in the site's folder.
    QuizDocument& d = m_editor->document;
    d.QuizSettings = QuizSettings::defaults();
    Wizard_1 step(m_editor->context());
    // The row takes the text as the box shows it, with plain quotes; complete() puts the
    // backslashes before them that the document's text is checked for.
    step.appendRow(quiz->text(), {u"ここ"_s});
    step.complete();
    QCOMPARE(d.QuestionText(1), u"どこ<IMG SRC=\\\"images/地図.png\\\"><IMG SRC=\\\"images/地図-2.png\\\">？"_s);
    const QString site = dir.filePath(u"ｻｲﾄ"_s);
    QVERIFY(QDir().mkpath(site));
    ScriptedPrompter asked;
    SiteWriter writer(d, asked, *m_editor->codePage, QStringLiteral(MONDORA_PROGRAM_DIR));
    QVERIFY(writer.WriteSite(SiteSelection{}, site + u'/').succeeded());
    // Comparing contents and not just existence proves that each name in the question leads to the
    // picture it was given for.
    QCOMPARE(TestFiles::read(site + u"/images/地図.png"_s), "\x89PNG\r\n\x1A\n map"_ba);
    QCOMPARE(TestFiles::read(site + u"/images/地図-2.png"_s), "\x89PNG\r\n\x1A\n another map"_ba);
    dialog.close();
}

void TestQuestionListStep::theListMarksQuestionsThatShowFiles()
{
    Wizard_1 step(m_editor->context());
    // The quotes are already escaped here, as they are in stored texts, and the file names must be
    // found all the same. A file shown only by a choice marks the question too.
    step.appendRow(u"<IMG SRC=\\\"images/q1.png\\\">どこ？"_s, {u"<audio src=\\\"se.mp3\\\">"_s, u"b"_s});
    // A link to a web address names no file of the quiz, so this row must stay unmarked.
    step.appendRow(u"<a href=\\\"https://example.com/\\\">出典</a>"_s, {u"a"_s});
    const QTreeWidgetItem* shows = step.list()->topLevelItem(0);
    const QTreeWidgetItem* plain = step.list()->topLevelItem(1);
    QVERIFY(!shows->icon(0).isNull());
    // The names are listed in the order of the row's texts, the question's first and then the
    // choices'.
    QCOMPARE(shows->toolTip(0), u"画像などのﾌｧｲﾙ: images/q1.png, se.mp3"_s);
    // The icon says nothing to a screen reader, so the same words are set as the accessible
    // description.
    QCOMPARE(shows->data(0, Qt::AccessibleDescriptionRole).toString(), shows->toolTip(0));
    QVERIFY(plain->icon(0).isNull());
    QCOMPARE(plain->toolTip(0), QString());
}

void TestQuestionListStep::anEditedQuestionWithoutFilesLosesItsMark()
{
    Wizard_1 step(m_editor->context());
    step.appendRow(u"<IMG SRC=\\\"images/q1.png\\\">どこ？"_s, {u"a"_s});
    // Editing works on the selected row, so the test picks it rather than relying on what
    // appendRow leaves selected.
    step.list()->setCurrentItem(step.list()->topLevelItem(0));
    ModalDriver driver;
    driver.expect(u"m_dai_hen"_s, [](QWidget* dialog) {
        setText(dialog, u"quiz"_s, u"どこ？"_s);
        click(dialog, u"ok"_s);
    });
    step.editQuestion();
    QVERIFY(driver.finished());
    const QTreeWidgetItem* row = step.list()->topLevelItem(0);
    QCOMPARE(row->text(0), u"どこ？"_s);
    // Icon, tool tip and accessible description are set separately, so each is checked for having
    // been taken back.
    QVERIFY(row->icon(0).isNull());
    QCOMPARE(row->toolTip(0), QString());
    QCOMPARE(row->data(0, Qt::AccessibleDescriptionRole).toString(), QString());
}

void TestQuestionListStep::init()
{
    m_editor = std::make_unique<TestEditor>();
    // This flag lives outside the editor and would keep the last test's value. Starting from true
    // lets a test see that a refusal leaves it so and that a successful complete() clears it.
    WizardCancelled = true;
}

void TestQuestionListStep::cleanup()
{
    // Closing may need the event loop, so this keeps processing events until no window is open or
    // the time runs out. A window left behind would otherwise be met by the next test.
    QTRY_VERIFY(noWindowOpen());
}

void TestQuestionListStep::opensAsDesigned()
{
    Wizard_1 step(m_editor->context());
    QCOMPARE(step.windowTitle(), u"ｸｲｽﾞ制作ｳｲｻﾞｰﾄﾞ (1)\u3000-問題作成-"_s);
    QCOMPARE(text(&step, u"Label1"_s), u"ｸｲｽﾞを作成して下さい"_s);
    QCOMPARE(text(&step, u"del"_s), u"問題の削除"_s);
    QCOMPARE(text(&step, u"add_Q"_s), u"問題の追加"_s);
    QCOMPARE(text(&step, u"hen_Q"_s), u"問題の編集"_s);
    QCOMPARE(text(&step, u"Command1"_s), u"ｷｬﾝｾﾙ"_s);
    QCOMPARE(text(&step, u"next_b"_s), u">>\u3000次へ"_s);
    QTreeWidget* list = step.list();
    QCOMPARE(list->objectName(), u"Q_List"_s);
    QCOMPARE(list->columnCount(), 11);
    QCOMPARE(list->headerItem()->text(0), u"問題"_s);
    QCOMPARE(list->headerItem()->text(1), u"選択肢1(正解)"_s);
    QCOMPARE(list->headerItem()->text(10), u"選択肢10"_s);
    // Column widths are designed in twips, 1440 to the logical inch. At 96 dpi, 3000 twips make
    // 3000 * 96 / 1440 = 200 pixels, and a choice column of 1440 makes 96.
    QCOMPARE(list->columnWidth(0), 3000 * step.logicalDpiX() / 1440);
    QCOMPARE(list->columnWidth(5), 1440 * step.logicalDpiX() / 1440);
    QVERIFY(!step.windowIcon().isNull());
    // The step can be maximized, since its list grows with the window, but not minimized.
    QVERIFY(!(step.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(step.windowFlags() & Qt::WindowMaximizeButtonHint);
}

void TestQuestionListStep::addsTheDialogsDefaultTexts()
{
    Wizard_1 step(m_editor->context());
    ModalDriver driver;
    driver.expect(u"m_dai"_s, [](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), u"問題と選択肢"_s);
        QCOMPARE(text(dialog, u"quiz"_s), u"問題"_s);
        QCOMPARE(text(dialog, u"select_u(0)"_s), u"正解"_s);
        QCOMPARE(text(dialog, u"select_u(9)"_s), QString());
        // OK is pressed with nothing typed: the filled-in question and correct answer are enough
        // for a row.
        click(dialog, u"ok"_s);
    });
    step.addQuestion();
    QVERIFY(driver.finished());
    QCOMPARE(rowTexts(step.list(), 0), padded({u"問題"_s, u"正解"_s}));
    // The counter goes up first and the key is made from the new value, so the first row added to
    // a new document gets K1, not K0.
    QCOMPARE(key(step.list(), 0), u"K1"_s);
    QCOMPARE(m_editor->document.RowKeyCounter, qint16(1));
    // The dialog tells the step how it ended through this flag in the document; OK clears it.
    QVERIFY(!m_editor->document.QuestionDialogCancelled);
}

void TestQuestionListStep::cancelledDialogAddsNothing()
{
    Wizard_1 step(m_editor->context());
    ModalDriver driver;
    driver.expect(u"m_dai"_s, [](QWidget* dialog) {
        setText(dialog, u"quiz"_s, u"途中"_s);
        click(dialog, u"no_ok"_s);
    });
    step.addQuestion();
    // Closing the window must count as cancelling, just as the button does.
    driver.expect(u"m_dai"_s, [](QWidget* dialog) { dialog->close(); });
    step.addQuestion();
    QVERIFY(driver.finished());
    QCOMPARE(step.list()->topLevelItemCount(), 0);
    // A key number is spent only when a row is added, so two cancelled dialogs leave the counter
    // at 0.
    QCOMPARE(m_editor->document.RowKeyCounter, qint16(0));
    QVERIFY(m_editor->document.QuestionDialogCancelled);
}

void TestQuestionListStep::correctAnswerIsRequired()
{
    Wizard_1 step(m_editor->context());
    ModalDriver driver;
    // The first OK is refused and the second accepted within one opening of the dialog, so a
    // single expectation covers both.
    driver.expect(u"m_dai"_s, [this](QWidget* dialog) {
        setText(dialog, u"quiz"_s, u"首都は？"_s);
        setText(dialog, u"select_u(0)"_s, QString());
        click(dialog, u"ok"_s);
        // Still open, with what was typed.
        QVERIFY(dialog->isVisible());
        QCOMPARE(text(dialog, u"quiz"_s), u"首都は？"_s);
        QVERIFY(m_editor->document.QuestionDialogCancelled);
        // One space is enough to pass: the check is for an empty text and does not trim. The row
        // then holds the space as typed.
        setText(dialog, u"select_u(0)"_s, u" "_s);
        click(dialog, u"ok"_s);
    });
    step.addQuestion();
    QVERIFY(driver.finished());
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    expectPlainMessage(m_editor->prompter.asked().first(), u"正解の記入は必須です"_s);
    QCOMPARE(rowTexts(step.list(), 0), padded({u"首都は？"_s, u" "_s}));
}

void TestQuestionListStep::keepsChoicesInTheirPlaces()
{
    Wizard_1 step(m_editor->context());
    ModalDriver driver;
    driver.expect(u"m_dai"_s, [](QWidget* dialog) {
        // Choices 2 and 6 are filled with gaps between them. The gaps must survive, so in the list
        // they stand in columns 3 and 7, one further on because column 0 is the question.
        setText(dialog, u"select_u(2)"_s, u"三"_s);
        setText(dialog, u"select_u(6)"_s, u"七"_s);
        click(dialog, u"ok"_s);
    });
    step.addQuestion();
    QVERIFY(driver.finished());
    QCOMPARE(rowTexts(step.list(), 0), padded({u"問題"_s, u"正解"_s, u""_s, u"三"_s, u""_s, u""_s, u""_s, u"七"_s}));
    step.complete();
    const QuizDocument& d = m_editor->document;
    // Questions are counted from 1 in the document, choices from 0, where 0 is the correct answer.
    QCOMPARE(d.Choice(1, 0), u"正解"_s);
    QCOMPARE(d.Choice(1, 2), u"三"_s);
    QCOMPARE(d.Choice(1, 6), u"七"_s);
    for (int j : {1, 3, 4, 5, 7, 8, 9})
        QVERIFY(d.Choice(1, j).isEmpty());
}

void TestQuestionListStep::editsTheSelectedRow()
{
    Wizard_1 step(m_editor->context());
    step.appendRow(u"一"_s, {u"a"_s});
    // The empty choices 2 and 3 show that the edit dialog puts each text back in the box of its
    // own number instead of closing the gap.
    step.appendRow(u"二"_s, {u"正"_s, u"誤1"_s, u""_s, u""_s, u"誤4"_s});
    step.list()->setCurrentItem(step.list()->topLevelItem(1));
    const QString keyBefore = key(step.list(), 1);

    ModalDriver driver;
    driver.expect(u"m_dai_hen"_s, [](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), u"問題と選択肢の編集"_s);
        QCOMPARE(text(dialog, u"quiz"_s), u"二"_s);
        QCOMPARE(text(dialog, u"select_u(0)"_s), u"正"_s);
        QCOMPARE(text(dialog, u"select_u(1)"_s), u"誤1"_s);
        QCOMPARE(text(dialog, u"select_u(4)"_s), u"誤4"_s);
        QCOMPARE(text(dialog, u"select_u(2)"_s), QString());
        // OK without a change must write the row back exactly as it was.
        click(dialog, u"ok"_s);
    });
    step.editQuestion();
    QCOMPARE(rowTexts(step.list(), 1), padded({u"二"_s, u"正"_s, u"誤1"_s, u""_s, u""_s, u"誤4"_s}));

    driver.expect(u"m_dai_hen"_s, [](QWidget* dialog) {
        // Quotes stay as typed in the list; escaping waits until complete().
        setText(dialog, u"quiz"_s, u"\"二\""_s);
        setText(dialog, u"select_u(9)"_s, u"十"_s);
        click(dialog, u"ok"_s);
    });
    step.editQuestion();
    QVERIFY(driver.finished());
    QCOMPARE(rowTexts(step.list(), 1),
             padded({u"\"二\""_s, u"正"_s, u"誤1"_s, u""_s, u""_s, u"誤4"_s, u""_s, u""_s, u""_s, u""_s, u"十"_s}));
    // The row is changed in place, not removed and added again, so its key stays and the counter
    // does not move.
    QCOMPARE(key(step.list(), 1), keyBefore);
    QCOMPARE(m_editor->document.RowKeyCounter, qint16(0));
}

void TestQuestionListStep::deletesAfterAsking()
{
    Wizard_1 step(m_editor->context());
    step.appendRow(u"日本の首都は？"_s, {u"東京"_s});
    step.appendRow(u"次"_s, {u"x"_s});
    step.list()->setCurrentItem(step.list()->topLevelItem(0));
    // The answers are used in order: the first deletion is declined and the second confirmed. Both
    // calls act on the same row, so declining must also keep it selected.
    m_editor->prompter = ScriptedPrompter({Prompt::Answer::No, Prompt::Answer::Yes});

    step.deleteQuestion();
    QCOMPARE(step.list()->topLevelItemCount(), 2);
    step.deleteQuestion();
    QCOMPARE(step.list()->topLevelItemCount(), 1);
    QCOMPARE(step.list()->topLevelItem(0)->text(0), u"次"_s);

    const Prompt& asked = m_editor->prompter.asked().first();
    QCOMPARE(asked.text, u"問題：「日本の首都は？」の削除が選択されました。\r\n\r\n削除しますか？"_s);
    QCOMPARE(asked.title, u"Mondora Dided"_s);
    QCOMPARE(asked.buttons, Prompt::Buttons::YesNo);
    QCOMPARE(asked.icon, Prompt::Icon::Question);
    // Deleting one question has Yes as its default, unlike throwing away the whole list, which has
    // No.
    QCOMPARE(asked.defaultAnswer, Prompt::Answer::Yes);
}

void TestQuestionListStep::emptyListAndNoSelection_data()
{
    // The command is the object name of the button to click. With withRow the list holds one
    // unselected question, which must bring a different message from an empty list.
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");

    QTest::newRow("edit, empty") << false << u"hen_Q"_s << u"編集する問題がありません"_s;
    QTest::newRow("delete, empty") << false << u"del"_s << u"削除する問題がありません"_s;
    QTest::newRow("next, empty") << false << u"next_b"_s << u"問題を作成して下さい"_s;
    QTest::newRow("edit, none selected") << true << u"hen_Q"_s << u"編集する問題を選択して下さい"_s;
    QTest::newRow("delete, none selected") << true << u"del"_s << u"削除する問題を選択して下さい"_s;
}

void TestQuestionListStep::emptyListAndNoSelection()
{
    QFETCH(bool, withRow);
    QFETCH(QString, command);
    QFETCH(QString, message);

    Wizard_1 step(m_editor->context());
    if (withRow) {
        step.appendRow(u"q"_s, {u"a"_s});
        // appendRow leaves its new row selected, so the selection has to be taken away to get the
        // case under test.
        step.list()->clearSelection();
    }
    click(&step, command);
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    expectPlainMessage(m_editor->prompter.asked().first(), message);
    QCOMPARE(step.list()->topLevelItemCount(), withRow ? 1 : 0);
    // Nothing was completed, so the flag keeps the value init() gave it.
    QVERIFY(WizardCancelled);
}

void TestQuestionListStep::completesWithEscapedTexts()
{
    QuizDocument& d = m_editor->document;
    // What an earlier, longer quiz left behind stays beyond the count.
    d.QuestionText(3) = u"old"_s;
    Wizard_1 step(m_editor->context());
    // Three cases in one row: quotes that need a backslash, a choice that is empty, and quotes
    // already escaped, which must not get a second backslash.
    step.appendRow(u"彼は\"はい\"と言った"_s, {u"it's"_s, u""_s, u"\\\"既に\\\""_s});
    step.appendRow(u"二問目"_s, {u"正解"_s});

    step.complete();
    QVERIFY(!WizardCancelled);
    QCOMPARE(step.result(), int(QDialog::Accepted));
    // Only slots 1 to QuestionCount belong to the new quiz, so code that reads the document has to
    // stop at the count.
    QCOMPARE(d.QuestionCount, qint16(2));
    QCOMPARE(d.QuestionText(1), u"彼は\\\"はい\\\"と言った"_s);
    QCOMPARE(d.Choice(1, 0), u"it\\'s"_s);
    QCOMPARE(d.Choice(1, 1), QString());
    QCOMPARE(d.Choice(1, 2), u"\\\"既に\\\""_s);
    QCOMPARE(d.QuestionText(2), u"二問目"_s);
    QCOMPARE(d.QuestionText(3), u"old"_s);
}

void TestQuestionListStep::refusesMoreThan1000Questions()
{
    Wizard_1 step(m_editor->context());
    // Counting from 0 up to and including 1000 gives 1001 rows, one above the limit.
    for (int i = 0; i <= 1000; ++i)
        step.appendRow(u"問"_s + QString::number(i), {u"答"_s});
    step.complete();
    QCOMPARE(m_editor->prompter.texts(), QStringList{u"問題の種類は1000個を超える事が出来ません"_s});
    QVERIFY(WizardCancelled);
    // The check comes before any writing, so a refused list leaves the count as it was.
    QCOMPARE(m_editor->document.QuestionCount, qint16(0));

    // A new prompter brings the Yes that the deletion asks for and drops the record of the
    // refusal.
    m_editor->prompter = ScriptedPrompter({Prompt::Answer::Yes});
    step.deleteQuestion();
    step.complete();
    QVERIFY(!WizardCancelled);
    QCOMPARE(m_editor->document.QuestionCount, qint16(1000));
    // The row appended last was the selected one, so 問1000 went and 問999 is now the thousandth.
    // Exactly 1000 questions are accepted.
    QCOMPARE(m_editor->document.QuestionText(1000), u"問999"_s);
}

void TestQuestionListStep::refusesAnEmptyCorrectAnswer()
{
    // The path must be set first, because the step reads the file while it is being constructed.
    m_editor->document.EditPath = Fixtures::path(u"data-js/empty-correct-answer/data.js"_s);
    Wizard_1 step(m_editor->context());
    // A blank correct answer from a file gets past the dialogs, where it would be refused. The row
    // is loaded as it is, and complete() has to catch it and name the question.
    QCOMPARE(rowTexts(step.list(), 0), padded({u"手で編集"_s, u""_s, u"b"_s}));
    step.complete();
    QCOMPARE(m_editor->prompter.texts(),
             QStringList{u"問題「手で編集」の正解が空です。問題の編集で正解を入力して下さい"_s});
    QVERIFY(WizardCancelled);
    QCOMPARE(m_editor->document.QuestionCount, qint16(0));
}

void TestQuestionListStep::cancelLeavesTheDocument()
{
    QuizDocument& d = m_editor->document;
    d.QuestionCount = 1;
    d.QuestionText(1) = u"前のｸｲｽﾞ"_s;
    // The author agrees each time to throw the new question away.
    ScriptedPrompter discard({Prompt::Answer::Yes, Prompt::Answer::Yes});
    // One prompter with two answers serves both rounds, so the total of two prompts at the end
    // means that each way of leaving asked once.
    for (const char* how : {"cancel", "close box"}) {
        Wizard_1 step(withPrompter(discard));
        step.appendRow(u"新しい問題"_s, {u"a"_s});
        ModalDriver driver;
        driver.expect(u"Wizard_1"_s, [how](QWidget* w) {
            if (qstrcmp(how, "cancel") == 0)
                click(w, u"Command1"_s);
            else
                w->close();
        });
        // exec() blocks until the step has closed, so the driver does the clicking from inside it.
        step.exec();
        QVERIFY(driver.finished());
        QVERIFY(WizardCancelled);
        QCOMPARE(d.QuestionCount, qint16(1));
        QCOMPARE(d.QuestionText(1), u"前のｸｲｽﾞ"_s);
    }
    QCOMPARE(discard.asked().size(), 2);
}

// Cancel with questions entered or changed asks first, No the default; No
// keeps the step open with every row. A list nobody changed closes at once.
void TestQuestionListStep::cancelAsksBeforeThrowingQuestionsAway()
{
    const Prompt question = Prompt::yesNo(u"Mondora Dided"_s, u"入力した問題を破棄しますか？"_s, Prompt::Answer::No);
    QCOMPARE(question.defaultAnswer, Prompt::Answer::No);
    {
        ScriptedPrompter keep({Prompt::Answer::No});
        Wizard_1 step(withPrompter(keep));
        step.appendRow(u"一問目"_s, {u"a"_s});
        step.appendRow(u"二問目"_s, {u"b"_s, u"c"_s});
        // open() shows the step and returns at once, unlike exec(), so the test can click and then
        // look at a step that is still open.
        step.open();
        click(&step, u"Command1"_s);
        // Comparing the full list of prompts proves that this question was asked once and nothing
        // else was.
        QCOMPARE(keep.asked(), QList<Prompt>{question});
        QVERIFY(step.isVisible());
        QCOMPARE(step.list()->topLevelItemCount(), 2);
        QCOMPARE(step.list()->topLevelItem(1)->text(2), u"c"_s);
        // はい then throws them away.
        ScriptedPrompter discard({Prompt::Answer::Yes});
        Wizard_1 again(withPrompter(discard));
        again.appendRow(u"一問目"_s, {u"a"_s});
        again.open();
        click(&again, u"Command1"_s);
        QCOMPARE(discard.asked(), QList<Prompt>{question});
        QVERIFY(!again.isVisible());
        // Declining left this step open; it is closed here so that cleanup() finds no window.
        step.done(QDialog::Rejected);
    }
    {
        // A question edited in the edit flow's list is a change too.
        m_editor->document.EditPath = Fixtures::path(u"data-js/three-questions/data.js"_s);
        // This prompter has no answers because none should be needed: rows that came from the file
        // do not count as entered.
        ScriptedPrompter none;
        Wizard_1 untouched(withPrompter(none));
        untouched.open();
        click(&untouched, u"Command1"_s);
        QVERIFY(none.asked().isEmpty());
        QVERIFY(!untouched.isVisible());

        ScriptedPrompter keep({Prompt::Answer::No});
        Wizard_1 edited(withPrompter(keep));
        // The text is changed on the item itself, without the edit dialog, and that alone must
        // make cancelling ask.
        edited.list()->topLevelItem(0)->setText(0, u"書き換えた問題"_s);
        edited.open();
        click(&edited, u"Command1"_s);
        QCOMPARE(keep.asked(), QList<Prompt>{question});
        QVERIFY(edited.isVisible());
        edited.done(QDialog::Rejected);
    }
}

void TestQuestionListStep::aFilledBoxIsSelectedWhenItGetsTheFocus_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("selected");
    QTest::newRow("the dialog opening") << int(Qt::ActiveWindowFocusReason) << true;
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
    QTest::newRow("another reason") << int(Qt::OtherFocusReason) << true;
    // With a mouse click, selecting everything would undo the cursor position the user just chose.
    QTest::newRow("a click puts the cursor") << int(Qt::MouseFocusReason) << false;
}

// Typing into a box of the edit dialog replaces what was filled in.
void TestQuestionListStep::aFilledBoxIsSelectedWhenItGetsTheFocus()
{
    QFETCH(int, reason);
    QFETCH(bool, selected);
    m_dai_hen dialog(m_editor->context(), u"日本の首都は？"_s, {u"東京"_s, u"大阪"_s}, nullptr);
    for (const QString& name : {u"quiz"_s, u"select_u(0)"_s, u"select_u(1)"_s}) {
        auto* box = dialog.findChild<QLineEdit*>(name);
        QVERIFY(box);
        // A selection left from before would let the check pass without the focus event having
        // done anything.
        box->deselect();
        // The event is made by hand, so the reason can be chosen and the dialog need not be shown
        // or active.
        QFocusEvent focus(QEvent::FocusIn, Qt::FocusReason(reason));
        QApplication::sendEvent(box, &focus);
        QCOMPARE(box->selectedText(), selected ? box->text() : QString());
    }
}

void TestQuestionListStep::loadsTheFileInTheEditFlow()
{
    const QString path = Fixtures::path(u"data-js/three-questions/data.js"_s);
    m_editor->document.EditPath = path;
    // A leftover counter from other work: loading must replace it with the number of rows read,
    // here 3, and not add to it.
    m_editor->document.RowKeyCounter = 55;
    Wizard_1 step(m_editor->context());

    QCOMPARE(step.windowTitle(), path + u" - 問題データー"_s);
    QCOMPARE(step.list()->topLevelItemCount(), 3);
    QCOMPARE(key(step.list(), 0), u"K0"_s);
    QCOMPARE(key(step.list(), 2), u"K2"_s);
    QCOMPARE(rowTexts(step.list(), 1), padded({u"B"_s, u"b"_s, u"c"_s}));
    QCOMPARE(m_editor->document.RowKeyCounter, qint16(3));

    ModalDriver driver;
    driver.expect(u"m_dai"_s, [](QWidget* dialog) { click(dialog, u"ok"_s); });
    step.addQuestion();
    QVERIFY(driver.finished());
    // Loaded rows are numbered from K0, so three of them end at K2. Adding raises the counter from
    // 3 to 4 before making the key, so K3 is skipped and no key is used twice.
    QCOMPARE(key(step.list(), 3), u"K4"_s);
}

void TestQuestionListStep::fileWithoutQuestionsOpensEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"data.js"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A readable data file that lacks the question array. The step must still open, empty, after
    // one message.
    file.write("var EndQ_N=10;\r\n");
    // Closing writes out what is buffered, so the step reads the whole file.
    file.close();
    m_editor->document.EditPath = path;
    Wizard_1 step(m_editor->context());
    QCOMPARE(step.list()->topLevelItemCount(), 0);
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    expectPlainMessage(m_editor->prompter.asked().first(), u"Qz配列の宣言場所が見つかりません"_s);
}

void TestQuestionListStep::followsTheWindowSize()
{
    Wizard_1 step(m_editor->context());
    step.show();
    // Positions and frame sizes are only settled once the window is on screen, so the starting
    // values are taken after this.
    QVERIFY(QTest::qWaitForWindowExposed(&step));
    QTreeWidget* list = step.list();
    QWidget* next = control(&step, u"next_b"_s);
    QWidget* cancel = control(&step, u"Command1"_s);
    const QRect listBefore = list->geometry();
    const QPoint nextBefore = next->pos();
    const QPoint cancelBefore = cancel->pos();

    step.resize(step.size() + QSize(150, 60));
    // A resize may take effect later, so this waits for it; once the list has its new width, the
    // rest can be compared directly.
    QTRY_COMPARE(list->width(), listBefore.width() + 150);
    QCOMPARE(list->height(), listBefore.height() + 60);
    QCOMPARE(list->pos(), listBefore.topLeft());
    QCOMPARE(next->pos(), nextBefore + QPoint(150, 60));
    QCOMPARE(cancel->pos(), cancelBefore + QPoint(150, 60));

    // Too low for a list of any height: its height stays, its width and the
    // buttons still follow.
    step.setMinimumSize(0, 0);
    step.resize(800, 50);
    QTRY_COMPARE(step.size(), QSize(800, 50));
    // The layout is reckoned in twips from the outer size, frame and caption included, so the
    // expected places are worked out the same way instead of from the client area.
    const int outerWidth = Twips::fromPixelsX(step.frameGeometry().width(), &step);
    const int outerHeight = Twips::fromPixelsY(step.frameGeometry().height(), &step);
    QCOMPARE(list->width(), Twips::toPixelsX(outerWidth - 120, &step));
    // Still the height from the first resize, 60 above the start, not the original one.
    QCOMPARE(list->height(), listBefore.height() + 60);
    QCOMPARE(next->pos(),
             QPoint(Twips::toPixelsX(outerWidth - 1500, &step), Twips::toPixelsY(outerHeight - 900, &step)));
    step.close();
}

// The rule takes plain twips, so it needs no window. From 9105 x 5385 the list is 9105 - 120 =
// 8985 wide, and the next button stands at 9105 - 1500 = 7605 across and 5385 - 900 = 4485 down,
// the same margins the resizing test uses.
void TestQuestionListStep::layoutRule()
{
    // The designed client area of 8985 x 4980 with 60-twip borders and a
    // 345-twip caption gives an outer size of 9105 x 5385.
    QCOMPARE(QuestionListLayout::forOuterSize(9105, 5385), (QuestionListLayout{8985, 3785, 4485, 7605, 4485, 5905}));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestQuestionListStep)
#include "tst_QuestionListStep.moc"

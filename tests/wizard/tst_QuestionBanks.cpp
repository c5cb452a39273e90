/*
 * Exercises the ways questions enter and leave the wizard's question list: file import, paste,
 * drag and drop, and export. A test queues a path for the scripted file chooser and answers for
 * the prompter, then triggers the real button, key or event on a Wizard_1. The outcome is read
 * from the list's rows, the prompts asked, the document and the files on disk. Queuing has to come
 * first, because a click runs the whole exchange before it returns. init() gives each test a new
 * editor and folder, so rows, answers and files do not carry over.
 */
#include "Fixtures.h"
#include "ModalDriver.h"
#include "QuestionFormats.h"
#include "TestEditor.h"
#include "TestFiles.h"
#include "Wizard_1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads a row as far as its last filled column, so the expected lists need not spell out unused
// columns. Gaps in the middle stay: cells "q", "a", "", "b", "", "" give "q", "a", "", "b".
QStringList rowTexts(const QTreeWidget* list, int row)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->topLevelItem(row)->text(c);
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

// The key is kept as hidden data on the first column, apart from the visible text, so it can be
// checked even where two rows read the same.
QString key(const QTreeWidget* list, int row)
{
    return list->topLevelItem(row)->data(0, Qt::UserRole).toString();
}

QString fixture(const QString& name)
{
    return Fixtures::path(name);
}

} // namespace

// The pair addsEachFormat_data() and addsEachFormat() is joined by name alone: Qt Test runs the
// second once for each row of the first.
class TestQuestionBanks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void buttonsStandLeftOfCancel();
    void addsEachFormat_data();
    void addsEachFormat();
    void cancelledDialogAddsNothing();
    void offersToAddOnlyTheSoundQuestions();
    void addsOnlyTheSoundQuestionsWhenChosen();
    void tellsWhenNothingCanBeAdded();
    void keepsTheLimitOf1000();
    void pastesRowsFromASpreadsheet();
    void addsADroppedFile();
    void addsAMoodleBankWithItsPictures();
    void writesTheListAsTheStudentSeesIt();
    void asksBeforeReplacingAFile();

private:
    // Holds the document, file chooser and prompter that a step uses through context(), so it has
    // to outlive the steps, which are locals of the tests.
    std::unique_ptr<TestEditor> m_editor;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The folder name has Japanese characters in it, so the paths written, shown in messages and
// compared below are not plain ASCII.
void TestQuestionBanks::init()
{
    m_editor = std::make_unique<TestEditor>();
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/問題集-XXXXXX"_s);
    QVERIFY(m_dir->isValid());
}

// Waits while events are still processed, so a window just closed has time to disappear. One that
// stays open fails the test that left it there and not the next.
void TestQuestionBanks::cleanup()
{
    QTRY_VERIFY(noWindowOpen());
}

void TestQuestionBanks::buttonsStandLeftOfCancel()
{
    Wizard_1 step(m_editor->context());
    // The layout settles the positions when the window is shown, so the geometry below means
    // something only after the window is exposed.
    step.show();
    QVERIFY(QTest::qWaitForWindowExposed(&step));
    auto* import = step.findChild<QWidget*>(u"import_b"_s);
    auto* exportButton = step.findChild<QWidget*>(u"export_b"_s);
    auto* cancel = step.findChild<QWidget*>(u"Command1"_s);
    QVERIFY(import && exportButton && cancel);
    QCOMPARE(text(&step, u"import_b"_s), u"ﾌｧｲﾙから追加..."_s);
    QCOMPARE(text(&step, u"export_b"_s), u"ﾌｧｲﾙに書き出し..."_s);
    QCOMPARE(import->y(), cancel->y());
    QCOMPARE(exportButton->y(), cancel->y());
    // right() is the last column inside the widget, so "less than" accepts buttons that touch and
    // rejects any overlap.
    QVERIFY(import->geometry().right() < exportButton->x());
    QVERIFY(exportButton->geometry().right() < cancel->x());
    QVERIFY(import->y() > step.list()->geometry().bottom());
    step.close();
}

void TestQuestionBanks::addsEachFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("first");

    // The table formats keep empty choices as empty cells, so the answers stay in their columns.
    // The GIFT row below has the same question with its answers side by side, without gaps. The
    // commas in the question also check that a quoted CSV cell is not split.
    QTest::newRow("CSV")
        << u"cli/questions-utf8.csv"_s << 3
        << QStringList{u"東京, 大阪, 名古屋のうち首都は？"_s, u"東京"_s, QString(), u"大阪"_s, QString(), u"名古屋"_s};
    QTest::newRow("TSV in Shift_JIS")
        << u"cli/questions.tsv"_s << 3
        << QStringList{u"東京, 大阪, 名古屋のうち首都は？"_s, u"東京"_s, QString(), u"大阪"_s, QString(), u"名古屋"_s};
    QTest::newRow("GIFT") << u"cli/questions.gift"_s << 3
                          << QStringList{u"東京, 大阪, 名古屋のうち首都は？"_s, u"東京"_s, u"大阪"_s, u"名古屋"_s};
    QTest::newRow("Excel") << u"format/xlsxwriter.xlsx"_s << 2
                           << QStringList{u"富士山の高さは？"_s, u"3776m"_s, u"3000m"_s};
}

// The rows go after those already there, keyed on from the counter.
void TestQuestionBanks::addsEachFormat()
{
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(QStringList, first);
    m_editor->document.RowKeyCounter = 0;
    Wizard_1 step(m_editor->context());
    // appendRow() is expected to key its row with the number the counter holds now, so 1 gives K1.
    // The imported rows must continue from there.
    m_editor->document.RowKeyCounter = 1;
    step.appendRow(u"前からの問題"_s, {u"答え"_s});
    // Queued before the click, because the button asks the chooser at once and needs the path
    // ready.
    m_editor->files.answer(fixture(file));
    click(&step, u"import_b"_s);

    const QList<ScriptedFileChooser::Asked>& asked = m_editor->files.asked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].kind, ScriptedFileChooser::Kind::Open);
    QCOMPARE(asked[0].request.caption, u"問題を追加するﾌｧｲﾙを開く"_s);
    QCOMPARE(asked[0].request.filter, QuestionFormats::openFilter());
    QVERIFY(asked[0].request.filter.contains(u"*.xlsx"_s));
    QCOMPARE(m_editor->prompter.asked().size(), 0);
    QTreeWidget* list = step.list();
    QCOMPARE(list->topLevelItemCount(), 1 + count);
    QCOMPARE(rowTexts(list, 1), first);
    QCOMPARE(key(list, 0), u"K1"_s);
    QCOMPARE(key(list, 1), u"K2"_s);
    // With three questions the new rows are K2 to K4 and the counter ends at 4, the last number
    // given out. A repeated key would make two rows impossible to tell apart.
    QCOMPARE(key(list, count), u"K%1"_s.arg(count + 1));
    QCOMPARE(m_editor->document.RowKeyCounter, qint16(count + 1));
}

void TestQuestionBanks::cancelledDialogAddsNothing()
{
    Wizard_1 step(m_editor->context());
    // An empty optional is how the scripted chooser reports a cancelled dialog. It must end the
    // import quietly, without a row or a prompt.
    m_editor->files.answer(std::nullopt);
    click(&step, u"import_b"_s);
    QCOMPARE(step.list()->topLevelItemCount(), 0);
    QCOMPARE(m_editor->prompter.asked().size(), 0);
}

void TestQuestionBanks::offersToAddOnlyTheSoundQuestions()
{
    Wizard_1 step(m_editor->context());
    m_editor->prompter = ScriptedPrompter({Prompt::Answer::No});
    const QString path = m_dir->filePath(u"表.csv"_s);
    // Rows 2 and 4 are unsound: q2 has an empty correct answer, and q4 has eleven answers where
    // ten are allowed. That leaves q1 and q3, the two questions the prompt offers to add.
    TestFiles::write(path, "q1,a\r\nq2,\r\nq3,b\r\nq4,1,2,3,4,5,6,7,8,9,10,11\r\n");
    m_editor->files.answer(path);
    click(&step, u"import_b"_s);

    QCOMPARE(m_editor->prompter.asked().size(), 1);
    const Prompt& prompt = m_editor->prompter.asked().first();
    QCOMPARE(prompt.buttons, Prompt::Buttons::ActionCancel);
    QCOMPARE(prompt.action, u"問題のない問題だけ追加"_s);
    // No is the default, so pressing Enter without reading adds nothing. The scripted answer is No
    // as well, and even the sound questions must then stay out of the list.
    QCOMPARE(prompt.defaultAnswer, Prompt::Answer::No);
    QCOMPARE(prompt.text, u"「%1」に追加できない問題があります。\r\n\r\n"
                          u"2行目: 問題「q2」の正解が空です\r\n"
                          u"4行目: 答えが10個を超えています\r\n\r\n"
                          u"問題のない2問だけを追加できます。"_s.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(step.list()->topLevelItemCount(), 0);
}

void TestQuestionBanks::addsOnlyTheSoundQuestionsWhenChosen()
{
    Wizard_1 step(m_editor->context());
    m_editor->prompter = ScriptedPrompter({Prompt::Answer::Yes});
    m_editor->files.answer(fixture(u"format/openpyxl.xlsx"_s));
    click(&step, u"import_b"_s);
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    QVERIFY(m_editor->prompter.asked().first().text.contains(u"7行目: 答えが10個を超えています"_s));
    QCOMPARE(step.list()->topLevelItemCount(), 5);
    // Number cells arrive as text, which is why 1E+20 and -7 are compared as strings. The
    // parentheses are needed because the macro would otherwise split the braced list at its
    // commas.
    QCOMPARE(rowTexts(step.list(), 4), (QStringList{u"0.1+0.2は？"_s, u"0.3"_s, u"1E+20"_s, u"-7"_s}));
}

void TestQuestionBanks::tellsWhenNothingCanBeAdded()
{
    Wizard_1 step(m_editor->context());
    const QString path = m_dir->filePath(u"q.gift"_s);
    TestFiles::write(path, "Q{T}\n\nR{#1}\n");
    m_editor->files.answer(path);
    click(&step, u"import_b"_s);
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    const Prompt& prompt = m_editor->prompter.asked().first();
    // With no sound question left there is nothing to choose, so the prompt has only an OK button
    // and no action to add the rest.
    QCOMPARE(prompt.buttons, Prompt::Buttons::Ok);
    QCOMPARE(prompt.text,
             u"「%1」から問題を追加できません。\r\n\r\n"
             u"1行目: 対応していない種類の問題です: ○×問題 (true/false)\r\n"
             u"3行目: 対応していない種類の問題です: 数値問題 (numerical)"_s.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(step.list()->topLevelItemCount(), 0);
}

void TestQuestionBanks::keepsTheLimitOf1000()
{
    Wizard_1 step(m_editor->context());
    // Fills the list to one below the limit. The file's two questions would make 1001, and the
    // import must then be refused as a whole, not cut down to the one that fits.
    for (int i = 0; i < 999; ++i)
        step.appendRow(u"q%1"_s.arg(i), {u"a"_s});
    m_editor->files.answer(fixture(u"format/xlsxwriter.xlsx"_s));
    click(&step, u"import_b"_s);
    QCOMPARE(m_editor->prompter.texts(),
             QStringList{u"問題の種類は1000個を超える事が出来ません\r\n\r\n"
                         u"一覧に999問あり、「%1」の2問を加えると1001問になります"_s.arg(
                             QDir::toNativeSeparators(fixture(u"format/xlsxwriter.xlsx"_s)))});
    QCOMPARE(step.list()->topLevelItemCount(), 999);

    // One more still fits.
    step.show();
    QVERIFY(QTest::qWaitForWindowExposed(&step));
    // A paste of one row reaches exactly 1000, which is allowed: the limit is the highest
    // permitted count, not the first forbidden one.
    QApplication::clipboard()->setText(u"最後\t答え\n"_s);
    // The key press goes to the list, so the window is shown and the list given focus first, as
    // for a user pressing Ctrl+V.
    step.list()->setFocus();
    QTest::keyClick(step.list(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(step.list()->topLevelItemCount(), 1000);
    step.close();
}

void TestQuestionBanks::pastesRowsFromASpreadsheet()
{
    Wizard_1 step(m_editor->context());
    step.show();
    QVERIFY(QTest::qWaitForWindowExposed(&step));
    // Tabs separate cells and line ends separate rows. Quotes inside a cell that does not begin
    // with one are ordinary text and must survive the paste.
    QApplication::clipboard()->setText(u"日本の首都は？\t東京\t大阪\r\nHe said \"hi\"\tit's\r\n"_s);
    step.list()->setFocus();
    QTest::keyClick(step.list(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(step.list()->topLevelItemCount(), 2);
    QCOMPARE(rowTexts(step.list(), 0), (QStringList{u"日本の首都は？"_s, u"東京"_s, u"大阪"_s}));
    QCOMPARE(rowTexts(step.list(), 1), (QStringList{u"He said \"hi\""_s, u"it's"_s}));
    // The last pasted row becomes the current one.
    QCOMPARE(step.list()->currentItem(), step.list()->topLevelItem(1));

    // The list's menu offers the same.
    QCOMPARE(step.list()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* menuPaste = step.list()->findChild<QAction*>(u"paste"_s);
    QVERIFY(menuPaste);
    QCOMPARE(menuPaste->text(), u"表計算ｿﾌﾄの行を貼り付け"_s);
    QApplication::clipboard()->setText(u"三問目\t答え\n"_s);
    menuPaste->trigger();
    QCOMPARE(step.list()->topLevelItemCount(), 3);
    // takeTopLevelItem() hands the row over to the caller, so it has to be deleted here. Two rows
    // remain for the count checked after complete().
    delete step.list()->takeTopLevelItem(2);

    // Stored with data.js's escaping, as typed texts are.
    QVERIFY(QMetaObject::invokeMethod(&step, [&] { step.complete(); }));
    QCOMPARE(m_editor->document.QuestionCount, qint16(2));
    // The pasted text He said "hi" is stored as He said \"hi\", and it's as it\'s. The extra
    // backslashes in these literals are C++'s own escaping on top of that.
    QCOMPARE(m_editor->document.QuestionText(2), u"He said \\\"hi\\\""_s);
    QCOMPARE(m_editor->document.Choice(2, 0), u"it\\'s"_s);
    step.close();
}

void TestQuestionBanks::addsADroppedFile()
{
    Wizard_1 step(m_editor->context());
    step.show();
    QVERIFY(QTest::qWaitForWindowExposed(&step));
    // An item view receives drag and drop events through its viewport, so they are sent there and
    // not to the list itself.
    QWidget* viewport = step.list()->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fixture(u"cli/questions.gift"_s))});
    const QPointF where(viewport->rect().center());

    // In a real drag the drop follows only if the entering drag was accepted, so both events are
    // checked. sendEvent() returns after the handling is done, which lets the events and their
    // data live on the stack.
    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(step.list()->topLevelItemCount(), 3);

    // A drag without files is left to the list.
    QMimeData words;
    words.setText(u"text"_s);
    QDragEnterEvent other(where.toPoint(), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    // Cleared first so that an accepted event afterwards could only come from the code that
    // handled it.
    other.setAccepted(false);
    QApplication::sendEvent(viewport, &other);
    QVERIFY(!other.isAccepted());
    step.close();
}

// The pictures come with the quiz, under names of their own where the
// quiz's folder has other files by theirs; what was left out is told.
void TestQuestionBanks::addsAMoodleBankWithItsPictures()
{
    // Sets the quiz's folder, against which picture names are checked. The image.png placed there
    // takes that name, so a picture from the bank must get another one.
    m_editor->document.EditPath = m_dir->filePath(u"data.js"_s);
    QVERIFY(QDir(m_dir->path()).mkpath(u"images"_s));
    TestFiles::write(m_dir->filePath(u"images/image.png"_s), "a picture of the quiz's own");
    Wizard_1 step(m_editor->context());
    // Yes adds the readable questions despite the unreadable one; Ok then dismisses the report of
    // what was left out.
    m_editor->prompter = ScriptedPrompter({Prompt::Answer::Yes, Prompt::Answer::Ok});
    const QString bank = fixture(u"format/moodle-every-kind.xml"_s);
    m_editor->files.answer(bank);
    click(&step, u"import_b"_s);

    QCOMPARE(m_editor->prompter.asked().size(), 2);
    QVERIFY(m_editor->prompter.asked()[0].text.contains(u"8問目「感想」: 種類「essay」の問題は読めません"_s));
    QCOMPARE(m_editor->prompter.asked()[1].text,
             u"「%1」の6問を追加しました。\r\n\r\n"
             u"ｶﾃｺﾞﾘ 1件は問題ではないため読み飛ばしました\r\n"
             u"2問の解説とﾌｨｰﾄﾞﾊﾞｯｸは、ｸｲｽﾞに表示する所がないため読み込みませんでした\r\n"
             u"5問目「川」: 正解「信濃川」だけを読み、ほかの答え「しなのがわ」は読み込みませんでした\r\n"
             u"7問目「ここから地理」: 説明 (description) は問題ではないため読み飛ばしました"_s.arg(
                 QDir::toNativeSeparators(bank)));
    QTreeWidget* list = step.list();
    QCOMPARE(list->topLevelItemCount(), 6);
    // Renaming a picture is not enough: the img tag in the question has to follow it to
    // images/image-2.png, or the page would show the quiz's own picture.
    QCOMPARE(list->topLevelItem(0)->text(0),
             u"<p>この地図の<b>首都</b>は？<img src=\"images/image-2.png\" alt=\"地図\"></p>"_s);
    QCOMPARE(list->topLevelItem(1)->toolTip(0),
             u"画像などのﾌｧｲﾙ: images/image-3.png, images/地図 1.png, images/sub/pic.png"_s);
    const QMap<QString, QByteArray>& added = m_editor->document.AddedFiles;
    // QMap returns its keys sorted, so this order differs from the one in the tooltip above, where
    // the Japanese name comes before the sub folder.
    QCOMPARE(added.keys(), (QStringList{u"images/image-2.png"_s, u"images/image-3.png"_s, u"images/sub/pic.png"_s,
                                        u"images/地図 1.png"_s}));
    // The two added pictures differ in content, so each needs a name of its own. One overwriting
    // the other would show here as the wrong bytes.
    QCOMPARE(added.value(u"images/image-2.png"_s), "map one"_ba);
    QCOMPARE(added.value(u"images/image-3.png"_s), "map two"_ba);
    // Nothing in the quiz's folder changes before the site is written.
    QCOMPARE(TestFiles::read(m_dir->filePath(u"images/image.png"_s)), "a picture of the quiz's own"_ba);
    QCOMPARE(QDir(m_dir->filePath(u"images"_s)).entryList(QDir::Files), QStringList{u"image.png"_s});
}

// Texts read from data.js hold its backslashes; the file holds what the
// student sees.
void TestQuestionBanks::writesTheListAsTheStudentSeesIt()
{
    Wizard_1 step(m_editor->context());
    // In memory the first text is He said \"hi\" and the answer is C:\\temp, with the backslashes
    // data.js needs. The export must turn them into He said "hi" and C:\temp. The empty second
    // choice checks that a gap is kept.
    step.appendRow(u"He said \\\"hi\\\""_s, {u"C:\\\\temp"_s, QString(), u"3"_s});
    step.appendRow(u"a,b"_s, {u"x"_s});
    const QString path = m_dir->filePath(u"書き出し.csv"_s);
    m_editor->files.answer(path);
    click(&step, u"export_b"_s);

    const ScriptedFileChooser::Asked& asked = m_editor->files.asked().first();
    QCOMPARE(asked.kind, ScriptedFileChooser::Kind::Save);
    QCOMPARE(asked.request.caption, u"問題をﾌｧｲﾙに書き出す"_s);
    QCOMPARE(asked.request.filter, QuestionFormats::saveFilter());
    QCOMPARE(m_editor->prompter.texts(),
             QStringList{u"2問を「%1」に書き出しました"_s.arg(QDir::toNativeSeparators(path))});
    // The file starts with the UTF-8 byte order mark and a heading row. Rows are filled up to
    // eleven columns, one question and ten choices, so x is followed by nine commas. CSV doubles
    // the quotes inside a quoted cell, and the comma in "a,b" forces quoting as well.
    QCOMPARE(TestFiles::read(path),
             "\xEF\xBB\xBF"
             "問題,選択肢1(正解),選択肢2,選択肢3,選択肢4,選択肢5,選択肢6,選択肢7,選択肢8,選択肢9,選択肢10\r\n"
             "\"He said \"\"hi\"\"\",C:\\temp,,3,,,,,,,\r\n"
             "\"a,b\",x,,,,,,,,,\r\n");
}

void TestQuestionBanks::asksBeforeReplacingAFile()
{
    Wizard_1 step(m_editor->context());
    step.appendRow(u"Q"_s, {u"A"_s});
    const QString path = m_dir->filePath(u"q.gift"_s);
    TestFiles::write(path, "mine");
    // The answers are used in order: No for the first export, Yes for the second. The path is
    // queued twice because each click asks the chooser again.
    m_editor->prompter = ScriptedPrompter({Prompt::Answer::No, Prompt::Answer::Yes});
    m_editor->files.answer(path);
    m_editor->files.answer(path);
    click(&step, u"export_b"_s);
    // After a No the old content must be untouched, so the question has to come before the file is
    // opened for writing.
    QCOMPARE(TestFiles::read(path), QByteArray("mine"));
    click(&step, u"export_b"_s);
    // The new content replaces the old one completely, with nothing of "mine" left behind. GIFT
    // puts the title between double colons and marks the right answer with an equals sign.
    QCOMPARE(TestFiles::read(path), QByteArray("\xEF\xBB\xBF::Q1::Q {=A}\n\n"));
    const QList<Prompt>& asked = m_editor->prompter.asked();
    // Two overwrite questions and, after the second export, the report that the file was written.
    // The declined export must not report anything.
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked[0].buttons, Prompt::Buttons::YesNo);
    QCOMPARE(asked[0].text, u"「%1」は既にあります。\r\n\r\n上書きしますか？"_s.arg(QDir::toNativeSeparators(path)));
}

// Provides main() with the application object that the widgets and the clipboard need. The moc
// output follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestQuestionBanks)
#include "tst_QuestionBanks.moc"

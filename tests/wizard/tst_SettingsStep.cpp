/*
 * Drives the Wizard_2 dialog through its child widgets, found by object name, and checks what
 * pressing next_b leaves in the QuizSettings of the editor's document. Each test gets a new
 * TestEditor from init(), builds the step on its context, then sets widget texts and positions,
 * clicks, and reads document, prompter and WizardCancelled. The flag is shared global state:
 * init() sets it to true, so finding it false proves the step went on. Settings come from the
 * defaults, or from a data.js once EditPath names one, and that must be set before the step is
 * built.
 */
#include "Fixtures.h"
#include "ModalDriver.h"
#include "SampleQuiz.h"
#include "TestEditor.h"
#include "UpDown.h"
#include "WizardCancelled.h"
#include "Wizard_2.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QComboBox* combo(QWidget* w, int i)
{
    // The index is part of the object name, so 1 looks for "Combo1(1)". No match gives null, and
    // the callers use the result at once, so pass an index the step really has.
    return w->findChild<QComboBox*>(u"Combo1(%1)"_s.arg(i));
}

UpDown* upDown(QWidget* w, const QString& name)
{
    return w->findChild<UpDown*>(name);
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each data
// row. A slot ending in _data fills the table for the slot of the same name without that ending.
class TestSettingsStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensWithTheDefaults();
    void storesTheDefaults();
    void refusesForbiddenPathCharacters_data();
    void refusesForbiddenPathCharacters();
    void acceptsWebAddresses();
    void storesFreeTextsEscaped();
    void storesTheChosenPositions();
    void spinnersStopAtTheirEnds();
    void loadsTheFileInTheEditFlow();
    void bringsLoadedNumbersIntoRange_data();
    void bringsLoadedNumbersIntoRange();
    void cancelLeavesTheSettings();

private:
    // Owned here and replaced by init(). Steps are built on its context(), so it has to outlive
    // them; they are locals of the test functions and go first.
    std::unique_ptr<TestEditor> m_editor;
};

void TestSettingsStep::cleanup()
{
    // Polls while events are processed, so a window whose closing is still queued neither fails
    // the test nor shows up in the next one.
    QTRY_VERIFY(noWindowOpen());
}

void TestSettingsStep::init()
{
    m_editor = std::make_unique<TestEditor>();
    // The flag outlives a single test. Starting from true makes both checks meaningful: a stored
    // step must have cleared it, and a refused or cancelled one must have left it set.
    WizardCancelled = true;
}

void TestSettingsStep::opensWithTheDefaults()
{
    Wizard_2 step(m_editor->context());
    QCOMPARE(step.windowTitle(), u"ｸｲｽﾞ制作ｳｲｻﾞｰﾄﾞ(2)\u3000-ｸｲｽﾞ設定-"_s);
    QCOMPARE(text(&step, u"S_tei(0)"_s), u"10"_s);
    QCOMPARE(text(&step, u"S_tei(2)"_s), u"15"_s);
    QCOMPARE(text(&step, u"S_tei(3)"_s), u"ct1.gif"_s);
    QCOMPARE(text(&step, u"S_tei(6)"_s), u"../index.html"_s);
    // The spaces at both ends belong to the item's text and are compared as well.
    QCOMPARE(combo(&step, 0)->currentText(), u" 1 - 時間制限あり "_s);
    QCOMPARE(combo(&step, 1)->currentText(), u" 0 - 正誤及び正解の表示 "_s);
    QCOMPARE(combo(&step, 1)->itemText(2), u" 2 - 両非表示 "_s);
    QCOMPARE(text(&step, u"Label6"_s), u"前問題の正誤 (○or×)\n\u3000\u3000\u3000\u3000\u3000および、正解の表示設定"_s);
    QCOMPARE(text(&step, u"mae_comment"_s), u"あなたの評価は\u3000「<B>"_s);
    QCOMPARE(text(&step, u"rank(0)"_s), u"Ｓ"_s);
    QCOMPARE(text(&step, u"rank(10)"_s), u"Ｊ"_s);
    QCOMPARE(text(&step, u"mark2"_s), u"□"_s);
    // The count cannot be typed, which is why other tests change it through UpDown1.
    QVERIFY(step.findChild<QLineEdit*>(u"S_tei(0)"_s)->isReadOnly());
    QCOMPARE(upDown(&step, u"UpDown1"_s)->maximum(), 1000);
    QCOMPARE(upDown(&step, u"UpDown2"_s)->maximum(), 100);
}

void TestSettingsStep::storesTheDefaults()
{
    Wizard_2 step(m_editor->context());
    click(&step, u"next_b"_s);
    QVERIFY(!WizardCancelled);
    QVERIFY(m_editor->prompter.asked().isEmpty());
    // Compares the whole round trip from settings to widgets and back, so escaping on the way out
    // must leave the default texts as they were.
    QCOMPARE(m_editor->document.QuizSettings, QuizSettings::defaults());
}

void TestSettingsStep::refusesForbiddenPathCharacters_data()
{
    QTest::addColumn<QString>("image1");
    QTest::addColumn<QString>("image2");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("sentence");

    const QString timer = u"ﾀｲﾏｰに使用する画像のﾊﾟｽに、使用できない文字を使用しています"_s;
    const QString back = u"戻り先のﾊﾟｽに、使用できない文字を使用しています"_s;
    // Two fields are wrong at once, and the timer sentence is expected: the images are checked
    // before the return path.
    QTest::newRow("> in the first image, the return path wrong too")
        << u"a>b.gif"_s << u"ct2.gif"_s << u"x|y"_s << timer;
    QTest::newRow("quote in the second image") << u"ct1.gif"_s << u"\"b.gif"_s << u"../index.html"_s << timer;
    QTest::newRow("apostrophe in an image") << u"it's.gif"_s << u"ct2.gif"_s << u"../index.html"_s << timer;
    // Gives each of the eight characters its own row, with a path such as "a?", so a failure names
    // the character that slipped through.
    for (const QString& c : {u"\\"_s, u"?"_s, u"<"_s, u">"_s, u"*"_s, u"|"_s, u"\""_s, u"'"_s})
        QTest::addRow("%s in the return path", qPrintable(c)) << u"ct1.gif"_s << u"ct2.gif"_s << (u"a"_s + c) << back;
}

void TestSettingsStep::refusesForbiddenPathCharacters()
{
    QFETCH(QString, image1);
    QFETCH(QString, image2);
    QFETCH(QString, back);
    QFETCH(QString, sentence);

    // A copy, not a reference, since it is compared with the document after the click.
    const QuizSettings before = m_editor->document.QuizSettings;
    Wizard_2 step(m_editor->context());
    setText(&step, u"S_tei(3)"_s, image1);
    setText(&step, u"S_tei(4)"_s, image2);
    setText(&step, u"S_tei(6)"_s, back);
    click(&step, u"next_b"_s);

    // Exactly one question: the step stops at the first bad path instead of listing them all.
    QCOMPARE(m_editor->prompter.asked().size(), 1);
    const Prompt& message = m_editor->prompter.asked().first();
    QCOMPARE(message.text, sentence + u"\r\n\r\n\\?<>*|\"'"_s);
    QCOMPARE(message.title, u"Mondora Dided"_s);
    QCOMPARE(message.icon, Prompt::Icon::None);
    QVERIFY(WizardCancelled);
    QCOMPARE(m_editor->document.QuizSettings, before);
    QCOMPARE(text(&step, u"S_tei(6)"_s), back);
}

void TestSettingsStep::acceptsWebAddresses()
{
    Wizard_2 step(m_editor->context());
    // The colon and slashes of an address, and the Japanese letters of the next path, are outside
    // the refused set and must be stored unchanged.
    setText(&step, u"S_tei(6)"_s, u"https://example.org/top/index.html"_s);
    setText(&step, u"S_tei(3)"_s, u"C:/images/残り.gif"_s);
    click(&step, u"next_b"_s);
    QVERIFY(!WizardCancelled);
    QCOMPARE(m_editor->document.QuizSettings.B_pass, u"https://example.org/top/index.html"_s);
    QCOMPARE(m_editor->document.QuizSettings.imgN, u"C:/images/残り.gif"_s);
}

void TestSettingsStep::storesFreeTextsEscaped()
{
    Wizard_2 step(m_editor->context());
    setText(&step, u"mae_comment"_s, u"<I>\"評価\"</I>"_s);
    setText(&step, u"rank(4)"_s, u"'惜しい'"_s);
    // Typed as a backslash followed by a quote. It is expected back unchanged, so a quote that
    // already has its backslash gets no second one, while the bare quotes in the other texts gain
    // one.
    setText(&step, u"ato_comment"_s, u"既に\\\"済み"_s);
    setText(&step, u"mark1"_s, u"<font color=\"red\">●</font>"_s);
    click(&step, u"next_b"_s);
    const QuizSettings& s = m_editor->document.QuizSettings;
    QCOMPARE(s.msg, u"<I>\\\"評価\\\"</I>"_s);
    QCOMPARE(s.comment[4], u"\\'惜しい\\'"_s);
    QCOMPARE(s.msg2, u"既に\\\"済み"_s);
    QCOMPARE(s.tM, u"<font color=\\\"red\\\">●</font>"_s);
}

void TestSettingsStep::storesTheChosenPositions()
{
    Wizard_2 step(m_editor->context());
    combo(&step, 0)->setCurrentIndex(0);
    combo(&step, 1)->setCurrentIndex(2);
    click(&step, u"next_b"_s);
    const QuizSettings& s = m_editor->document.QuizSettings;
    QCOMPARE(s.timeC, u"0"_s);
    QCOMPARE(s.ans, u"2"_s);
    // The seconds keep their default of 15 even though timeC is now 0; the first combo does not
    // clear them.
    QCOMPARE(s.Max_T, u"15"_s);
}

void TestSettingsStep::spinnersStopAtTheirEnds()
{
    Wizard_2 step(m_editor->context());
    click(&step, u"UpDown1_up"_s);
    QCOMPARE(text(&step, u"S_tei(0)"_s), u"11"_s);
    UpDown* seconds = upDown(&step, u"UpDown2"_s);
    // Sets the value to the lower end, so the click on down has nowhere to go and 1 must stay. The
    // same is done with up at 100.
    seconds->setValue(1);
    click(&step, u"UpDown2_down"_s);
    QCOMPARE(text(&step, u"S_tei(2)"_s), u"1"_s);
    seconds->setValue(100);
    click(&step, u"UpDown2_up"_s);
    QCOMPARE(text(&step, u"S_tei(2)"_s), u"100"_s);
    click(&step, u"next_b"_s);
    QCOMPARE(m_editor->document.QuizSettings.EndQ_N, u"11"_s);
    QCOMPARE(m_editor->document.QuizSettings.Max_T, u"100"_s);
}

void TestSettingsStep::loadsTheFileInTheEditFlow()
{
    const QString path = Fixtures::path(u"data-js/custom-settings/data.js"_s);
    m_editor->document.EditPath = path;
    Wizard_2 step(m_editor->context());
    QCOMPARE(step.windowTitle(), path + u" - 設定データー"_s);
    QCOMPARE(text(&step, u"S_tei(0)"_s), u"20"_s);
    QCOMPARE(combo(&step, 0)->currentIndex(), 0);
    QCOMPARE(combo(&step, 1)->currentIndex(), 2);
    // The box shows the text as the file holds it, backslashes included; loading does not undo the
    // escaping.
    QCOMPARE(text(&step, u"mae_comment"_s), u"<I>\\\"評価\\\"</I>は"_s);
    QCOMPARE(text(&step, u"rank(4)"_s), u"\\'惜しい\\'"_s);

    click(&step, u"next_b"_s);
    QuizDocument expected;
    SampleQuiz::fill(u"custom-settings"_s, expected);
    // Texts read back keep their one backslash: escaping leaves them alone.
    QCOMPARE(m_editor->document.QuizSettings, expected.QuizSettings);
}

void TestSettingsStep::bringsLoadedNumbersIntoRange_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("timer");
    QTest::addColumn<int>("report");

    // Numbers outside a range move to its nearest end: 5000 becomes 1000, 101 becomes 100, and in
    // the next row 0 and -3 both become 1.
    QTest::newRow("above the ranges") << QByteArray("var EndQ_N=5000;\r\nvar Max_T=101;\r\n") << u"1000"_s << u"100"_s
                                      << 1 << 0;
    QTest::newRow("below the ranges") << QByteArray("var EndQ_N=0;\r\nvar Max_T=-3;\r\n") << u"1"_s << u"1"_s << 1 << 0;
    // Values that cannot be used give way to the defaults: x to 10, on to position 1, and 7, which
    // is no position of the second combo, to 0. Max_T is absent and stays 15.
    QTest::newRow("not numbers") << QByteArray("var EndQ_N=x;\r\nvar timeC=on;\r\nvar ans=7;\r\n") << u"10"_s << u"15"_s
                                 << 1 << 0;
    QTest::newRow("valid positions") << QByteArray("var timeC=0;\r\nvar ans=1;\r\n") << u"10"_s << u"15"_s << 0 << 1;
}

void TestSettingsStep::bringsLoadedNumbersIntoRange()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, count);
    QFETCH(QString, seconds);
    QFETCH(int, timer);
    QFETCH(int, report);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"data.js"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines);
    // Closing flushes the lines to disk before the step reads them. The temporary directory lives
    // until the function ends, so the file is there throughout.
    file.close();
    m_editor->document.EditPath = path;

    Wizard_2 step(m_editor->context());
    QCOMPARE(text(&step, u"S_tei(0)"_s), count);
    QCOMPARE(text(&step, u"S_tei(2)"_s), seconds);
    QCOMPARE(combo(&step, 0)->currentIndex(), timer);
    QCOMPARE(combo(&step, 1)->currentIndex(), report);
    click(&step, u"next_b"_s);
    // Pressing next_b stores the corrected numbers, not those in the file.
    QCOMPARE(m_editor->document.QuizSettings.EndQ_N, count);
    QCOMPARE(m_editor->document.QuizSettings.timeC, QString::number(timer));
}

void TestSettingsStep::cancelLeavesTheSettings()
{
    // Differs from the default of 10, so a step that wrote the defaults back on cancelling would
    // be noticed.
    m_editor->document.QuizSettings.EndQ_N = u"3"_s;
    const QuizSettings before = m_editor->document.QuizSettings;
    for (const char* how : {"cancel", "close box"}) {
        Wizard_2 step(m_editor->context());
        setText(&step, u"mae_comment"_s, u"変えた"_s);
        ModalDriver driver;
        // Set up before exec(), which blocks until the dialog closes; the action has to run from
        // inside that call.
        driver.expect(u"Wizard_2"_s, [how](QWidget* w) {
            if (qstrcmp(how, "cancel") == 0)
                click(w, u"Command1"_s);
            else
                w->close();
        });
        step.exec();
        QVERIFY(driver.finished());
        QVERIFY(WizardCancelled);
        QCOMPARE(m_editor->document.QuizSettings, before);
    }
}

// Q_OBJECT is used in a .cpp, so the generated moc code has to be included here, after the class
// it describes.
QTEST_MAIN(TestSettingsStep)
#include "tst_SettingsStep.moc"

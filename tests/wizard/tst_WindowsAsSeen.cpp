/*
 * Builds the editor's windows and standard dialogs and checks what a person meets: Japanese button
 * texts, Escape, tab order, resizing, font choice, layout and accessible names. Most data rows
 * carry a window's name, which factoryFor() turns back into a constructor from allWindows(); the
 * test then owns the new window and inspects its child widgets. initTestCase() installs the
 * translation and the application font that later tests rely on. Message box tests queue their
 * answer before asking, because the question blocks until a button is pressed.
 */
#include "Form1.h"
#include "HelpWindow.h"
#include "JapaneseTranslations.h"
#include "MessageBoxPrompter.h"
#include "ModalDriver.h"
#include "TestEditor.h"
#include "UiFont.h"
#include "Wizard_1.h"
#include "Wizard_2.h"
#include "Wizard_3.h"
#include "folda_Name.h"
#include "frmAbout.h"
#include "m_dai.h"
#include "m_dai_hen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using WindowFactory = std::function<QWidget*(EditorContext)>;

// Pairs a window's name, used both as a row label and as the key factoryFor() searches for, with a
// function that makes a new window. Whoever calls make owns the result.
struct Window
{
    const char* name;
    WindowFactory make;
};

// The layout and accessible name tests loop over this list, so a window added here is covered by
// them at once. The Escape, tab order and resizing tests name their windows themselves and need a
// row of their own.
QList<Window> allWindows()
{
    return {
        {"Form1", [](EditorContext c) -> QWidget* { return new Form1(c); }},
        {"Wizard_1", [](EditorContext c) -> QWidget* { return new Wizard_1(c); }},
        {"Wizard_2", [](EditorContext c) -> QWidget* { return new Wizard_2(c); }},
        {"Wizard_3", [](EditorContext c) -> QWidget* { return new Wizard_3(c); }},
        {"m_dai", [](EditorContext c) -> QWidget* { return new m_dai(c); }},
        {"m_dai_hen",
         [](EditorContext c) -> QWidget* {
             // Besides the context, this window takes a question and its list of answers, so it
             // gets sample ones.
             return new m_dai_hen(c, u"問題"_s, {u"正解"_s, u"x"_s});
         }},
        {"folda_Name", [](EditorContext c) -> QWidget* { return new folda_Name(c); }},
        {"frmAbout", [](EditorContext) -> QWidget* { return new frmAbout; }},
        {"HelpWindow", [](EditorContext) -> QWidget* { return new HelpWindow; }},
    };
}

// Returns the constructor for a row's window name. An unknown name gives an empty function, and
// calling that throws std::bad_function_call, so the names in the data rows must match
// allWindows() exactly.
WindowFactory factoryFor(const QString& name)
{
    for (const Window& w : allWindows()) {
        if (QLatin1StringView(w.name) == name)
            return w.make;
    }
    return {};
}

// The controls a person sees and works with; containers are left out.
bool isControl(const QWidget* w)
{
    // The base classes cover their kinds: check boxes and push buttons count as abstract buttons,
    // trees and lists as scroll areas.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w);
}

QList<QWidget*> visibleControls(QWidget* window)
{
    QList<QWidget*> controls;
    // The search goes down through all levels, so both parent and grandparent are tested: a widget
    // placed in a viewport has the view itself as its grandparent. isVisibleTo() asks whether a
    // widget would show along with the window, so it also works before the window is shown.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The parts of a scrolling view (its viewport, its bars) belong to it.
        if (w->isVisibleTo(window) && isControl(w) && !qobject_cast<QAbstractScrollArea*>(w->parentWidget()) &&
            !qobject_cast<QAbstractScrollArea*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            controls << w;
    }
    return controls;
}

// A widget's own position is relative to its parent. Mapping it to the window lets controls from
// different containers be compared with each other.
QRect inWindow(QWidget* w, QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Names a control in a failure message. The position is the one within its parent, so it can
// differ from the window coordinates the layout test compares. Controls other than labels and
// buttons show an empty text.
QString describe(QWidget* w)
{
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    return u"%1 \"%2\" %3,%4 %5x%6"_s.arg(w->objectName(), text)
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

// Why a control's text does not fit the room it is given, or nothing.
QString textProblem(QWidget* w)
{
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // Rich text is left out because the plain measurement below would count its tags as
        // letters.
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
            return {};
        const QRect room = l->contentsRect();
        // Keeps the label's horizontal alignment and wrapping but measures from the top, so the
        // height found is that of the text alone.
        const int flags =
            int(l->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | (l->wordWrap() ? Qt::TextWordWrap : 0);
        // The width is the label's real one and the height practically unlimited, so wrapped text
        // can run down as far as it needs. If it takes three lines of 15 pixels, the result is 45
        // high, and a label with room for 40 is reported. A word too long to wrap shows up as
        // excess width instead.
        const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 100000), flags, l->text());
        if (needed.width() > room.width() || needed.height() > room.height())
            return u"needs %1x%2"_s.arg(needed.width()).arg(needed.height());
        return {};
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QString text = b->text();
        // The ampersand marks the shortcut letter and takes no room on the screen.
        text.remove(u'&');
        if (text.isEmpty())
            return {};
        // Buttons do not wrap their text, so it is measured with no limit on either side and then
        // compared with the button's full size.
        const QRect needed = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
        // A check box's text stands beside its indicator.
        const int indicator = qobject_cast<QCheckBox*>(w)
                                  ? w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                                        w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w)
                                  : 0;
        if (needed.width() + indicator > b->width() || needed.height() > b->height())
            return u"needs %1x%2"_s.arg(needed.width() + indicator).arg(needed.height());
    }
    // Line edits, combo boxes and scrolling views end up here: their content is not measured, and
    // they count as fitting.
    return {};
}

// Lists the object names Tab would visit, in order. The focus chain is a ring through the window
// and its children, so the walk begins just after the window and ends on coming back to the window
// or to the starting widget. The window need not be shown.
QStringList tabChain(QWidget* window)
{
    QStringList names;
    QWidget* first = window->nextInFocusChain();
    QWidget* w = first;
    do {
        // Leaves out what Tab passes over: hidden or disabled widgets and those without tab focus.
        // Comparing window() also drops widgets that live in a window of their own.
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled())
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first && w != window);
    return names;
}

// Answers the message box about to open with the given button, after noting
// the texts of all its buttons.
void answerNextBox(QStringList& texts, QMessageBox::StandardButton answer)
{
    // Runs once an event loop turns, which here is the one inside the message box. So this must be
    // called before the box opens, and the list passed in must still exist then. The texts are
    // read before the click, since the click ends the box.
    QTimer::singleShot(0, [&texts, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        box->button(answer)->click();
    });
}

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each data row. Slots ending
// in _data supply the rows for the slot they are named after.
class TestWindowsAsSeen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void messageBoxButtonsAreJapanese();
    void actionBoxOffersItsActionAndCancel_data();
    void actionBoxOffersItsActionAndCancel();
    void actionBoxOffersItsActionAndOk();
    void fileDialogsAreJapanese();
    void escapeKeepsTheStepOpen_data();
    void escapeKeepsTheStepOpen();
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();
    void fixedWindowsCannotBeResized_data();
    void fixedWindowsCannotBeResized();
    void theUiFontHasJapanese_data();
    void theUiFontHasJapanese();
    void nothingOverlapsOrIsCut_data();
    void nothingOverlapsOrIsCut();
    void everyInputHasAnAccessibleName_data();
    void everyInputHasAnAccessibleName();

private:
    // Supplies the context the windows are built on, so it must outlive them. The tests hold their
    // windows in local pointers, which are gone before init() replaces the editor.
    std::unique_ptr<TestEditor> m_editor;
};

void TestWindowsAsSeen::initTestCase()
{
    // A failure here stops the whole run. Without the translation the button texts would be
    // English, and without the font the measurements would be those of some other one.
    QVERIFY2(JapaneseTranslations::install(*qApp), "qtbase_ja.qm is missing: scripts/install-deps installs it");
    // What a Debian desktop shows Japanese in, at its usual size.
    QVERIFY2(QFontDatabase::families().contains(u"Noto Sans CJK JP"_s),
             "Noto Sans CJK JP is missing: scripts/install-deps installs fonts-noto-cjk");
    QApplication::setFont(QFont(u"Noto Sans CJK JP"_s, 10));
}

void TestWindowsAsSeen::init()
{
    m_editor = std::make_unique<TestEditor>();
}

void TestWindowsAsSeen::cleanup()
{
    // Waits with events running, so that a window still closing is not carried into the next test.
    QTRY_VERIFY(noWindowOpen());
}

void TestWindowsAsSeen::messageBoxButtonsAreJapanese()
{
    MessageBoxPrompter prompter;
    QStringList texts;
    answerNextBox(texts, QMessageBox::No);
    QCOMPARE(prompter.ask(Prompt::yesNo(u"上書き確認"_s, u"上書きしますか？"_s)), Prompt::Answer::No);
    // The order of the buttons in a box depends on the platform's style, so the texts are sorted
    // before they are compared.
    texts.sort();
    QCOMPARE(texts, (QStringList{u"いいえ(&N)"_s, u"はい(&Y)"_s}));

    // answerNextBox() adds to the list, so the texts of the first box have to go first.
    texts.clear();
    answerNextBox(texts, QMessageBox::Ok);
    prompter.tell(Prompt::notice(u"Mondora Dided"_s, u"保存が終了しました"_s));
    QCOMPARE(texts, QStringList{u"OK"_s});
}

void TestWindowsAsSeen::actionBoxOffersItsActionAndCancel_data()
{
    QTest::addColumn<bool>("takeAction");
    QTest::newRow("the action") << true;
    QTest::newRow("cancel") << false;
}

// A long list of problems shows its first lines and keeps them all in the
// box's details.
void TestWindowsAsSeen::actionBoxOffersItsActionAndCancel()
{
    QFETCH(bool, takeAction);
    QStringList lines;
    // Thirty numbered lines are more than the box shows at once, which lets the checks below tell
    // the shortened text from the full one.
    for (int i = 1; i <= 30; ++i)
        lines << u"%1行目: 問題「q」の正解が空です"_s.arg(i);
    const QString text = lines.join(u"\r\n"_s);
    QStringList texts;
    QString shown;
    QString details;
    // Queued before ask(), which blocks until a button is clicked. The captured locals are filled
    // while it waits and are still alive, because the function cannot go on before the click.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        details = box->detailedText();
        QAbstractButton* action = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            texts << b->text();
            // The action button has a text of its own rather than a standard role to ask for, so
            // it is found by that text. Cancel can be fetched directly.
            if (b->text() == u"問題のない問題だけ追加"_s)
                action = b;
        }
        (takeAction ? action : box->button(QMessageBox::Cancel))->click();
    });
    MessageBoxPrompter prompter;
    const Prompt::Answer answer =
        prompter.ask(Prompt::actionOrCancel(u"Mondora Dided"_s, text, u"問題のない問題だけ追加"_s));
    // The answer type has no value for the action itself: pressing it comes back as Yes, and
    // Cancel as No.
    QCOMPARE(answer, takeAction ? Prompt::Answer::Yes : Prompt::Answer::No);
    texts.sort();
    // The third button is the one QMessageBox adds by itself when it is given a detailed text.
    QCOMPARE(texts, (QStringList{u"キャンセル"_s, u"問題のない問題だけ追加"_s, u"詳細を表示..."_s}));
    QVERIFY(shown.startsWith(lines.first()));
    QVERIFY(!shown.contains(lines.last()));
    // The closing line says that 10 more lines follow. Of the 30 passed in, that leaves the first
    // 20 on show.
    QVERIFY(shown.endsWith(u"…ほか10行"_s));
    // The text went in with CR LF between its lines; the details are expected with a bare line
    // feed.
    QCOMPARE(details, lines.join(u'\n'));
}

// The preview's box when no browser starts: its own button beside OK.
void TestWindowsAsSeen::actionBoxOffersItsActionAndOk()
{
    for (const bool takeAction : {true, false}) {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Makes Enter mean OK, so the extra action has to be chosen on purpose.
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
            QAbstractButton* action = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                texts << b->text();
                if (b->text() == u"ｱﾄﾞﾚｽをｺﾋﾟｰ"_s)
                    action = b;
            }
            (takeAction ? action : box->button(QMessageBox::Ok))->click();
        });
        MessageBoxPrompter prompter;
        const Prompt::Answer answer =
            prompter.ask(Prompt::actionOrOk(u"Mondora Dided"_s, u"http://127.0.0.1:1/index.html"_s, u"ｱﾄﾞﾚｽをｺﾋﾟｰ"_s));
        // Here the other choice comes back as Ok, not as No the way it does for the box with
        // Cancel.
        QCOMPARE(answer, takeAction ? Prompt::Answer::Yes : Prompt::Answer::Ok);
        texts.sort();
        QCOMPARE(texts, (QStringList{u"OK"_s, u"ｱﾄﾞﾚｽをｺﾋﾟｰ"_s}));
    }
}

void TestWindowsAsSeen::fileDialogsAreJapanese()
{
    QFileDialog dialog(nullptr, u"設定ﾌｧｲﾙ(data.js)を開く"_s);
    // A native dialog has no Qt widgets inside to look for; Qt's own one does, and takes its texts
    // from the installed translation.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), u"キャンセル"_s);
    auto* fileNameLabel = dialog.findChild<QLabel*>(u"fileNameLabel"_s);
    QVERIFY(fileNameLabel);
    // Checks that the English text is gone rather than demanding one exact translation.
    QVERIFY2(!fileNameLabel->text().contains(u"File name"_s), qPrintable(fileNameLabel->text()));
}

void TestWindowsAsSeen::escapeKeepsTheStepOpen_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Wizard_1") << u"Wizard_1"_s;
    QTest::newRow("Wizard_2") << u"Wizard_2"_s;
    QTest::newRow("Wizard_3") << u"Wizard_3"_s;
    QTest::newRow("m_dai") << u"m_dai"_s;
    QTest::newRow("m_dai_hen") << u"m_dai_hen"_s;
}

void TestWindowsAsSeen::escapeKeepsTheStepOpen()
{
    QFETCH(QString, window);
    std::unique_ptr<QWidget> w(factoryFor(window)(m_editor->context()));
    auto* dialog = qobject_cast<QDialog*>(w.get());
    QVERIFY(dialog);
    // Gives the list a row to lose, so the count at the end can show that Escape removed nothing.
    if (auto* list = qobject_cast<Wizard_1*>(dialog))
        list->appendRow(u"typed"_s, {u"answer"_s});
    // Unlike exec(), open() returns at once, which lets the test send its keys while the dialog is
    // up.
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QLineEdit* box = dialog->findChild<QLineEdit*>();
    if (box)
        box->setText(u"typed"_s);
    // Escape goes first to where a person would be typing, if the window has a line edit, and then
    // to the dialog itself.
    QTest::keyClick(box ? static_cast<QWidget*>(box) : dialog, Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // The check that carries the weight: Rejected is 0, which is also the result of a dialog that
    // has not finished, so the result alone could not tell the two apart.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected)); // not finished either way
    if (box)
        QCOMPARE(box->text(), u"typed"_s);
    if (auto* list = dialog->findChild<QTreeWidget*>(u"Q_List"_s))
        QCOMPARE(list->topLevelItemCount(), 1);
    // Closed without a question: the list would ask before its typed row goes.
    dialog->done(QDialog::Rejected);
    QVERIFY(!dialog->isVisible());
}

void TestWindowsAsSeen::tabFollowsTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("order");

    // The expected order for Wizard_2. S_tei(0) is read-only but still takes the focus, and each
    // spinner's up and down buttons follow the box they change.
    QStringList settings{u"S_tei(0)"_s, u"UpDown1_up"_s, u"UpDown1_down"_s, u"Combo1(0)"_s,
                         u"S_tei(2)"_s, u"UpDown2_up"_s, u"UpDown2_down"_s, u"S_tei(3)"_s,
                         u"S_tei(4)"_s, u"Combo1(1)"_s,  u"S_tei(6)"_s,     u"mae_comment"_s};
    for (int i = 0; i <= 10; ++i)
        settings << u"rank(%1)"_s.arg(i);
    settings << u"ato_comment"_s << u"mark1"_s << u"mark2"_s << u"Command1"_s << u"next_b"_s;
    // The picture button belongs to the question's box, and comes after it.
    QStringList question{u"quiz"_s, u"picture"_s};
    // Ten answer boxes, numbered 0 to 9. The same list serves both m_dai and m_dai_hen, so the two
    // must keep the same order.
    for (int i = 0; i < 10; ++i)
        question << u"select_u(%1)"_s.arg(i);
    question << u"ok"_s << u"no_ok"_s;

    QTest::newRow("Form1") << u"Form1"_s
                           << QStringList{u"Q_make"_s, u"edit"_s, u"preview"_s, u"Help_vew"_s, u"version"_s, u"ende"_s};
    QTest::newRow("Wizard_1") << u"Wizard_1"_s << QStringList{u"del"_s,      u"add_Q"_s,    u"hen_Q"_s,    u"Q_List"_s,
                                                              u"import_b"_s, u"export_b"_s, u"Command1"_s, u"next_b"_s};
    QTest::newRow("Wizard_2") << u"Wizard_2"_s << settings;
    QTest::newRow("Wizard_3") << u"Wizard_3"_s
                              << QStringList{u"Drive1"_s,     u"Dir1"_s,      u"Mk_folda"_s,     u"data_js"_s,
                                             u"index_html"_s, u"Quiz_html"_s, u"score_html"_s,   u"main_html"_s,
                                             u"end_html"_s,   u"Check1"_s,    u"offline_html"_s, u"scorm_zip"_s,
                                             u"encoding"_s,   u"review"_s,    u"fixed_time"_s,   u"sheet_pdf"_s,
                                             u"Command2"_s,   u"Command1"_s};
    QTest::newRow("m_dai") << u"m_dai"_s << question;
    QTest::newRow("m_dai_hen") << u"m_dai_hen"_s << question;
    QTest::newRow("folda_Name") << u"folda_Name"_s << QStringList{u"Text1"_s, u"Command1"_s, u"Command2"_s};
}

void TestWindowsAsSeen::tabFollowsTheScreen()
{
    QFETCH(QString, window);
    QFETCH(QStringList, order);
    std::unique_ptr<QWidget> w(factoryFor(window)(m_editor->context()));
    // Compares complete lists, so a control that is missing, added or out of place fails. A new
    // control that takes tab focus needs its name in the row above.
    QCOMPARE(tabChain(w.get()), order);
}

void TestWindowsAsSeen::fixedWindowsCannotBeResized_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("sizable");
    QTest::newRow("Form1") << u"Form1"_s << false;
    QTest::newRow("Wizard_1 has a sizable border") << u"Wizard_1"_s << true;
    QTest::newRow("Wizard_2") << u"Wizard_2"_s << false;
    QTest::newRow("Wizard_3") << u"Wizard_3"_s << false;
    QTest::newRow("m_dai") << u"m_dai"_s << false;
    QTest::newRow("m_dai_hen") << u"m_dai_hen"_s << false;
    QTest::newRow("folda_Name") << u"folda_Name"_s << false;
}

void TestWindowsAsSeen::fixedWindowsCannotBeResized()
{
    QFETCH(QString, window);
    QFETCH(bool, sizable);
    std::unique_ptr<QWidget> w(factoryFor(window)(m_editor->context()));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // A window has a fixed size when its smallest and largest sizes are equal. The maximize button
    // has to agree: present on the sizable window, absent on the others.
    QCOMPARE(w->minimumSize() == w->maximumSize(), !sizable);
    QCOMPARE(bool(w->windowFlags() & Qt::WindowMaximizeButtonHint), sizable);
    w->close();
}

void TestWindowsAsSeen::theUiFontHasJapanese_data()
{
    // The columns hold the system's font family, the families that can show Japanese, and the
    // family expected from the two.
    QTest::addColumn<QString>("system");
    QTest::addColumn<QStringList>("withJapanese");
    QTest::addColumn<QString>("chosen");

    const QStringList windows10{u"MS UI Gothic"_s, u"Meiryo UI"_s, u"Yu Gothic UI"_s};
    // clang-format off
    QTest::newRow("Japanese Windows")      << u"Yu Gothic UI"_s << windows10 << u"Yu Gothic UI"_s;
    QTest::newRow("Japanese Windows 7")    << u"Meiryo UI"_s << QStringList{u"Meiryo UI"_s} << u"Meiryo UI"_s;
    // Segoe UI is not among the Japanese families, so another is chosen. Yu Gothic UI wins
    // although it stands last in the list.
    QTest::newRow("English Windows 10")    << u"Segoe UI"_s << windows10 << u"Yu Gothic UI"_s;
    // Without Yu Gothic UI the choice is Meiryo UI, again ahead of MS UI Gothic, which is listed
    // first.
    QTest::newRow("English Windows 7")     << u"Segoe UI"_s << QStringList{u"MS UI Gothic"_s, u"Meiryo UI"_s} << u"Meiryo UI"_s;
    // MS Gothic can show Japanese but is not taken as a replacement, so the system's family stays.
    QTest::newRow("no Japanese UI font")   << u"Segoe UI"_s << QStringList{u"MS Gothic"_s} << u"Segoe UI"_s;
    QTest::newRow("a Linux desktop")       << u"Noto Sans CJK JP"_s << QStringList{u"Noto Sans CJK JP"_s} << u"Noto Sans CJK JP"_s;
    // clang-format on
}

void TestWindowsAsSeen::theUiFontHasJapanese()
{
    QFETCH(QString, system);
    QFETCH(QStringList, withJapanese);
    QFETCH(QString, chosen);
    // Both inputs are passed in as arguments, so the Windows cases can be checked on a system
    // without those fonts.
    QCOMPARE(UiFont::familyFor(system, withJapanese), chosen);
}

void TestWindowsAsSeen::nothingOverlapsOrIsCut_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    // What a Debian desktop shows Japanese in, and the UI fonts Windows
    // provides for Japanese where this system has them; at a desktop's
    // usual size, and the larger one many choose to read better.
    const QStringList installed = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& family : {u"Noto Sans CJK JP"_s, u"Yu Gothic UI"_s, u"Meiryo UI"_s}) {
        if (!installed.contains(family)) {
            // A family that is not installed still gets one row, with an empty window name. The
            // test turns it into a skip, so the report shows what was not measured.
            QTest::addRow("%s is not installed", qPrintable(family)) << QString() << family << 0;
            continue;
        }
        // Two sizes for each of the nine windows make 18 rows per installed family.
        for (int points : {10, 12}) {
            for (const Window& w : allWindows())
                QTest::addRow("%s in %s at %d pt", w.name, qPrintable(family), points)
                    << QString::fromLatin1(w.name) << family << points;
        }
    }
}

void TestWindowsAsSeen::nothingOverlapsOrIsCut()
{
    QFETCH(QString, window);
    QFETCH(QString, family);
    QFETCH(int, points);
    if (window.isEmpty())
        QSKIP(qPrintable(family + u" is not installed here"_s));
    const QFont usual = QApplication::font();
    // Set before the window is built, so that it is laid out in this font from the start.
    QApplication::setFont(QFont(family, points));
    // A failed check returns from the function at once, and the guard puts the font back even
    // then. The window is declared later and so destroyed first, before the font changes again.
    const auto restore = qScopeGuard([usual] { QApplication::setFont(usual); });
    std::unique_ptr<QWidget> w(factoryFor(window)(m_editor->context()));
    w->show();
    // Positions and sizes are read once the window is really on the screen, with its layout done.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QList<QWidget*> controls = visibleControls(w.get());
    // With no controls the loops below would pass without checking a thing.
    QVERIFY(!controls.isEmpty());
    for (QWidget* c : controls) {
        QVERIFY2(w->rect().contains(inWindow(c, w.get())), qPrintable(describe(c) + u" leaves the window"_s));
        const QString problem = textProblem(c);
        QVERIFY2(problem.isEmpty(), qPrintable(describe(c) + u": text cut off, "_s + problem));
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Starting after i looks at each pair once and never compares a control with itself.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            // Buttons side by side are as high as each other.
            const QRect ra = inWindow(a, w.get());
            const QRect rb = inWindow(b, w.get());
            // Two buttons stand side by side when their vertical ranges share a row of pixels. One
            // from 10 to 39 and one from 30 to 59 do, so their heights must match; one starting at
            // 40 is below the first and may differ.
            if (qobject_cast<QPushButton*>(a) && qobject_cast<QPushButton*>(b) && ra.top() <= rb.bottom() &&
                rb.top() <= ra.bottom())
                QVERIFY2(ra.height() == rb.height(), qPrintable(describe(a) + u" beside "_s + describe(b)));
            // A control inside another overlaps it by nature, as the line edit within an editable
            // combo box does.
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            // Rectangles that merely touch do not intersect: a control covering columns 0 to 99
            // may have a neighbour starting at 100.
            QVERIFY2(!inWindow(a, w.get()).intersects(inWindow(b, w.get())),
                     qPrintable(describe(a) + u" overlaps "_s + describe(b)));
        }
    }
    w->close();
}

void TestWindowsAsSeen::everyInputHasAnAccessibleName_data()
{
    QTest::addColumn<QString>("window");
    for (const Window& w : allWindows())
        QTest::newRow(w.name) << QString::fromLatin1(w.name);
}

void TestWindowsAsSeen::everyInputHasAnAccessibleName()
{
    QFETCH(QString, window);
    std::unique_ptr<QWidget> w(factoryFor(window)(m_editor->context()));
    QStringList names;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // A button with a text can be announced by it. One without, such as a button showing just
        // an arrow or a picture, needs a name as much as a text box does.
        const bool input = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                           (qobject_cast<QAbstractButton*>(c) && qobject_cast<QAbstractButton*>(c)->text().isEmpty());
        // The line edit inside a combo box is passed over, because the combo box itself carries
        // the name.
        if (!input || !c->isVisibleTo(w.get()) || qobject_cast<QComboBox*>(c->parentWidget()))
            continue;
        QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName() + u" has no accessible name"_s));
        // Names have to differ within one window, or a screen reader would announce two inputs
        // alike. The list starts empty for each window, so different windows may use the same
        // name.
        QVERIFY2(!names.contains(c->accessibleName()), qPrintable(c->accessibleName() + u" is used twice"_s));
        names << c->accessibleName();
    }
}

// Provides main() with the QApplication that initTestCase() reaches through qApp. The moc output
// follows because the class is declared in this .cpp.
QTEST_MAIN(TestWindowsAsSeen)
#include "tst_WindowsAsSeen.moc"

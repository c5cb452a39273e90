/*
 * Runs EditorCommandLine::opensNoWindow over a table of argument lists, each turned into the argc
 * and argv that a main function would get.
 */
#include "EditorCommandLine.h"

#include <QByteArrayList>
#include <QTest>

#include <vector>

using namespace Qt::Literals::StringLiterals;

// Which command lines open the editor's window: only Qt's own options do, so
// everything else can be answered without a display.
class TestEditorCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensNoWindow_data();
    void opensNoWindow();
};

void TestEditorCommandLine::opensNoWindow_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("noWindow");
    // clang-format off
    QTest::newRow("nothing") << QByteArrayList{} << false;
    // The value after -style belongs to the option: counted as an argument of its own, it would
    // look like a file name.
    QTest::newRow("Qt's style") << QByteArrayList{"-style", "fusion"} << false;
    QTest::newRow("Qt's style, joined") << QByteArrayList{"--style=fusion", "-reverse"} << false;
    QTest::newRow("Qt's platform") << QByteArrayList{"-platform", "xcb", "-qwindowtitle", "x"} << false;
    QTest::newRow("the checks") << QByteArrayList{"--check-files"} << true;
    // One argument that is not Qt's decides the answer, even behind options that are.
    QTest::newRow("the checks after Qt's options") << QByteArrayList{"-style", "fusion", "--check-files"} << true;
    QTest::newRow("an unknown option") << QByteArrayList{"--bogus"} << true;
    QTest::newRow("a file") << QByteArrayList{"data.js"} << true;
    // -reverse takes no value, so with one it no longer counts as Qt's option.
    QTest::newRow("a flag given a value") << QByteArrayList{"-reverse=yes"} << true;
    // clang-format on
}

void TestEditorCommandLine::opensNoWindow()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, noWindow);
    // As in main, the first entry is the program's name. It has to go in before the pointers are
    // taken, since they point into the list's byte arrays.
    arguments.prepend("mondora");
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    QCOMPARE(EditorCommandLine::opensNoWindow(int(argv.size()), argv.data()), noWindow);
}

// Without a GUI application, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestEditorCommandLine)
#include "tst_EditorCommandLine.moc"

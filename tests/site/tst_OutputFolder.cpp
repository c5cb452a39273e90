/*
 * Runs a folder path in several spellings through OutputFolder::normalized, expecting one trailing
 * separator, and checks that filePath joins a file name onto the same input without doubling it.
 */
#include "OutputFolder.h"

#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestOutputFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endsWithOneSeparator_data();
    void endsWithOneSeparator();
};

void TestOutputFolder::endsWithOneSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("kept");

    // clang-format off
    QTest::newRow("root")              << u"/"_s                << u"/"_s;
    QTest::newRow("subfolder")         << u"/home/作者/ｸｲｽﾞ"_s   << u"/home/作者/ｸｲｽﾞ/"_s;
    QTest::newRow("already ends")      << u"/tmp/quiz/"_s       << u"/tmp/quiz/"_s;
    // Adding a separator only when it is absent would not pass this row: two at the end have to
    // shrink to one.
    QTest::newRow("doubled separator") << u"/tmp/quiz//"_s      << u"/tmp/quiz/"_s;
    QTest::newRow("no folder")         << u""_s                 << u""_s;
    // clang-format on
}

void TestOutputFolder::endsWithOneSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, kept);
    // Folders are given as the system writes them.
    QCOMPARE(OutputFolder::normalized(folder), QDir::toNativeSeparators(kept));
    // With an empty kept value only normalized is checked, not the joined path.
    if (!kept.isEmpty())
        QCOMPARE(OutputFolder::filePath(folder, u"data.js"_s), QDir::toNativeSeparators(kept + u"data.js"_s));
}

QTEST_GUILESS_MAIN(TestOutputFolder)
#include "tst_OutputFolder.moc"

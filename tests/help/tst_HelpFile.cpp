/*
 * Checks that the help page's path is the program folder plus help/KMOA.html, with half-width
 * katakana kept unchanged.
 */
#include "HelpFile.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestHelpFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liesInTheProgramFolder();
};

void TestHelpFile::liesInTheProgramFolder()
{
    QCOMPARE(HelpFile::path(u"/opt/ﾓﾝﾄﾞｰﾗ"_s), u"/opt/ﾓﾝﾄﾞｰﾗ/help/KMOA.html"_s);
}

QTEST_GUILESS_MAIN(TestHelpFile)
#include "tst_HelpFile.moc"

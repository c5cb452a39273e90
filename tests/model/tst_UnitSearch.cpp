/*
 * Checks the two searches of UnitSearch, findAny for a few given units and findInRange for a span
 * of them, which return the index of the first match at or after a start, or -1. Tables hold
 * chosen edge cases with their answers written out. A loop then tries lengths, mark places and
 * starts together and works out the answer from where it put the mark.
 */
#include "UnitSearch.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestUnitSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsTheFirstMark_data();
    void findsTheFirstMark();
    void agreesWithACharacterByCharacterSearch();
    void findsAUnitInARange_data();
    void findsAUnitInARange();
};

void TestUnitSearch::findsTheFirstMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("found");
    QTest::newRow("empty") << QString() << qsizetype(0) << qsizetype(-1);
    QTest::newRow("none among kanji") << u"問題文です。問題文です。問題文です。"_s << qsizetype(0) << qsizetype(-1);
    QTest::newRow("the first unit") << u"~問題"_s << qsizetype(0) << qsizetype(0);
    QTest::newRow("the last of a group of eight") << u"一二三四五六七=九十"_s << qsizetype(0) << qsizetype(7);
    QTest::newRow("the first of the next group") << u"一二三四五六七八=十"_s << qsizetype(0) << qsizetype(8);
    // Two groups of eight take the first 16 units, which leaves the mark as the one unit after
    // them.
    QTest::newRow("in the tail after the groups")
        << u"一二三四五六七八九十十一十二十三~"_s << qsizetype(0) << qsizetype(16);
    QTest::newRow("the earlier of both marks") << u"あい=う~え"_s << qsizetype(0) << qsizetype(2);
    QTest::newRow("from after a mark") << u"あ~い~う"_s << qsizetype(2) << qsizetype(3);
    QTest::newRow("from the mark itself") << u"あ~い"_s << qsizetype(1) << qsizetype(1);
    QTest::newRow("from past the end") << u"あ~"_s << qsizetype(3) << qsizetype(-1);
    // A negative start counts as 0, while a start past the end, as in the row above, finds
    // nothing.
    QTest::newRow("from before the start") << u"~"_s << qsizetype(-4) << qsizetype(0);
    // A unit that holds a mark's byte is not the mark.
    QTest::newRow("a unit sharing a byte") << u"\u7E3D\u3D7E\u7E00"_s << qsizetype(0) << qsizetype(-1);
    // Indices count UTF-16 units, so the emoji takes 0 and 1 and the mark is at 2.
    QTest::newRow("a surrogate pair") << u"\U0001F600="_s << qsizetype(0) << qsizetype(2);
}

void TestUnitSearch::findsTheFirstMark()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, found);
    QCOMPARE(UnitSearch::findAny(text, from, std::array<char16_t, 2>{u'~', u'='}), found);
}

// Every length, every place of a mark and every place to start from, around
// the groups of eight and the last look that overlaps the one before it,
// inside a longer text so that the view's start is not where the string's
// is. A mark before the start is not found, even among the last units.
void TestUnitSearch::agreesWithACharacterByCharacterSearch()
{
    const QString filler = u"漢字かなカナ"_s;
    for (const QChar mark : {QChar(u'<'), QChar(0xFDD3)}) {
        for (int length = 0; length < 40; ++length) {
            QString text;
            // Two units more than the view needs: one before it and at least one after it.
            while (text.size() < length + 2)
                text += filler;
            // Place -1 stands for a text without the mark.
            for (int at = -1; at < length; ++at) {
                QString withMark = text;
                // The view starts at the string's second unit, so place 0 in the view is unit 1
                // here.
                if (at >= 0)
                    withMark[at + 1] = mark;
                const QStringView view = QStringView(withMark).sliced(1, length);
                for (qsizetype from = 0; from <= length; ++from) {
                    // A mark at 3 is found from 3 or before, but from 4 on the answer is -1. Place
                    // -1 gives -1 for every start.
                    const qsizetype expected = at >= from ? at : -1;
                    if (mark == u'<')
                        QCOMPARE(UnitSearch::findAny(view, from, std::array<char16_t, 2>{u'<', u'\\'}), expected);
                    else
                        QCOMPARE(UnitSearch::findInRange(view, from, 0xFDD0, 0xFDD7), expected);
                }
            }
        }
    }
}

void TestUnitSearch::findsAUnitInARange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("found");
    QTest::newRow("empty") << QString() << qsizetype(-1);
    // U+FDCF and U+FDD8 are the neighbours of the range, whose two ends both belong to it.
    QTest::newRow("just below and above") << u"一二三四五六七八\uFDCF\uFDD8九"_s << qsizetype(-1);
    QTest::newRow("the lowest, in the first eight") << u"一二\uFDD0"_s + u"三四五六七八九"_s << qsizetype(2);
    QTest::newRow("the highest, in the second eight")
        << u"一二三四五六七八九\uFDD7"_s + u"十一二三四五六"_s << qsizetype(9);
    QTest::newRow("in the tail") << u"一二三四五六七八\uFDD3"_s << qsizetype(8);
    // The _s literal keeps its full length, so the leading NUL is a unit of the text and does not
    // end it.
    QTest::newRow("units far below the range") << u"\u0000\u0001abc\u3042\uFFFF\uFDD1"_s << qsizetype(7);
}

void TestUnitSearch::findsAUnitInARange()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, found);
    QCOMPARE(UnitSearch::findInRange(text, 0, 0xFDD0, 0xFDD7), found);
}

QTEST_GUILESS_MAIN(TestUnitSearch)
#include "tst_UnitSearch.moc"

/*
 * Holds the control character search to two answers that must agree. The exact one, find, names
 * the first forbidden character as U+ and four hex digits, or gives an empty string. The quick
 * one, mayHoldOne, may stop without cause but must not miss one. A table of hand-picked texts
 * covers the meanings, and a sweep over lengths and positions covers the borders between groups of
 * eight.
 */
#include "ControlCharacters.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestControlCharacters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesTheFirst_data();
    void namesTheFirst();
    void looksAtEveryPlace();
};

void TestControlCharacters::namesTheFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");
    // Whether the quick look stops at it, as it does at every unit below
    // U+0020 and at DEL.
    QTest::addColumn<bool>("looked");
    const QString eight = u"一二三四五六七八"_s;
    QTest::newRow("empty") << QString() << QString() << false;
    // Tab, line feed and carriage return lie below U+0020, so the quick look says true while find
    // still passes them.
    QTest::newRow("tab and line breaks pass") << u"a\tb\r\nc\nd\re"_s + eight << QString() << true;
    QTest::newRow("a space and U+0080 pass") << u" \u0080\u009F"_s + eight << QString() << false;
    // U+7F00 and U+1F00 hold 7F and 1F in their high byte; a look that compared single bytes
    // instead of 16-bit units would stop here.
    QTest::newRow("a unit whose high byte is DEL") << u"\u7F00\u1F00"_s + eight << QString() << false;
    QTest::newRow("NUL first") << u"\u0000"_s + eight << u"U+0000"_s << true;
    QTest::newRow("escape last of the first eight") << u"一二三四五六七\u001B"_s << u"U+001B"_s << true;
    QTest::newRow("after a line break in the same eight") << u"一\n二\u0001"_s + eight << u"U+0001"_s << true;
    QTest::newRow("in the second eight") << eight + u"\u001F"_s + eight << u"U+001F"_s << true;
    // Eight units and one kana put DEL at index 9, past the last full group of eight.
    QTest::newRow("DEL in the tail") << eight + u"あ\u007F"_s << u"U+007F"_s << true;
    QTest::newRow("the first of two") << eight + u"\u0002\u0003"_s << u"U+0002"_s << true;
}

void TestControlCharacters::namesTheFirst()
{
    QFETCH(QString, text);
    QFETCH(QString, found);
    QFETCH(bool, looked);
    QCOMPARE(ControlCharacters::find(text), found);
    QCOMPARE(ControlCharacters::mayHoldOne(text), looked);
}

// A control character at every place of texts of every length around the
// groups of eight, found by both looks.
void TestControlCharacters::looksAtEveryPlace()
{
    const QString filler = u"漢字かなカナ問題"_s;
    for (int length = 0; length < 26; ++length) {
        // The filler is eight units long, so four copies make 32 and first(length) stays within
        // them up to the longest length, 25.
        const QString plain = filler.repeated(4).first(length);
        QVERIFY(!ControlCharacters::mayHoldOne(plain));
        QCOMPARE(ControlCharacters::find(plain), QString());
        for (int at = 0; at < length; ++at) {
            QString text = plain;
            text[at] = QChar(0x7F);
            QVERIFY2(ControlCharacters::mayHoldOne(text), qPrintable(u"%1 at %2"_s.arg(length).arg(at)));
            QCOMPARE(ControlCharacters::find(text), u"U+007F"_s);
        }
    }
}

QTEST_GUILESS_MAIN(TestControlCharacters)
#include "tst_ControlCharacters.moc"

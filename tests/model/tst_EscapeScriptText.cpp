#include "EscapeScriptText.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestEscapeScriptText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escapes_data();
    void escapes();
};

void TestEscapeScriptText::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("empty")                    << u""_s           << u""_s;
    QTest::newRow("nothing to escape")        << u"abc"_s        << u"abc"_s;
    QTest::newRow("two quotes")               << u"a\"b\"c"_s    << u"a\\\"b\\\"c"_s;
    QTest::newRow("quote after quote")        << u"a\"\"b"_s     << u"a\\\"\\\"b"_s;
    QTest::newRow("quote alone")              << u"\""_s         << u"\\\""_s;
    QTest::newRow("quote in first position")  << u"\"x\""_s      << u"\\\"x\\\""_s;
    QTest::newRow("apostrophe")               << u"it's"_s       << u"it\\'s"_s;
    QTest::newRow("apostrophes at both ends") << u"'a'"_s        << u"\\'a\\'"_s;
    QTest::newRow("escaped quote stays")      << u"a\\\"b"_s     << u"a\\\"b"_s;
    QTest::newRow("escaped apostrophe stays") << u"x'\\'"_s      << u"x\\'\\'"_s;
    QTest::newRow("escaped after inserted")   << u"a\"b\\\"c"_s  << u"a\\\"b\\\"c"_s;
    QTest::newRow("likewise")                 << u"x\"\\\""_s    << u"x\\\"\\\""_s;
    QTest::newRow("quote pass first")         << u"\"'"_s        << u"\\\"\\'"_s;
    QTest::newRow("two backslashes")          << u"\\\\\""_s     << u"\\\\\""_s;
    QTest::newRow("html and kana pass")       << u"<B>ｸｲｽﾞ</B>&\t"_s << u"<B>ｸｲｽﾞ</B>&\t"_s;
    // clang-format on
}

void TestEscapeScriptText::escapes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const QString original = text;
    const QString escaped = EscapeScriptText(text);
    QCOMPARE(escaped, expected);
    QCOMPARE(text, original);
    // Escaping what is already escaped changes nothing.
    QCOMPARE(EscapeScriptText(escaped), expected);
}

QTEST_GUILESS_MAIN(TestEscapeScriptText)
#include "tst_EscapeScriptText.moc"

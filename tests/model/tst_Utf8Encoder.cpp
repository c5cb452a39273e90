#include "Utf8Encoder.h"

#include "Utf8Builder.h"

#include "CodePage.h"
#include "SiteEncoding.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestUtf8Encoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesEachForm_data();
    void writesEachForm();
    void agreesWithQtOnMixedText();
    void agreesWithQtOnLongRuns_data();
    void agreesWithQtOnLongRuns();
    void keepsThePrefix();
    void aBuilderWritesItsPartsAsOneText_data();
    void aBuilderWritesItsPartsAsOneText();
    void sitesWriteTheMicrosoftFormsAtEveryPlace();
};

void TestUtf8Encoder::writesEachForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ASCII and the backslash") << u"a\\\"\r\n"_s << QByteArray("a\\\"\r\n");
    QTest::newRow("two bytes: yen sign, e acute") << u"\u00A5\u00E9"_s << QByteArray("\xC2\xA5\xC3\xA9");
    QTest::newRow("three bytes: kana, kanji, full-width tilde")
        << u"\u3042\u6F22\uFF5E"_s << QByteArray("\xE3\x81\x82\xE6\xBC\xA2\xEF\xBD\x9E");
    QTest::newRow("the edges of each form") << u"\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF"_s
                                            << QByteArray("\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF"
                                                          "\xEE\x80\x80\xEF\xBF\xBF");
    QTest::newRow("a pair") << QString::fromUcs4(U"\U0001F600x") << QByteArray("\xF0\x9F\x98\x80x");
    QTest::newRow("a lone high surrogate at the end") << u"a"_s + QChar(0xD800) << QByteArray("a?");
    QTest::newRow("a lone low surrogate") << QChar(0xDC00) + u"a"_s << QByteArray("?a");
    QTest::newRow("a high surrogate before a letter") << QChar(0xDBFF) + u"a"_s << QByteArray("?a");
    QTest::newRow("two high surrogates and a low")
        << QString(QChar(0xD800)) + QChar(0xD800) + QChar(0xDC00) << QByteArray("?\xF0\x90\x80\x80");
}

void TestUtf8Encoder::writesEachForm()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Utf8Encoder::encode(text), bytes);
}

void TestUtf8Encoder::agreesWithQtOnLongRuns_data()
{
    QTest::addColumn<QString>("runOf");
    QTest::addColumn<QString>("others");
    // The highest and lowest three-byte characters in every lane.
    QTest::newRow("kanji") << u"\u0800\u3042\u6F22\uD7FF\uE000\uFF5E\uFFFF\u4E00\u9FA5"_s
                           << u"a\u00A5"_s + QChar(0xDC00);
    QTest::newRow("ASCII") << u"\u0001<a href=\"x\">\u007F"_s
                           << u"\u0080\u00FF\u0100\u07FF\u3042\uFF00"_s + QChar(0xD83D);
}

// Qt's own encoder as the reference. Runs of eight and more characters of
// one form take paths of their own: every length, with a character of
// another form at each place.
void TestUtf8Encoder::agreesWithQtOnLongRuns()
{
    QFETCH(QString, runOf);
    QFETCH(QString, others);
    for (int length = 0; length <= 40; ++length) {
        QString run;
        for (int i = 0; i < length; ++i)
            run += runOf[(i * 5 + length) % runOf.size()];
        QCOMPARE(Utf8Encoder::encode(run), run.toUtf8());
        for (int at = 0; at < length; ++at) {
            for (const QChar other : others) {
                QString text = run;
                text[at] = other;
                QCOMPARE(Utf8Encoder::encode(text), text.toUtf8());
            }
        }
    }
}

void TestUtf8Encoder::agreesWithQtOnMixedText()
{
    // A pair of surrogates at every place of text of mixed forms, across
    // every boundary of eight.
    const QString mixed = u"a\u3042,\u00E9b\u6F22c\uFF5E1\u30A2 \u00A5x\u3001y\u4E00z"_s;
    for (qsizetype at = 0; at <= mixed.size(); ++at) {
        const QString text = mixed.first(at) + u"\U0001F600"_s + mixed.sliced(at);
        QCOMPARE(Utf8Encoder::encode(text), text.toUtf8());
    }
    QRandomGenerator random(20261221);
    const char16_t samples[] = {u'a', u',', 0x00A5, 0x3042, 0x6F22, 0xFF5E, 0xD83D, 0xDE00, 0xDC00, 0xFFFF};
    for (int run = 0; run < 200; ++run) {
        QString text;
        for (int i = int(random.bounded(64)); i > 0; --i)
            text += QChar(samples[random.bounded(int(std::size(samples)))]);
        QCOMPARE(Utf8Encoder::encode(text), text.toUtf8());
    }
}

void TestUtf8Encoder::keepsThePrefix()
{
    QCOMPARE(Utf8Encoder::encode("\xEF\xBB\xBF", u"\u554F"_s), QByteArray("\xEF\xBB\xBF\xE5\x95\x8F"));
    QCOMPARE(Utf8Encoder::encode("\xEF\xBB\xBF", QString()), QByteArray("\xEF\xBB\xBF"));
}

// Parts of every form, each put as it comes, into room made for none of
// them or for a few: the bytes are those of the whole text, the room grown
// as often as it has to be.
void TestUtf8Encoder::aBuilderWritesItsPartsAsOneText_data()
{
    QTest::addColumn<qsizetype>("room");
    QTest::newRow("no room made first") << qsizetype(0);
    QTest::newRow("room for a few units") << qsizetype(5);
    QTest::newRow("room for all") << qsizetype(100000);
}

void TestUtf8Encoder::aBuilderWritesItsPartsAsOneText()
{
    QFETCH(qsizetype, room);
    const QStringList parts{u"::Q"_s,
                            u"1"_s,
                            u"\u554F\u984C\u6587"_s,
                            QString(),
                            u" {="_s,
                            u"\u00E9t\u00E9"_s,
                            u"\U0001F600"_s,
                            QString(QChar(0xD83D)),
                            QString(u"\u3042"_s).repeated(300),
                            u"}\n\n"_s};
    Utf8Builder builder("\xEF\xBB\xBF", room);
    QString whole;
    QRandomGenerator random(20261221);
    for (int k = 0; k < 2000; ++k) {
        const QString& part = parts[random.bounded(int(parts.size()))];
        builder.append(part);
        whole += part;
    }
    QCOMPARE(builder.take(), "\xEF\xBB\xBF" + whole.toUtf8());
    QCOMPARE(builder.take(), QByteArray());
    // Once taken, the builder starts again from nothing.
    builder.append(u"\u554F");
    QCOMPARE(builder.take(), QByteArray("\xE5\x95\x8F"));
}

QTEST_APPLESS_MAIN(TestUtf8Encoder)
// A site's UTF-8 files hold the Microsoft form of each look-alike, as its
// Shift_JIS files do, wherever in a text the look-alike stands.
void TestUtf8Encoder::sitesWriteTheMicrosoftFormsAtEveryPlace()
{
    const QString kana = u"あいうえおかきくけこさしすせそたちつてと"_s;
    for (const auto& [jis, microsoft] : CodePage::lookAlikes) {
        for (qsizetype at = 0; at < kana.size(); ++at) {
            QString text = kana;
            text[at] = QChar(jis);
            QString expected = kana;
            expected[at] = QChar(microsoft);
            QCOMPARE(SiteEncoding::utf8(text), expected.toUtf8());
            // Two of them, the second past the first.
            text[kana.size() - 1] = QChar(jis);
            expected[kana.size() - 1] = QChar(microsoft);
            QCOMPARE(SiteEncoding::utf8(text), expected.toUtf8());
        }
    }
}

#include "tst_Utf8Encoder.moc"

/*
 * Checks which reading TextDecoding::decode chooses for a run of bytes, UTF-8 or code page 932,
 * and what text comes out. The main reference is a second reader: Qt's own UTF-8 decoder where a
 * row expects UTF-8, the CodePage object where it does not. Short inputs are shifted or altered
 * place by place, to meet the spots where bytes are handled in groups. Long inputs are compared
 * with their lines decoded one at a time. The tests share one code page, made in initTestCase
 * before the rows are built.
 */
#include "CodePage.h"
#include "PieceDecoding.h"
#include "TextDecoding.h"

#include <QStringDecoder>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Bytes are read as UTF-8 exactly when Qt's own strict decoder reads them
// without an error and they hold a multi-byte character; then the text is
// the one Qt reads. Everything else is code page 932's.
class TestTextDecoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsAsUtf8OnlyWhatIsUtf8_data();
    void readsAsUtf8OnlyWhatIsUtf8();
    void markedUtf8ReplacesWhatIsNot();
    void aLongRunOfKanaIsCheckedAtEveryPlace_data();
    void aLongRunOfKanaIsCheckedAtEveryPlace();
    void aLongTextReadsAsItsLinesDo_data();
    void aLongTextReadsAsItsLinesDo();

private:
    std::unique_ptr<CodePage> m_cp;
};

void TestTextDecoding::initTestCase()
{
    // Qt Test runs initTestCase before the data functions, so the code page already exists when
    // aLongTextReadsAsItsLinesDo_data encodes a line with it.
    m_cp = CodePage::cp932();
}

void TestTextDecoding::readsAsUtf8OnlyWhatIsUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");

    const QByteArray kanji = u"日本語の問題"_s.toUtf8();
    QTest::newRow("ascii only") << QByteArray("abc,def\r\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("kana and kanji") << kanji << true;
    QTest::newRow("two-byte") << QByteArray("caf\xC3\xA9") << true;
    QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80 smile") << true;
    QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("noncharacters") << QByteArray("\xEF\xBF\xBE\xEF\xBF\xBF") << true;
    // The literal is split because a hex escape takes in the hex digits that follow it: unsplit,
    // the b would become part of the \xBF escape.
    QTest::newRow("inner byte order mark") << QByteArray("a\xEF\xBB\xBF"
                                                         "b")
                                           << true;
    QTest::newRow("after eight ascii") << QByteArray("12345678\xE3\x81\x82") << true;
    // The bit pattern is that of a four-byte character, but it would be U+110000, one past the
    // last code point.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << false;
    // The overlong rows spell a character in more bytes than it needs: C0 80 would be U+0000, C1
    // BF U+007F, E0 80 AF U+002F and F0 8F BF BF U+FFFF.
    QTest::newRow("overlong two") << QByteArray("\xC0\x80") << false;
    QTest::newRow("overlong C1") << QByteArray("\xC1\xBF") << false;
    QTest::newRow("overlong three") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("overlong four") << QByteArray("\xF0\x8F\xBF\xBF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80"
                                                     "b")
                                       << false;
    // Leaves two bytes of the last character's three, a fault that shows at the very end of the
    // input.
    QTest::newRow("cut at the end") << kanji.chopped(1) << false;
    QTest::newRow("cut inside") << QByteArray("\xE3\x81"
                                              "a")
                                << false;
    // The six characters before it take 18 bytes, so two whole groups of eight are valid before
    // the bad byte comes.
    QTest::newRow("valid then not, past eight") << kanji + QByteArray("\xFF") << false;
    QTest::newRow("code page 932") << QByteArray("\x93\xfa\x96\x7b\x8c\xea") << false;
    // The first three bytes are a valid UTF-8 kana, but the 0x82 after them is a continuation byte
    // without a lead, so the whole input goes to the code page.
    QTest::newRow("code page 932 like UTF-8") << QByteArray("\xe3\x81\x82\x82\xa0") << false;
}

void TestTextDecoding::readsAsUtf8OnlyWhatIsUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);

    // Also at every offset from the eight-byte runs.
    for (int pad = 0; pad < 9; ++pad) {
        // The padding is ASCII, so it moves the bytes without changing the verdict. With a pad of
        // 4, the two-byte row has its lead byte at index 7 and its continuation at index 8, on
        // both sides of a group's edge.
        const QByteArray input = QByteArray(pad, 'x') + bytes;
        const DecodedText decoded = TextDecoding::decode(input, *m_cp);
        QCOMPARE(decoded.utf8, utf8);
        if (utf8) {
            // Stateless makes a sequence cut off at the end an error; otherwise the decoder would
            // hold it back for a next call.
            QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString expected = qt.decode(input);
            // The decoder runs when its result is turned into a QString, so the error flag means
            // something from here on. It also checks the row itself: one marked as UTF-8 must be
            // accepted by Qt.
            QVERIFY(!qt.hasError());
            QCOMPARE(decoded.text, expected);
            QVERIFY(!decoded.hadUndecodableBytes);
        } else {
            QCOMPARE(decoded.text, m_cp->decode(input).text);
        }
    }
}

void TestTextDecoding::aLongRunOfKanaIsCheckedAtEveryPlace_data()
{
    // Each value is three bytes long, like the kana it replaces, so the kana after it keep their
    // offsets and the fault alone differs.
    QTest::addColumn<QByteArray>("put");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("a kanji") << QByteArray("\xE6\xBC\xA2") << true;
    QTest::newRow("an ASCII letter and two more") << QByteArray("abc") << true;
    QTest::newRow("a two-byte letter and one more") << QByteArray("\xC3\xA9z") << true;
    QTest::newRow("the lowest three-byte form") << QByteArray("\xE0\xA0\x80") << true;
    QTest::newRow("the highest three-byte form") << QByteArray("\xEF\xBF\xBF") << true;
    QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("the last surrogate") << QByteArray("\xED\xBF\xBF") << false;
    // Would be U+07FF, the last character that fits in two bytes; the lowest valid three-byte form
    // above is U+0800.
    QTest::newRow("an overlong form") << QByteArray("\xE0\x9F\xBF") << false;
    QTest::newRow("a lead byte for a continuation") << QByteArray("\xE3\xE3\x82") << false;
    QTest::newRow("a continuation for a lead byte") << QByteArray("\x81\x81\x82") << false;
}

// Kana come in runs that the decoder takes several at a time: a character
// of another form, or a fault, is found at each place of such a run.
void TestTextDecoding::aLongRunOfKanaIsCheckedAtEveryPlace()
{
    QFETCH(QByteArray, put);
    QFETCH(bool, utf8);
    const QByteArray kana("\xE3\x81\x82"); // あ
    // From two on, so that some kana always make the text UTF-8.
    for (int length = 2; length <= 12; ++length) {
        for (int at = 0; at < length; ++at) {
            QByteArray input;
            for (int k = 0; k < length; ++k)
                input += k == at ? put : kana;
            const DecodedText decoded = TextDecoding::decode(input, *m_cp);
            // The message gives the place and the length, since the row's name tells only what was
            // put in.
            QVERIFY2(decoded.utf8 == utf8, qPrintable(u"%1 of %2"_s.arg(at).arg(length)));
            if (utf8)
                QCOMPARE(decoded.text, QString::fromUtf8(input));
        }
    }
}

void TestTextDecoding::markedUtf8ReplacesWhatIsNot()
{
    // Plain ASCII without the mark is reported as not UTF-8; the mark alone turns that round, and
    // it is left out of the text.
    const DecodedText good = TextDecoding::decode("\xEF\xBB\xBF"
                                                  "abc",
                                                  *m_cp);
    QVERIFY(good.utf8);
    QCOMPARE(good.text, u"abc"_s);
    QVERIFY(!good.hadUndecodableBytes);

    // With the mark in front, a bad byte no longer sends the input to the code page: 0xFF becomes
    // one U+FFFD, the letter after it is kept and the flag reports the loss.
    const DecodedText bad = TextDecoding::decode("\xEF\xBB\xBF\xE3\x81\x82\xFF"
                                                 "a",
                                                 *m_cp);
    QVERIFY(bad.utf8);
    QCOMPARE(bad.text, u"あ\uFFFDa"_s);
    QVERIFY(bad.hadUndecodableBytes);
}

void TestTextDecoding::aLongTextReadsAsItsLinesDo_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("lastLine");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("undecodable");

    const QByteArray utf8 = u"問題文の「あいう」、選択肢ｱｲｳ。"_s.toUtf8();
    const QByteArray cp932 = m_cp->encode(u"問題文の「あいう」、選択肢ｱｲｳ。"_s);
    QTest::newRow("UTF-8") << utf8 + "\r\n" << utf8 + "\r\n" << true << false;
    // A single bad byte in the last line changes the reading of the whole text, including the
    // pieces that are valid UTF-8 by themselves.
    QTest::newRow("UTF-8, the last line not") << utf8 + "\n" << utf8 + "\xFF\n" << false << true;
    QTest::newRow("UTF-8, cut at the end") << utf8 + "\n" << utf8.chopped(1) << false << true;
    // Nothing before the last two bytes tells this text from plain ASCII, so the verdict hangs on
    // its last piece.
    QTest::newRow("ASCII, then UTF-8 at the end")
        << QByteArray("var a = 1;\r\n") << QByteArray("\xC3\xA9") << true << false;
    QTest::newRow("code page 932") << cp932 + "\r\n" << cp932 + "\r\n" << false << false;
    QTest::newRow("code page 932, a byte not in the last line") << cp932 + "\n" << cp932 + "\xA0\n" << false << true;
    QTest::newRow("code page 932, a lead byte at the end") << cp932 + "\n" << cp932 + "\x82" << false << true;
    QTest::newRow("code page 932, lines of one byte") << QByteArray("\x82\n") << QByteArray("\n") << false << true;
    QTest::newRow("one long line") << cp932 << cp932 << false << false;
}

// A long text is read in pieces on several threads: it reads as its lines
// read one by one, whatever piece a fault or the last character is in.
void TestTextDecoding::aLongTextReadsAsItsLinesDo()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, lastLine);
    QFETCH(bool, utf8);
    QFETCH(bool, undecodable);

    QByteArray bytes;
    QString expected;
    bool expectedUndecodable = false;
    // Grows the input and the expected text together, so both are made of the same lines in the
    // same order.
    const auto add = [&](const QByteArray& next) {
        bytes += next;
        if (utf8) {
            expected += QString::fromUtf8(next);
            return;
        }
        // Used for valid UTF-8 lines too when the row expects the code page, because the verdict
        // is one for the whole text.
        const DecodedText decoded = m_cp->decode(next);
        expected += decoded.text;
        expectedUndecodable = expectedUndecodable || decoded.hadUndecodableBytes;
    };
    while (bytes.size() < 1500 * 1024)
        add(line);
    // Added once, after at least 1500 KiB of the repeated line, which puts its fault or its lone
    // character at the far end.
    add(lastLine);
    // Cut into many pieces, unless it is one long line.
    QVERIFY(!line.contains('\n') || PieceDecoding::starts(bytes).size() >= 8);

    const DecodedText decoded = TextDecoding::decode(bytes, *m_cp);
    QCOMPARE(decoded.utf8, utf8);
    QCOMPARE(decoded.hadUndecodableBytes, expectedUndecodable);
    // The line-by-line flag comes from the same code page class, so the row's own value is checked
    // as well.
    QCOMPARE(decoded.hadUndecodableBytes, undecodable);
    QCOMPARE(decoded.text.size(), expected.size());
    QVERIFY(decoded.text == expected);
}

QTEST_GUILESS_MAIN(TestTextDecoding)
#include "tst_TextDecoding.moc"

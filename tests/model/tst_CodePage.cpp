/*
 * Checks the cp932 code page, Microsoft's form of Shift_JIS, in both directions, with
 * UnicodeEscape standing in for characters it cannot hold. Most tests share one code page made in
 * initTestCase. What a code page has met before may change the way it works but not its result, so
 * the tests of whole texts and of runs make fresh ones and compare them with characters encoded
 * one at a time. Long inputs test the borders between the pieces in which the decoder reads.
 */
#include "CodePage.h"
#include "UnicodeEscape.h"

#include <QHash>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

class TestCodePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void encodes_data();
    void encodes();
    void decodes_data();
    void decodes();
    void roundTripsWhatItCanHold();
    void aWholeTextIsWrittenAsEachCharacterAlone();
    void runsOfKnownPairsAroundOtherCharacters();
    void escapesCharactersItCannotHold_data();
    void escapesCharactersItCannotHold();
    void withoutFallbackWritesQuestionMark();
    void unescapesWhatItCannotHold_data();
    void unescapesWhatItCannotHold();
    void decodesLongInputsInPieces_data();
    void decodesLongInputsInPieces();

private:
    // Shared between tests, so characters met in one are already known in the next; a test that
    // needs a code page with no past makes its own.
    std::unique_ptr<CodePage> m_cp;
};

void TestCodePage::initTestCase()
{
    m_cp = CodePage::cp932();
}

void TestCodePage::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // clang-format off
    QTest::newRow("ascii")              << u"var x=\"a\\b~\";"_s  << QByteArray("var x=\"a\\b~\";");
    QTest::newRow("hiragana and kanji") << u"あ漢"_s             << QByteArray("\x82\xa0\x8a\xbf");
    // Half-width katakana lie among the single bytes A1 to DF, so these four characters, the
    // voicing mark included, give four bytes.
    QTest::newRow("halfwidth katakana") << u"ｸｲｽﾞ"_s             << QByteArray("\xb8\xb2\xbd\xde");
    QTest::newRow("ideographic space")  << u"\u3000"_s           << QByteArray("\x81\x40");
    // Both characters end in 5C, the code of the backslash. It has to come out as it is, neither
    // doubled nor taken for the start of an escape.
    QTest::newRow("trail byte 5C")      << u"ソ表"_s             << QByteArray("\x83\x5c\x95\x5c");
    // These are not in JIS X 0208 itself; the code page has them under the lead byte 87.
    QTest::newRow("NEC special")        << u"①㈱"_s             << QByteArray("\x87\x40\x87\x8a");
    // The JIS forms and the Microsoft forms of look-alike characters both end
    // up as the Microsoft bytes.
    QTest::newRow("wave dash")          << u"\u301C\uFF5E"_s     << QByteArray("\x81\x60\x81\x60");
    QTest::newRow("minus sign")         << u"\u2212\uFF0D"_s     << QByteArray("\x81\x7c\x81\x7c");
    QTest::newRow("double vertical")    << u"\u2016\u2225"_s     << QByteArray("\x81\x61\x81\x61");
    QTest::newRow("cent")               << u"\u00A2\uFFE0"_s     << QByteArray("\x81\x91\x81\x91");
    QTest::newRow("pound")              << u"\u00A3\uFFE1"_s     << QByteArray("\x81\x92\x81\x92");
    QTest::newRow("not sign")           << u"\u00AC\uFFE2"_s     << QByteArray("\x81\xca\x81\xca");
    // The shared code 81 5C again has the backslash's value as its second byte.
    QTest::newRow("em dash")            << u"\u2014\u2015"_s     << QByteArray("\x81\x5c\x81\x5c");
    // clang-format on
}

void TestCodePage::encodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(m_cp->encode(text, &UnicodeEscape::escape), bytes);
}

void TestCodePage::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("undecodable");

    // clang-format off
    QTest::newRow("empty")              << QByteArray()                      << u""_s             << false;
    // The bytes divide into 41, 82 A0, B8 and 83 5C. The decoder has to go by the lead bytes, or
    // the last one would be read as a backslash.
    QTest::newRow("mixed")              << QByteArray("A\x82\xa0\xb8\x83\x5c") << u"Aあｸソ"_s      << false;
    QTest::newRow("runs of singles between pairs")
        << QByteArray("\x82\xa0\x82\xa2\",\"\x82\xa4" "ab\xb1\x82\xa6\x82\xa8" "c") << u"あい\",\"うabｱえおc"_s << false;
    // Reading gives the Microsoft form, so U+301C does not survive a round trip: it is written as
    // 81 60 and comes back as U+FF5E.
    QTest::newRow("wave dash")          << QByteArray("\x81\x60")            << u"\uFF5E"_s       << false;
    // 80 counts neither as a character nor as a lead byte, so it is replaced alone and the z after
    // it is still read.
    QTest::newRow("lone 80")            << QByteArray("a\x80z")              << u"a\uFFFDz"_s     << true;
    // 20 cannot be a trail byte, so only the lead byte is replaced and the space is read as a
    // character of its own.
    QTest::newRow("bad trail")          << QByteArray("\x82\x20x")           << u"\uFFFD x"_s     << true;
    // A lead byte with nothing after it gives one U+FFFD instead of vanishing.
    QTest::newRow("cut at the end")     << QByteArray("ab\x82")              << u"ab\uFFFD"_s     << true;
    // The length is given because the constructor would otherwise stop at the NUL.
    QTest::newRow("NUL passes")         << QByteArray("a\0b", 3)             << u"a\0b"_s         << false;
    // clang-format on
}

void TestCodePage::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, undecodable);

    const DecodedText decoded = m_cp->decode(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.hadUndecodableBytes, undecodable);
}

void TestCodePage::roundTripsWhatItCanHold()
{
    const QString text = u"問題：「ｸｲｽﾞ」は１０問、①～⑳、髙﨑、≒∵"_s;
    const QByteArray bytes = m_cp->encode(text);
    // An unwritable character would become a question mark, as no fallback is passed. The check
    // cannot be misled by half a character, since trail bytes start at 40, above the question
    // mark's 3F.
    QVERIFY(!bytes.contains('?'));
    QCOMPARE(m_cp->decode(bytes).text, text);
}

// The converter is asked for a text's new characters all at once; what it
// writes is what it writes for each one asked alone, writable or not, the
// look-alikes in their Microsoft forms, in every order.
void TestCodePage::aWholeTextIsWrittenAsEachCharacterAlone()
{
    QString text;
    // The counter is wider than 16 bits because a char16_t would wrap to 0 after FFFF and the loop
    // would not end. Surrogates are left out: side by side they could join into pairs, and the
    // text would no longer be one character per unit.
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            text += QChar(char16_t(c));
    }
    // In this order U+FF5E is met before U+301C, so neither look-alike may depend on the other
    // having come first.
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    for (const QString& whole : {text, reversed}) {
        // Made anew for each order, so that the second text does not find its characters known
        // from the first.
        const std::unique_ptr<CodePage> batch = CodePage::cp932();
        const std::unique_ptr<CodePage> alone = CodePage::cp932();
        QByteArray expected;
        for (const QChar c : whole) {
            // canWrite asks the converter for the one character.
            expected += alone->canWrite(c.unicode()) ? alone->encode(QString(c)) : UnicodeEscape::escape(c.unicode());
        }
        QCOMPARE(batch->encode(whole, &UnicodeEscape::escape), expected);
    }
}

// Known kana and kanji are written four at a time: another character at
// every place of runs of every length, the runs known before or not.
void TestCodePage::runsOfKnownPairsAroundOtherCharacters()
{
    // Thirteen different characters of two bytes each, enough for three groups of four and one
    // left over.
    const QString pairs = u"問題日本の歴史正しいもを選"_s;
    // Each another character, or the characters of a line end.
    const QList<QStringList> others{
        {u"a"_s}, {u"\\"_s}, {u"ｱ"_s}, {u"𠮷"_s}, {u"—"_s}, {QString(QChar(0xD800))}, {u"\r"_s, u"\n"_s}};
    // Each character as a code page that has seen nothing else writes it.
    QHash<QString, QByteArray> alone;
    // Keeps the bytes of each character after the first request, so a fresh code page is made once
    // per character and the expected bytes do not depend on the state of cp.
    const auto writeAlone = [&](const QString& character) {
        if (!alone.contains(character))
            alone.insert(character, CodePage::cp932()->encode(character, &UnicodeEscape::escape));
        return alone.value(character);
    };
    // Even when nothing is known before, cp learns as the loops go on: length 1 brings in 問,
    // length 2 adds 題, and so on, so each length meets one new character at the end of its run.
    for (const bool knownBefore : {false, true}) {
        const std::unique_ptr<CodePage> cp = CodePage::cp932();
        if (knownBefore)
            cp->encode(pairs, &UnicodeEscape::escape);
        for (qsizetype length = 1; length <= pairs.size(); ++length) {
            for (const QStringList& other : others) {
                // From 0, before the run, to length, after it. With length 5 and place 2, two
                // characters of the run come before the other one and three after it.
                for (qsizetype place = 0; place <= length; ++place) {
                    QByteArray expected;
                    for (qsizetype i = 0; i < place; ++i)
                        expected += writeAlone(pairs.at(i));
                    for (const QString& character : other)
                        expected += writeAlone(character);
                    for (qsizetype i = place; i < length; ++i)
                        expected += writeAlone(pairs.at(i));
                    const QString text =
                        pairs.first(place) + other.join(QString()) + pairs.sliced(place, length - place);
                    QCOMPARE(cp->encode(text, &UnicodeEscape::escape), expected);
                }
            }
        }
    }
}

void TestCodePage::escapesCharactersItCannotHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // clang-format off
    QTest::newRow("emoji")                  << u"a😀b"_s           << QByteArray("a\\uD83D\\uDE00b");
    // 𠮷 is U+20BB7, two UTF-16 units, and so takes two escapes; 野家 after it is written as ordinary
    // bytes.
    QTest::newRow("rare kanji beyond BMP")  << u"𠮷野家"_s         << QByteArray("\\uD842\\uDFB7\x96\xec\x89\xc6");
    QTest::newRow("rare kanji in BMP")      << u"\u3402"_s         << QByteArray("\\u3402");
    // ¥ and ‾ would otherwise come out as a backslash and a tilde.
    QTest::newRow("yen sign")               << u"¥\""_s            << QByteArray("\\u00A5\"");
    QTest::newRow("overline")               << u"\u203E"_s         << QByteArray("\\u203E");
    QTest::newRow("lone surrogate")         << QString(QChar(0xD800)) << QByteArray("\\uD800");
    QTest::newRow("accented latin")         << u"é"_s              << QByteArray("\\u00E9");
    // clang-format on
}

void TestCodePage::escapesCharactersItCannotHold()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(m_cp->encode(text, &UnicodeEscape::escape), bytes);
}

void TestCodePage::withoutFallbackWritesQuestionMark()
{
    // The emoji is two UTF-16 units but gives one question mark, not two.
    QCOMPARE(m_cp->encode(u"x😀"_s), QByteArray("x?"));
}

void TestCodePage::unescapesWhatItCannotHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("surrogate pair")        << u"a\\uD83D\\uDE00b"_s   << u"a😀b"_s;
    QTest::newRow("BMP kanji")             << u"\\u3402"_s              << u"\u3402"_s;
    // Hex digits are read in either case, though escape writes capitals.
    QTest::newRow("lower-case hex")        << u"\\u00a5"_s              << u"¥"_s;
    QTest::newRow("lone surrogate")        << u"\\uD800x"_s             << QString(QChar(0xD800)) + u"x"_s;
    QTest::newRow("writable stays")        << u"\\u0022\\u3042"_s     << u"\\u0022\\u3042"_s;
    QTest::newRow("quote escapes stay")    << u"\\\"\\'"_s           << u"\\\"\\'"_s;
    // The first has a G among its four digits and the second has only two digits, so both stay as
    // text.
    QTest::newRow("not four hex digits")   << u"\\u12G4\\u34"_s       << u"\\u12G4\\u34"_s;
    // The missing low half does not prevent the change; encoding writes the lone unit back as the
    // same escape.
    QTest::newRow("high without low")      << u"\\uD83Dz"_s             << QString(QChar(0xD83D)) + u"z"_s;
    // clang-format on
}

void TestCodePage::unescapesWhatItCannotHold()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(UnicodeEscape::unescapeUnwritable(text, *m_cp), expected);
}

void TestCodePage::decodesLongInputsInPieces_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unreadable");
    // The converter reads long inputs in pieces of 64 KiB; a character across
    // two pieces is still one character.
    for (int before : {65534, 65535, 65536, 131071}) {
        // With 65534 bytes before it, あ ends the first piece; with 65535 its two bytes are split
        // between pieces; with 65536 it opens the second; with 131071 it is split between the
        // second and third. The b is a literal of its own because \xa0b would be read as one hex
        // escape.
        QTest::addRow("あ after %d bytes", before) << QByteArray(before, 'a') + "\x82\xa0"
                                                                                "b"
                                                   << QString(before, u'a') + u"あb"_s << false;
    }
    // The lead byte is the last of exactly 65536 bytes, so no further piece can supply its trail
    // byte.
    QTest::newRow("lead byte at the very end")
        << QByteArray(65535, 'a') + "\x82" << QString(65535, u'a') + u"\uFFFD"_s << true;
    QByteArray bad;
    QString badText;
    for (int i = 0; i < 100000; ++i) {
        // Again two literals, as \x80a would be one escape. The 100000 rounds give 200000 bytes,
        // which reach into a fourth piece, and as many characters.
        bad += "\x80"
               "a";
        badText += u"\uFFFDa"_s;
    }
    QTest::newRow("many unreadable bytes") << bad << badText << true;
}

void TestCodePage::decodesLongInputsInPieces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, unreadable);
    const DecodedText decoded = m_cp->decode(bytes);
    QCOMPARE(decoded.text.size(), text.size());
    // QVERIFY keeps the long texts out of the failure message; the sizes compared first still tell
    // whether characters were lost or added.
    QVERIFY(decoded.text == text);
    QCOMPARE(decoded.hadUndecodableBytes, unreadable);
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_CodePage.moc"

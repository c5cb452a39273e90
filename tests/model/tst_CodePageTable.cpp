#include "CodePage.h"
#include "Fixtures.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// ICU's windows-31j through Qt, the converter Qt offers beside the C library's.
class IcuCodePage : public CodePage
{
protected:
    QByteArray encodeCharacter(char32_t c) const override
    {
        QStringEncoder encoder("windows-31j", QStringEncoder::Flag::Stateless);
        const QByteArray bytes = encoder.encode(QString::fromUcs4(&c, 1));
        return encoder.hasError() ? QByteArray() : bytes;
    }
    char16_t* decodeTo(QByteArrayView bytes, char16_t* out, bool& undecodable) const override
    {
        QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        undecodable = undecodable || decoder.hasError() || text.contains(QChar(0xFFFD));
        return std::copy(text.utf16(), text.utf16() + text.size(), out);
    }
};

// Windows' table: each code and the character it reads as.
struct Table
{
    QHash<quint32, char16_t> characterOf;
    QHash<char16_t, QList<quint32>> codesOf;

    static Table load()
    {
        Table table;
        for (const QByteArray& line : Fixtures::read(u"model/cp932-table.txt"_s).split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 2)
                continue;
            const quint32 code = fields[0].toUInt(nullptr, 16) | (fields[0].size() == 2 ? 0 : 0x10000);
            const auto c = char16_t(fields[1].toUInt(nullptr, 16));
            table.characterOf.insert(code, c);
            table.codesOf[c] << code;
        }
        return table;
    }
};

quint32 pairCode(int lead, int trail)
{
    return 0x10000 | quint32(lead << 8) | quint32(trail);
}

// Which of several codes Windows writes for a character: the JIS X 0208
// rows first, then NEC's row 13, then the IBM extensions (FA-FC), and the
// NEC-selected copies of the IBM extensions (ED-EE) last.
int preference(quint32 code)
{
    const int lead = (code & 0x10000) ? int((code >> 8) & 0xFF) : 0;
    if (lead == 0x87)
        return 1;
    if (lead >= 0xFA && lead <= 0xFC)
        return 2;
    if (lead == 0xED || lead == 0xEE)
        return 3;
    return 0;
}

QByteArray bytesOf(quint32 code)
{
    if (code & 0x10000)
        return QByteArray().append(char((code >> 8) & 0xFF)).append(char(code & 0xFF));
    return QByteArray(1, char(code));
}

QByteArray windowsWrites(const Table& table, char16_t c)
{
    const QList<quint32> codes = table.codesOf.value(c);
    if (codes.isEmpty())
        return {};
    return bytesOf(*std::min_element(codes.begin(), codes.end(), [](quint32 a, quint32 b) {
        return std::pair(preference(a), a) < std::pair(preference(b), b);
    }));
}

QString hex(quint32 value, int width)
{
    return QString::number(value, 16).toUpper().rightJustified(width, u'0');
}

// Every place where the converter reads or writes otherwise than Windows;
// with `unreadable`, also where it fails to report pairs Windows cannot read.
QStringList differences(const CodePage& codePage, const Table& table, bool unreadable)
{
    QStringList found;
    for (int b = 0; b < 0x100; ++b) {
        const char byte = char(b);
        const DecodedText read = codePage.decode(QByteArrayView(&byte, 1));
        const auto it = table.characterOf.constFind(quint32(b));
        // A byte Windows cannot read alone is reported, never read as some character.
        const bool same = it != table.characterOf.constEnd() ? read.text == QString(QChar(*it))
                                                             : read.text.isEmpty() || read.text == u"\uFFFD"_s;
        if (!same)
            found << u"decode "_s + hex(b, 2);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (table.characterOf.contains(quint32(lead)))
            continue;
        for (int trail = 0; trail < 0x100; ++trail) {
            const char bytes[2]{char(lead), char(trail)};
            const DecodedText read = codePage.decode(QByteArrayView(bytes, 2));
            const auto it = table.characterOf.constFind(pairCode(lead, trail));
            // A pair Windows cannot read is reported, never read as some character.
            const bool same = it != table.characterOf.constEnd()
                                  ? read.text == QString(QChar(*it)) && !read.hadUndecodableBytes
                                  : !unreadable || (read.hadUndecodableBytes && read.text.startsWith(QChar(0xFFFD)));
            if (!same)
                found << u"decode "_s + hex(lead, 2) + hex(trail, 2);
        }
    }
    const auto marker = [](char32_t) { return QByteArray("!"); };
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QByteArray expected = windowsWrites(table, char16_t(CodePage::microsoftForm(c)));
        const QByteArray written = codePage.encode(QString(QChar(char16_t(c))), marker);
        if (written != (expected.isEmpty() ? QByteArray("!") : expected))
            found << u"encode "_s + hex(c, 4);
    }
    return found;
}

} // namespace

class TestCodePageTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesWindowsEverywhere_data();
    void matchesWindowsEverywhere();
};

void TestCodePageTable::matchesWindowsEverywhere_data()
{
    QTest::addColumn<std::shared_ptr<CodePage>>("codePage");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("the platform's converter") << std::shared_ptr<CodePage>(CodePage::cp932()) << true << QStringList();
    // ICU swaps three control characters, as IBM's code page 943 does, reads
    // five bytes the table leaves undefined, and does not report unreadable
    // pairs as the program must, so it is not the converter the files are
    // written with, fast as it is.
    QTest::newRow("ICU's windows-31j") << std::shared_ptr<CodePage>(std::make_shared<IcuCodePage>()) << false
                                       << QStringList{u"decode 1A"_s, u"decode 1C"_s, u"decode 7F"_s, u"decode 80"_s,
                                                      u"decode A0"_s, u"decode FD"_s, u"decode FE"_s, u"decode FF"_s};
}

// Every byte, every pair of bytes after a lead byte and every character of
// the Basic Multilingual Plane, against Windows' own table.
void TestCodePageTable::matchesWindowsEverywhere()
{
    QFETCH(std::shared_ptr<CodePage>, codePage);
    QFETCH(bool, unreadable);
    QFETCH(QStringList, expected);
    if (QTest::currentDataTag() == QByteArray("ICU's windows-31j") && !QStringDecoder("windows-31j").isValid())
        QSKIP("this Qt is built without ICU");
    static const Table table = Table::load();
    QVERIFY(table.characterOf.size() > 9000);
    QCOMPARE(differences(*codePage, table, unreadable), expected);
}

QTEST_GUILESS_MAIN(TestCodePageTable)
#include "tst_CodePageTable.moc"

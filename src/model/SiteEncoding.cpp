/*
 * Turns text into the bytes of the chosen encoding and maps encodings to and from their names. A
 * whole UTF-8 text gets the byte order mark first, while the two plain UTF-8 methods add none, so
 * pieces can be joined after a single mark. Both share one appending routine, which puts
 * look-alike characters into their Microsoft forms before encoding.
 */
#include "SiteEncoding.h"

#include "CodePage.h"
#include "UnitSearch.h"
#include "Utf8Encoder.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

QByteArray SiteEncoding::byteOrderMark()
{
    return QByteArrayLiteral("\xEF\xBB\xBF");
}

QByteArray SiteEncoding::encode(QStringView text, Kind kind, const CodePage& codePage)
{
    if (kind == Utf8)
        return byteOrderMark() + utf8(text);
    return codePage.encode(text);
}

QByteArray SiteEncoding::utf8(QStringView text)
{
    QByteArray out;
    appendUtf8(text, out);
    // A large file keeps no room it does not use.
    if (out.capacity() - out.size() > 4096)
        out.squeeze();
    return out;
}

void SiteEncoding::appendUtf8(QStringView text, QByteArray& out)
{
    // The look-alikes are rare: a text without one is encoded as it stands,
    // without a copy, after a search that looks at eight units at a time.
    static constexpr std::array<char16_t, CodePage::lookAlikes.size()> lookAlike = [] {
        std::array<char16_t, CodePage::lookAlikes.size()> units{};
        for (std::size_t k = 0; k < units.size(); ++k)
            units[k] = CodePage::lookAlikes[k].first;
        return units;
    }();
    const qsizetype first = UnitSearch::findAny(text, 0, lookAlike);
    QString replaced;
    if (first >= 0) {
        replaced = text.toString();
        for (qsizetype i = first; i < replaced.size(); ++i)
            replaced[i] = QChar(char16_t(CodePage::microsoftForm(replaced[i].unicode())));
        // The view now points into replaced, which therefore has to outlive this block.
        text = replaced;
    }
    const qsizetype used = out.size();
    // The encoder writes through a raw pointer, so room is made first and the unused rest is cut
    // off below.
    out.resize(used + Utf8Encoder::roomFor(text.size()));
    char* const end = Utf8Encoder::write(text, out.data() + used);
    out.truncate(end - out.constData());
}

QString SiteEncoding::name(Kind kind)
{
    return kind == Utf8 ? u"utf-8"_s : u"shift_jis"_s;
}

std::optional<SiteEncoding::Kind> SiteEncoding::named(const QString& name)
{
    // Case is ignored, so UTF-8 and utf-8 both match.
    const QString key = name.toLower();
    if (key == u"utf-8"_s || key == u"utf8"_s)
        return Utf8;
    if (key == u"shift_jis"_s || key == u"sjis"_s || key == u"cp932"_s)
        return ShiftJis;
    return std::nullopt;
}

QString SiteEncoding::label(Kind kind)
{
    return kind == Utf8 ? u"UTF-8 (GitHub Pagesなど)"_s : u"Shift_JIS"_s;
}

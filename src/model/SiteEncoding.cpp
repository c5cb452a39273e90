#include "SiteEncoding.h"

#include "CodePage.h"
#include "Utf8Encoder.h"

#include <algorithm>
#include <bitset>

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
    // The look-alikes are all in the basic plane, and rare: a text without
    // one is encoded as it stands, without a copy.
    static const std::bitset<0x10000> lookAlike = [] {
        std::bitset<0x10000> set;
        for (const auto& [jis, microsoft] : CodePage::lookAlikes)
            set.set(jis);
        return set;
    }();
    const auto isLookAlike = [](char16_t unit) { return lookAlike.test(unit); };
    const char16_t* units = text.utf16();
    const qsizetype first = std::find_if(units, units + text.size(), isLookAlike) - units;
    QString replaced;
    if (first < text.size()) {
        replaced = text.toString();
        for (qsizetype i = first; i < replaced.size(); ++i) {
            const char16_t unit = replaced[i].unicode();
            if (isLookAlike(unit))
                replaced[i] = QChar(char16_t(CodePage::microsoftForm(unit)));
        }
        text = replaced;
    }
    const qsizetype used = out.size();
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

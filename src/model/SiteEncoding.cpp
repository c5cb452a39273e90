#include "SiteEncoding.h"

#include "CodePage.h"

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
    // The look-alikes are all in the basic plane; the rest passes as it is.
    QString out = text.toString();
    for (QChar& c : out) {
        if (c.isSurrogate())
            continue;
        if (const char32_t shown = CodePage::microsoftForm(c.unicode()); shown != c.unicode())
            c = QChar(char16_t(shown));
    }
    return out.toUtf8();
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

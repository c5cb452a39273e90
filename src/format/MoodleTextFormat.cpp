/*
 * Maps the format names of GIFT and Moodle XML onto one Kind, then renders a text of that kind as
 * HTML. An unknown name gives nothing, leaving the fallback to the caller.
 */
#include "MoodleTextFormat.h"

#include "MarkdownText.h"

using namespace Qt::Literals::StringLiterals;

std::optional<MoodleTextFormat::Kind> MoodleTextFormat::giftNamed(QStringView name)
{
    if (name == u"moodle")
        return Kind::Moodle;
    if (name == u"html")
        return Kind::Html;
    if (name == u"plain")
        return Kind::Plain;
    if (name == u"markdown")
        return Kind::Markdown;
    return std::nullopt;
}

std::optional<MoodleTextFormat::Kind> MoodleTextFormat::xmlNamed(QStringView name)
{
    if (name == u"moodle_auto_format")
        return Kind::Moodle;
    if (name == u"plain_text")
        return Kind::Plain;
    return giftNamed(name);
}

QString MoodleTextFormat::rendered(QString text, Kind kind)
{
    if (kind == Kind::Markdown)
        return MarkdownText::toHtml(text);
    if (kind == Kind::Plain) {
        // The ampersand goes first, or the one in a fresh &lt; would be escaped again.
        text.replace(u'&', u"&amp;"_s);
        text.replace(u'<', u"&lt;"_s);
        text.replace(u'>', u"&gt;"_s);
    }
    const bool breaks = kind == Kind::Moodle || kind == Kind::Plain;
    // Markdown has already returned, so here the space is for HTML alone.
    if (text.contains(u'\n'))
        text.replace(u'\n', breaks ? u"<BR>"_s : u" "_s);
    return text;
}

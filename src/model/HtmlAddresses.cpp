/*
 * Finds the addresses an HTML text refers to in src, href, poster and style attributes, each with
 * its position in the text as written. found() runs a Tokenizer from one "<" to the next, which
 * skips comments and closing tags and reads an opening tag attribute by attribute. A value that is
 * an address goes through decodeEntities() and span(); a style is first cut into its url() parts
 * by addStyleUrls(). Addresses come in the order they stand, repeats included, and in() keeps just
 * their text.
 */
#include "HtmlAddresses.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// &amp;, &#38; and &#x26; as a browser reads them in an attribute; an
// entity it would not know stays as written.
QString decodeEntities(const QString& value)
{
    static const QHash<QString, QChar> named{{u"amp"_s, u'&'},  {u"lt"_s, u'<'},    {u"gt"_s, u'>'},
                                             {u"quot"_s, u'"'}, {u"apos"_s, u'\''}, {u"nbsp"_s, QChar(0xA0)}};
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const qsizetype end = value.at(i) == u'&' ? value.indexOf(u';', i + 1) : -1;
        // The semicolon may stand at most ten units after the ampersand: "&#x1F600;" has it at
        // eight. Otherwise the ampersand is copied alone and the units after it are read as usual.
        if (end < 0 || end - i > 10) {
            out += value.at(i);
            continue;
        }
        const QString name = value.mid(i + 1, end - i - 1);
        bool ok = false;
        uint code = 0;
        if (name.startsWith(u"#x"_s, Qt::CaseInsensitive))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else if (named.contains(name.toLower())) {
            out += named.value(name.toLower());
        } else {
            out += value.mid(i, end - i + 1);
        }
        // Going on after the semicolon keeps decoded text from being decoded again: "&amp;lt;"
        // gives "&lt;", not "<".
        i = end;
    }
    return out;
}

using Found = HtmlAddresses::Found;

// The found address of the text from start to end, its spaces left out of
// the span.
Found span(const QString& text, qsizetype start, qsizetype end, const QString& address)
{
    // The span counts units of the text as written, so it can be longer than the decoded address:
    // "a&amp;b" spans seven units and reads "a&b".
    while (start < end && isSpace(text.at(start)))
        ++start;
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    return {address.trimmed(), start, end - start};
}

// Each url(...) of a CSS declaration list, quoted or not. The style is read
// as written (an entity inside a url() is rare enough to be left as it is).
void addStyleUrls(const QString& html, qsizetype from, qsizetype to, QList<Found>& addresses)
{
    const QString style = html.mid(from, to - from);
    qsizetype at = 0;
    while ((at = style.indexOf(u"url("_s, at, Qt::CaseInsensitive)) >= 0) {
        at += 4;
        while (at < style.size() && isSpace(style.at(at)))
            ++at;
        const QChar quote =
            at < style.size() && (style.at(at) == u'"' || style.at(at) == u'\'') ? style.at(at) : QChar();
        const qsizetype start = quote.isNull() ? at : at + 1;
        // Inside quotes a ")" belongs to the address; without them it ends it. Positions here
        // count from the start of the style, so from is added for the span.
        const qsizetype end = style.indexOf(quote.isNull() ? u')' : quote, start);
        if (end < 0)
            return;
        addresses << span(html, from + start, from + end, decodeEntities(style.mid(start, end - start)));
        at = end + 1;
    }
}

// Compares exactly, so both names must be in lower case, as readName() returns them.
bool refersTo(const QString& element, const QString& attribute)
{
    static const QStringList sources{u"img"_s, u"audio"_s, u"video"_s, u"source"_s, u"track"_s, u"embed"_s};
    return (attribute == u"src"_s && sources.contains(element)) || (attribute == u"href"_s && element == u"a"_s) ||
           (attribute == u"poster"_s && element == u"video"_s);
}

// The reading methods share the cursor m_at, and each leaves it behind what it took.
class Tokenizer
{
public:
    explicit Tokenizer(const QString& html) : m_html(html) {}

    QList<Found> addresses()
    {
        while ((m_at = m_html.indexOf(u'<', m_at)) >= 0) {
            // Stepping over the "<" first means that one which opens no tag, as in "a < b", is
            // passed and the search still moves on.
            ++m_at;
            if (m_html.mid(m_at, 3) == u"!--"_s)
                skipPast(u"-->"_s);
            else if (peek() == u'!' || peek() == u'?' || peek() == u'/')
                skipPast(u">"_s);
            else if (isAsciiLetter(peek()))
                readTag();
        }
        return m_addresses;
    }

private:
    // The null character returned at the end is no space and no delimiter, so loops that run until
    // a delimiter must check the size themselves.
    QChar peek() const { return m_at < m_html.size() ? m_html.at(m_at) : QChar(); }

    void skipPast(const QString& end)
    {
        const qsizetype found = m_html.indexOf(end, m_at);
        // Without an end mark the rest of the text is skipped, and the search in addresses() then
        // finds nothing more.
        m_at = found < 0 ? m_html.size() : found + end.size();
    }

    QString readName()
    {
        const qsizetype start = m_at;
        while (m_at < m_html.size() && !isSpace(peek()) && peek() != u'/' && peek() != u'>' && peek() != u'=')
            ++m_at;
        return m_html.mid(start, m_at - start).toLower();
    }

    // The value's span in the text, without its quotes.
    std::pair<qsizetype, qsizetype> readValue()
    {
        const QChar quote = peek();
        if (quote == u'"' || quote == u'\'') {
            const qsizetype end = m_html.indexOf(quote, m_at + 1);
            // A quote that is never closed makes the value run to the end of the text.
            const qsizetype stop = end < 0 ? m_html.size() : end;
            const qsizetype start = m_at + 1;
            m_at = end < 0 ? stop : end + 1;
            return {start, stop};
        }
        const qsizetype start = m_at;
        // A slash does not end an unquoted value, so "img/a.png" stays whole.
        while (m_at < m_html.size() && !isSpace(peek()) && peek() != u'>')
            ++m_at;
        return {start, m_at};
    }

    void skipSpaces()
    {
        while (m_at < m_html.size() && isSpace(peek()))
            ++m_at;
    }

    void readTag()
    {
        const QString element = readName();
        for (;;) {
            while (m_at < m_html.size() && (isSpace(peek()) || peek() == u'/'))
                ++m_at;
            if (m_at >= m_html.size() || peek() == u'>')
                break;
            QString attribute = readName();
            // Spaces, "/" and ">" are dealt with above, so only a stray "=" gives an empty name.
            // Taking it as a name of one character moves the cursor; otherwise the loop would
            // never end.
            if (attribute.isEmpty())
                attribute = QString(m_html.at(m_at++));
            skipSpaces();
            if (peek() != u'=')
                continue;
            ++m_at;
            skipSpaces();
            const auto [start, end] = readValue();
            if (refersTo(element, attribute))
                m_addresses << span(m_html, start, end, decodeEntities(m_html.mid(start, end - start)));
            else if (attribute == u"style"_s)
                addStyleUrls(m_html, start, end, m_addresses);
        }
        // Passes the ">". In a tag cut off by the end of the text this puts m_at one past the
        // size, where a search finds nothing.
        ++m_at;
        // What a script or style element holds is not markup.
        if (element == u"script"_s || element == u"style"_s) {
            // The cursor stops on the closing tag itself, which addresses() then skips like any
            // other.
            const qsizetype end = m_html.indexOf(u"</"_s + element, m_at, Qt::CaseInsensitive);
            m_at = end < 0 ? m_html.size() : end;
        }
    }

    // A reference, not a copy: the text must outlive the Tokenizer.
    const QString& m_html;
    qsizetype m_at = 0;
    QList<Found> m_addresses;
};

} // namespace

QList<HtmlAddresses::Found> HtmlAddresses::found(const QString& html)
{
    if (!html.contains(u'<'))
        return {};
    return Tokenizer(html).addresses();
}

QStringList HtmlAddresses::in(const QString& html)
{
    QStringList addresses;
    for (const Found& f : found(html))
        addresses << f.address;
    return addresses;
}

#include "XmlPartScanner.h"

#include "Utf8Decoder.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype chunk = 64 * 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

char* writeUtf8(char* out, char32_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// The character an entity or character reference (without & and ;)
// stands for, or nothing.
std::optional<char32_t> entity(QByteArrayView name)
{
    if (name == "lt")
        return U'<';
    if (name == "gt")
        return U'>';
    if (name == "amp")
        return U'&';
    if (name == "quot")
        return U'"';
    if (name == "apos")
        return U'\'';
    if (name.size() < 2 || name[0] != '#')
        return std::nullopt;
    const bool hex = name[1] == 'x';
    const QByteArrayView digits = name.sliced(hex ? 2 : 1);
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    char32_t code = 0;
    for (const char d : digits) {
        int value = -1;
        if (d >= '0' && d <= '9')
            value = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            value = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            value = d - 'A' + 10;
        if (value < 0)
            return std::nullopt;
        code = code * (hex ? 16 : 10) + char32_t(value);
    }
    if (!isXmlCharacter(code))
        return std::nullopt;
    return code;
}

} // namespace

QStringView XmlPartScanner::Attributes::value(QLatin1StringView name) const
{
    for (qsizetype i = 0; i < m_size; ++i) {
        const Attribute& a = m_list[size_t(i)];
        if (a.localStart == 0 && a.name == name)
            return a.value;
    }
    return {};
}

QStringView XmlPartScanner::Attributes::prefixedValue(QLatin1StringView name) const
{
    for (qsizetype i = 0; i < m_size; ++i) {
        const Attribute& a = m_list[size_t(i)];
        if (a.localStart > 0 && QStringView(a.name).sliced(a.localStart) == name &&
            !QStringView(a.name).startsWith(u"xmlns:"))
            return a.value;
    }
    return {};
}

XmlPartScanner::XmlPartScanner(QIODevice& device) : m_device(device)
{
    if (available(3) && m_buffer.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
}

bool XmlPartScanner::available(qsizetype n)
{
    while (m_buffer.size() - m_pos < n) {
        if (m_deviceEnded)
            return false;
        // What was read is dropped before more is read.
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        const qsizetype held = m_buffer.size();
        m_buffer.resize(held + chunk);
        const qint64 got = m_device.read(m_buffer.data() + held, chunk);
        m_buffer.truncate(held + std::max<qint64>(got, 0));
        if (got <= 0)
            m_deviceEnded = true;
    }
    return true;
}

qsizetype XmlPartScanner::find(char c, qsizetype from)
{
    for (;;) {
        const char* base = m_buffer.constData() + m_pos;
        const qsizetype have = m_buffer.size() - m_pos;
        if (from < have) {
            if (const void* hit = std::memchr(base + from, c, size_t(have - from)))
                return static_cast<const char*>(hit) - base;
            from = have;
        }
        if (!available(have + 1))
            return -1;
    }
}

qsizetype XmlPartScanner::find(QByteArrayView what, qsizetype from)
{
    for (;;) {
        const qsizetype have = m_buffer.size() - m_pos;
        const qsizetype hit = QByteArrayView(m_buffer).sliced(m_pos).indexOf(what, from);
        if (hit >= 0)
            return hit;
        from = std::max<qsizetype>(from, have - what.size() + 1);
        if (!available(have + 1))
            return -1;
    }
}

XmlPartScanner::TokenType XmlPartScanner::fail(const QString& message)
{
    raiseError(message);
    return m_token;
}

void XmlPartScanner::raiseError(const QString& message)
{
    if (m_error.isEmpty())
        m_error = message;
    m_atEnd = true;
    m_token = QXmlStreamReader::Invalid;
}

XmlPartScanner::TokenType XmlPartScanner::readNext()
{
    if (m_atEnd)
        return m_token;
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_openNames.truncate(m_openEnds.size() > 1 ? m_openEnds[m_openEnds.size() - 2] : 0);
        m_openEnds.pop_back();
        return m_token = QXmlStreamReader::EndElement;
    }
    for (;;) {
        if (!available(1)) {
            if (!m_openEnds.empty() || !m_seenRoot)
                return fail(u"XML が途中で終わっています"_s);
            m_atEnd = true;
            return m_token = QXmlStreamReader::EndDocument;
        }
        if (m_buffer[m_pos] != '<') {
            const TokenType token = readText();
            if (token != QXmlStreamReader::NoToken)
                return token;
            continue;
        }
        if (!available(2))
            return fail(u"XML が途中で終わっています"_s);
        const char next = m_buffer[m_pos + 1];
        if (next == '/')
            return readEndTag();
        if (next == '!') {
            const TokenType token = readSpecial();
            if (token != QXmlStreamReader::NoToken)
                return token;
            continue;
        }
        if (next == '?') {
            const qsizetype end = find("?>", 2);
            if (end < 0)
                return fail(u"XML が途中で終わっています"_s);
            m_pos += end + 2;
            continue;
        }
        return readTag();
    }
}

// Text up to the next tag; outside the root element only spaces, which are
// passed over (NoToken).
XmlPartScanner::TokenType XmlPartScanner::readText()
{
    const qsizetype end = find('<', 0);
    if (end < 0 && !m_openEnds.empty())
        return fail(u"XML が途中で終わっています"_s);
    const qsizetype length = end < 0 ? m_buffer.size() - m_pos : end;
    const QByteArrayView bytes = QByteArrayView(m_buffer).sliced(m_pos, length);
    if (m_openEnds.empty()) {
        if (!std::all_of(bytes.begin(), bytes.end(), isSpace))
            return fail(u"ﾙｰﾄ要素の外に文字があります"_s);
        m_pos += length;
        return QXmlStreamReader::NoToken;
    }
    if (!decode(bytes, Markup::Text, m_text))
        return m_token;
    m_pos += length;
    return m_token = QXmlStreamReader::Characters;
}

// A comment (passed over: NoToken), a CDATA section, or a DTD.
XmlPartScanner::TokenType XmlPartScanner::readSpecial()
{
    available(9);
    const QByteArrayView head = QByteArrayView(m_buffer).sliced(m_pos);
    if (head.startsWith("<!--")) {
        const qsizetype end = find("-->", 4);
        if (end < 0)
            return fail(u"XML が途中で終わっています"_s);
        m_pos += end + 3;
        return QXmlStreamReader::NoToken;
    }
    if (head.startsWith("<![CDATA[")) {
        if (m_openEnds.empty())
            return fail(u"ﾙｰﾄ要素の外に文字があります"_s);
        const qsizetype end = find("]]>", 9);
        if (end < 0)
            return fail(u"XML が途中で終わっています"_s);
        // Entities in a CDATA section are text; only line ends are read.
        if (!decode(QByteArrayView(m_buffer).sliced(m_pos + 9, end - 9), Markup::Cdata, m_text))
            return m_token;
        m_pos += end + 3;
        return m_token = QXmlStreamReader::Characters;
    }
    if (head.startsWith("<!DOCTYPE") || head.startsWith("<!ENTITY"))
        return fail(u"DTD は使えません"_s);
    return fail(u"XML として読めない記述があります"_s);
}

XmlPartScanner::TokenType XmlPartScanner::readTag()
{
    if (m_seenRoot && m_openEnds.empty())
        return fail(u"ﾙｰﾄ要素が二つあります"_s);
    // The whole tag is read first: a '>' inside quotes does not end it.
    qsizetype end = 0;
    qsizetype scanned = 1;
    char quote = 0;
    for (;;) {
        end = find('>', end + 1);
        if (end < 0)
            return fail(u"XML が途中で終わっています"_s);
        for (const char* p = m_buffer.constData() + m_pos + scanned; scanned < end; ++p, ++scanned) {
            const char c = *p;
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '<') {
                return fail(u"ﾀｸﾞの中に < があります"_s);
            }
        }
        if (!quote)
            break;
        scanned = end + 1;
    }
    qsizetype at = 1;
    if (!readName(at, m_name, m_localStart))
        return m_token;
    const qsizetype nameEnd = at;
    const bool empty = m_buffer[m_pos + end - 1] == '/';
    if (!readAttributes(at) || at != end - (empty ? 1 : 0))
        return m_token == QXmlStreamReader::Invalid ? m_token : fail(u"ﾀｸﾞ <%1> が正しくありません"_s.arg(m_name));
    m_openNames += QByteArrayView(m_buffer).sliced(m_pos + 1, nameEnd - 1);
    m_openEnds.push_back(m_openNames.size());
    m_seenRoot = true;
    m_pendingEnd = empty;
    m_pos += end + 1;
    return m_token = QXmlStreamReader::StartElement;
}

XmlPartScanner::TokenType XmlPartScanner::readEndTag()
{
    const qsizetype end = find('>', 2);
    if (end < 0)
        return fail(u"XML が途中で終わっています"_s);
    QByteArrayView name = QByteArrayView(m_buffer).sliced(m_pos + 2, end - 2);
    while (!name.isEmpty() && isSpace(name.back()))
        name.chop(1);
    const qsizetype start = m_openEnds.size() > 1 ? m_openEnds[m_openEnds.size() - 2] : 0;
    const QByteArrayView open =
        m_openEnds.empty() ? QByteArrayView() : QByteArrayView(m_openNames).sliced(start, m_openEnds.back() - start);
    if (m_openEnds.empty() || name != open)
        return fail(u"終了ﾀｸﾞ </%1> が開始ﾀｸﾞと対応していません"_s.arg(QString::fromUtf8(name)));
    qsizetype at = 2;
    readName(at, m_name, m_localStart);
    m_openNames.truncate(start);
    m_openEnds.pop_back();
    m_pos += end + 1;
    return m_token = QXmlStreamReader::EndElement;
}

// A name at the place, which must be inside the current tag.
bool XmlPartScanner::readName(qsizetype& at, QString& name, qsizetype& localStart)
{
    const char* p = m_buffer.constData() + m_pos + at;
    const char* begin = p;
    while (!isSpace(*p) && *p != '>' && *p != '/' && *p != '=' && *p != '"' && *p != '\'')
        ++p;
    const qsizetype length = p - begin;
    const char first = length > 0 ? *begin : '0';
    if ((first >= '0' && first <= '9') || first == '-' || first == '.') {
        raiseError(u"XML の名前が正しくありません"_s);
        return false;
    }
    if (!Utf8Decoder::decodeInto(QByteArrayView(begin, length), name)) {
        raiseError(u"UTF-8 として読めない文字があります"_s);
        return false;
    }
    const qsizetype colon = name.lastIndexOf(u':');
    localStart = colon + 1;
    at += length;
    return true;
}

bool XmlPartScanner::readAttributes(qsizetype& at)
{
    m_attributes.m_size = 0;
    const char* base = m_buffer.constData() + m_pos;
    for (;;) {
        const qsizetype before = at;
        while (isSpace(base[at]))
            ++at;
        if (base[at] == '>' || base[at] == '/')
            return true;
        // Attributes are parted by spaces.
        if (at == before)
            return false;
        if (size_t(m_attributes.m_size) == m_attributes.m_list.size())
            m_attributes.m_list.emplace_back();
        Attributes::Attribute& a = m_attributes.m_list[size_t(m_attributes.m_size)];
        if (!readName(at, a.name, a.localStart))
            return false;
        while (isSpace(base[at]))
            ++at;
        if (base[at] != '=')
            return false;
        ++at;
        while (isSpace(base[at]))
            ++at;
        const char quote = base[at];
        if (quote != '"' && quote != '\'')
            return false;
        // The tag was read whole: its closing quote is there.
        const char* valueStart = base + at + 1;
        const char* bufferEnd = m_buffer.constData() + m_buffer.size();
        const char* close = static_cast<const char*>(std::memchr(valueStart, quote, size_t(bufferEnd - valueStart)));
        const QByteArrayView value(valueStart, close - valueStart);
        if (value.contains('<')) {
            raiseError(u"属性の値に < があります"_s);
            return false;
        }
        if (!decode(value, Markup::Attribute, a.value))
            return false;
        for (qsizetype i = 0; i < m_attributes.m_size; ++i) {
            if (m_attributes.m_list[size_t(i)].name == a.name) {
                raiseError(u"属性 %1 が二つあります"_s.arg(a.name));
                return false;
            }
        }
        ++m_attributes.m_size;
        at = close - base + 1;
    }
}

bool XmlPartScanner::decode(QByteArrayView bytes, Markup markup, QString& out)
{
    bool plain = true;
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (u < 0x20 || (c == '&' && markup != Markup::Cdata)) {
            if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                raiseError(u"XML に使えない文字があります"_s);
                return false;
            }
            plain = false;
        }
    }
    QByteArrayView source = bytes;
    if (!plain) {
        const bool attribute = markup == Markup::Attribute;
        const auto special = [attribute, markup](char c) {
            return (c == '&' && markup != Markup::Cdata) || c == '\r' || (attribute && (c == '\n' || c == '\t'));
        };
        // Nothing XML resolves is longer than what it is written as.
        m_scratch.resize(bytes.size());
        char* out = m_scratch.data();
        const char* p = bytes.data();
        const char* const e = p + bytes.size();
        while (p < e) {
            // The ordinary bytes up to the next one to read, at once.
            const char* run = p;
            while (p < e && !special(*p))
                ++p;
            out = std::copy(run, p, out);
            if (p == e)
                break;
            const char c = *p;
            if (c == '&') {
                const char* semicolon = static_cast<const char*>(std::memchr(p + 1, ';', size_t(e - p - 1)));
                const std::optional<char32_t> code =
                    !semicolon || semicolon - p > 12 ? std::nullopt : entity(QByteArrayView(p + 1, semicolon - p - 1));
                if (!code) {
                    raiseError(u"XML の実体参照が正しくありません"_s);
                    return false;
                }
                out = writeUtf8(out, *code);
                p = semicolon + 1;
            } else if (c == '\r') {
                // Line ends read as one line feed; in a value, as a space.
                *out++ = attribute ? ' ' : '\n';
                p += p + 1 < e && p[1] == '\n' ? 2 : 1;
            } else {
                *out++ = ' ';
                ++p;
            }
        }
        m_scratch.truncate(out - m_scratch.constData());
        source = m_scratch;
    }
    if (!Utf8Decoder::decodeInto(source, out)) {
        raiseError(u"UTF-8 として読めない文字があります"_s);
        return false;
    }
    return true;
}

bool XmlPartScanner::readNextStartElement()
{
    while (readNext() != QXmlStreamReader::Invalid && !m_atEnd) {
        if (m_token == QXmlStreamReader::EndElement)
            return false;
        if (m_token == QXmlStreamReader::StartElement)
            return true;
    }
    return false;
}

void XmlPartScanner::skipCurrentElement()
{
    int depth = 1;
    while (depth > 0 && readNext() != QXmlStreamReader::Invalid && !m_atEnd) {
        if (m_token == QXmlStreamReader::EndElement)
            --depth;
        else if (m_token == QXmlStreamReader::StartElement)
            ++depth;
    }
}

QString XmlPartScanner::readElementText()
{
    QString result;
    for (;;) {
        switch (readNext()) {
        case QXmlStreamReader::Characters:
            result += m_text;
            break;
        case QXmlStreamReader::StartElement:
            raiseError(u"文字だけのはずの要素に要素があります"_s);
            return result;
        default:
            return result;
        }
    }
}

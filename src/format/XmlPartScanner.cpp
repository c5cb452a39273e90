#include "XmlPartScanner.h"

#include "ProcessorFeatures.h"
#include "UnitSearch.h"
#include "Utf8Decoder.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#if defined(MONDORA_SSSE3_PATHS)
#include <tmmintrin.h>
#endif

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

// What a byte is to the scanner of tags and names, looked up at once.
enum ByteClass : uchar {
    Plain = 0,
    // Ends a name: a space, '>', '/', '=' or a quote mark.
    EndsName = 1,
    // Matters in a tag: a quote mark or '<'.
    InTag = 2,
    // Needs more than widening in a value or a text: below a space, '&',
    // or not ASCII.
    NotPlainValue = 4,
    // May not stand in a value.
    LessThan = 8,
};

constexpr std::array<uchar, 256> byteClasses()
{
    std::array<uchar, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        uchar k = Plain;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '>' || c == '/' || c == '=' || c == '"' ||
            c == '\'')
            k |= EndsName;
        if (c == '"' || c == '\'' || c == '<')
            k |= InTag;
        if (c < 0x20 || c == '&' || c >= 0x80)
            k |= NotPlainValue;
        if (c == '<')
            k |= LessThan;
        classes[size_t(c)] = k;
    }
    return classes;
}

constexpr std::array<uchar, 256> classOf = byteClasses();

bool is(char c, ByteClass k)
{
    return classOf[uchar(c)] & k;
}

// Whether any of the eight bytes is below a space, or is an ampersand when
// references count.
bool holdsSpecial(quint64 word, bool references)
{
    constexpr quint64 ones = 0x0101'0101'0101'0101ULL;
    constexpr quint64 highs = 0x8080'8080'8080'8080ULL;
    const quint64 below = (word - ones * 0x20) & ~word & highs;
    const quint64 x = word ^ (ones * '&');
    const quint64 ampersand = (x - ones) & ~x & highs;
    return below != 0 || (references && ampersand != 0);
}

bool isSpecial(char c, bool references)
{
    return uchar(c) < 0x20 || (references && c == '&');
}

// The first byte from p on that is below a space, or an ampersand when
// references count, or e: eight at a time.
const char* nextSpecial(const char* p, const char* e, bool references)
{
    while (e - p >= 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        if (holdsSpecial(word, references))
            break;
        p += 8;
    }
    while (p < e && !isSpecial(*p, references))
        ++p;
    return p;
}

// Whether the name read last in this place is the same ASCII name, as a
// part repeats a few names: it is then not written again.
bool holdsName(QStringView name, QByteArrayView bytes)
{
    if (name.size() != bytes.size())
        return false;
    const char16_t* units = name.utf16();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (units[i] != char16_t(uchar(bytes[i])) || uchar(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

// "&#" and one to eight digits from p: the semicolon after them, or
// nothing, and their value.
const char* decimalReference(const char* p, const char* e, char32_t& value)
{
    if (e - p < 4 || p[1] != '#')
        return nullptr;
    const char* const first = p + 2;
    // Kana and kanji are five digits: read without a loop.
    if (e - first >= 6 && first[5] == ';') {
        const uint d[5] = {uint(uchar(first[0]) - '0'), uint(uchar(first[1]) - '0'), uint(uchar(first[2]) - '0'),
                           uint(uchar(first[3]) - '0'), uint(uchar(first[4]) - '0')};
        if ((d[0] < 10) & (d[1] < 10) & (d[2] < 10) & (d[3] < 10) & (d[4] < 10)) {
            value = char32_t(d[0] * 10000 + d[1] * 1000 + d[2] * 100 + d[3] * 10 + d[4]);
            return first + 5;
        }
    }
    const char* const last = std::min(e, first + 8);
    const char* d = first;
    char32_t code = 0;
    for (; d < last && uchar(*d - '0') < 10; ++d)
        code = code * 10 + char32_t(*d - '0');
    if (d == first || d == e || *d != ';')
        return nullptr;
    value = code;
    return d;
}

// A character XML holds that takes one UTF-16 unit and is no control
// character; tabs and line ends are left to the reader of one reference.
bool isUnitOfText(uint value)
{
    return value >= 0x20 && (value < 0xD800 || value >= 0xE000) && value <= 0xFFFD;
}

// Runs of "&#NNNNN;", as some writers write every kana and kanji, read
// eight bytes at a time: five digits, a character of the basic plane that
// XML allows. Anything else is left for the reader of one reference.
#if defined(MONDORA_SSSE3_PATHS)
// Two references of such a run from one 16-byte load: the frame and the
// digits checked at once, the digits weighed and summed by two multiply-adds.
// A pair that is anything else (a value of the scalar loop's to refuse or to
// give as two units included) is left to the scalar loop.
MONDORA_SSSE3_FUNCTION const char* fiveDigitReferencePairs(const char* p, const char* e, char16_t*& out)
{
    const __m128i frame = _mm_setr_epi8(-1, -1, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0, -1);
    const __m128i framed = _mm_setr_epi8('&', '#', 0, 0, 0, 0, 0, ';', '&', '#', 0, 0, 0, 0, 0, ';');
    // Digit pairs as tens and ones, then the pairs as thousands and tens.
    const __m128i pairWeights = _mm_setr_epi8(0, 0, 10, 1, 10, 1, 1, 0, 0, 0, 10, 1, 10, 1, 1, 0);
    const __m128i placeWeights = _mm_setr_epi16(0, 1000, 10, 1, 0, 1000, 10, 1);
    while (e - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i digits = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits);
        const __m128i inFrame = _mm_cmpeq_epi8(bytes, framed);
        const __m128i fits = _mm_or_si128(_mm_and_si128(frame, inFrame), _mm_andnot_si128(frame, isDigit));
        if (_mm_movemask_epi8(fits) != 0xFFFF)
            break;
        const __m128i pairs = _mm_maddubs_epi16(_mm_andnot_si128(frame, digits), pairWeights);
        const __m128i halves = _mm_madd_epi16(pairs, placeWeights);
        const __m128i sums = _mm_add_epi32(halves, _mm_srli_epi64(halves, 32));
        const uint a = uint(_mm_cvtsi128_si32(sums));
        const uint b = uint(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        if (!isUnitOfText(a) || !isUnitOfText(b))
            break;
        out[0] = char16_t(a);
        out[1] = char16_t(b);
        out += 2;
        p += 16;
    }
    return p;
}
#endif

const char* fiveDigitReferences(const char* p, const char* e, char16_t*& out)
{
#if defined(MONDORA_SSSE3_PATHS)
    if (ProcessorFeatures::hasSsse3())
        p = fiveDigitReferencePairs(p, e, out);
#endif
    constexpr quint64 frame = 0xFF00'0000'0000'FFFFULL;
    constexpr quint64 framed = 0x3B00'0000'0000'2326ULL; // '&', '#' ... ';'
    while (e - p >= 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        word = qFromLittleEndian(word);
        const quint64 digits = (word >> 16) & 0xFF'FFFF'FFFFULL;
        const quint64 low = digits & 0x0F'0F0F'0F0FULL;
        if ((word & frame) != framed || (digits & 0xF0'F0F0'F0F0ULL) != 0x30'3030'3030ULL ||
            ((low + 0x06'0606'0606ULL) & 0xF0'F0F0'F0F0ULL) != 0)
            break;
        const uint value = uint(low & 0xF) * 10000 + uint((low >> 8) & 0xF) * 1000 + uint((low >> 16) & 0xF) * 100 +
                           uint((low >> 24) & 0xF) * 10 + uint((low >> 32) & 0xF);
        if (!isUnitOfText(value))
            break;
        *out++ = char16_t(value);
        p += 8;
    }
    return p;
}

} // namespace

QStringView XmlPartScanner::Attributes::value(QLatin1StringView name) const
{
    for (qsizetype i = 0; i < m_size; ++i) {
        const Attribute& a = m_list[size_t(i)];
        if (a.name.localStart == 0 && sameName(a.name.qualified, name))
            return a.value;
    }
    return {};
}

QStringView XmlPartScanner::Attributes::prefixedValue(QLatin1StringView name) const
{
    for (qsizetype i = 0; i < m_size; ++i) {
        const Attribute& a = m_list[size_t(i)];
        if (a.name.localStart > 0 && a.name.local() == name && !a.name.qualified.startsWith(u"xmlns:"))
            return a.value;
    }
    return {};
}

XmlPartScanner::XmlPartScanner(QIODevice& device, Start start)
    : m_device(device), m_inside(start == Start::InsideElement)
{
    if (m_inside) {
        // The element the stretch lies in, by a name no end tag can match
        // but an empty one: its end tag is the stretch's error.
        m_seenRoot = true;
        m_openEnds.push_back(0);
        m_openKept.push_back({});
        return;
    }
    if (available(3) && m_buffer.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
}

void XmlPartScanner::skip(qint64 bytes)
{
    const qint64 held = std::min<qint64>(bytes, m_buffer.size() - m_pos);
    m_pos += qsizetype(held);
    if (bytes > held)
        m_consumed += m_device.skip(bytes - held);
}

bool XmlPartScanner::readMore(qsizetype n)
{
    while (m_buffer.size() - m_pos < n) {
        if (m_deviceEnded)
            return false;
        // What was read is dropped before more is read, the rest moved to
        // the buffer's start: dropped from the front, it would leave the
        // room there unused, and the buffer would grow into fresh memory
        // for every chunk.
        if (m_pos > 0) {
            const qsizetype kept = m_buffer.size() - m_pos;
            std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(kept));
            m_buffer.truncate(kept);
            m_pos = 0;
        }
        const qsizetype held = m_buffer.size();
        m_buffer.resize(held + chunk);
        const qint64 got = m_device.read(m_buffer.data() + held, chunk);
        m_buffer.truncate(held + std::max<qint64>(got, 0));
        m_consumed += std::max<qint64>(got, 0);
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
        m_openNames.resize(size_t(m_openEnds.size() > 1 ? m_openEnds[m_openEnds.size() - 2] : 0));
        m_openEnds.pop_back();
        m_openKept.pop_back();
        return m_token = QXmlStreamReader::EndElement;
    }
    for (;;) {
        if (!available(1)) {
            if (m_inside && m_openEnds.size() == 1) {
                m_endedWhereItBegan = true;
                m_atEnd = true;
                return m_token = QXmlStreamReader::EndDocument;
            }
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
    // A stretch ends where a tag begins.
    if (end < 0 && !m_openEnds.empty() && !m_inside)
        return fail(u"XML が途中で終わっています"_s);
    const qsizetype length = end < 0 ? m_buffer.size() - m_pos : end;
    const QByteArrayView bytes = QByteArrayView(m_buffer).sliced(m_pos, length);
    if (m_openEnds.empty()) {
        if (!std::all_of(bytes.begin(), bytes.end(), isSpace))
            return fail(u"ﾙｰﾄ要素の外に文字があります"_s);
        m_pos += length;
        return QXmlStreamReader::NoToken;
    }
    if (!plainValue(bytes, m_text) && !decode(bytes, Markup::Text, m_text))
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
        // Between quote marks only the closing one counts; outside them a
        // byte that is neither a quote mark nor '<' is passed over.
        const char* const base = m_buffer.constData() + m_pos;
        while (scanned < end) {
            if (quote) {
                const void* close = std::memchr(base + scanned, quote, size_t(end - scanned));
                if (!close) {
                    scanned = end;
                    break;
                }
                scanned = static_cast<const char*>(close) - base + 1;
                quote = 0;
                continue;
            }
            while (scanned < end && !is(base[scanned], InTag))
                ++scanned;
            if (scanned == end)
                break;
            if (base[scanned] == '<')
                return fail(u"ﾀｸﾞの中に < があります"_s);
            quote = base[scanned++];
        }
        if (!quote)
            break;
        scanned = end + 1;
    }
    qsizetype at = 1;
    if (!readName(at, m_name))
        return m_token;
    const qsizetype nameEnd = at;
    const bool empty = m_buffer[m_pos + end - 1] == '/';
    if (!readAttributes(at) || at != end - (empty ? 1 : 0))
        return m_token == QXmlStreamReader::Invalid ? m_token
                                                    : fail(u"ﾀｸﾞ <%1> が正しくありません"_s.arg(m_name.qualified));
    m_openNames.append(m_buffer.constData() + m_pos + 1, size_t(nameEnd - 1));
    m_openEnds.push_back(qsizetype(m_openNames.size()));
    m_openKept.push_back(isKept(m_name) ? Name{m_name.qualified, m_name.localStart, {}} : Name{});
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
        m_openEnds.empty() ? QByteArrayView() : QByteArrayView(m_openNames.data() + start, m_openEnds.back() - start);
    if (m_openEnds.empty() || name != open)
        return fail(u"終了ﾀｸﾞ </%1> が開始ﾀｸﾞと対応していません"_s.arg(QString::fromUtf8(name)));
    if (const Name& kept = m_openKept.back(); !kept.qualified.isEmpty()) {
        m_name.qualified = kept.qualified;
        m_name.localStart = kept.localStart;
    } else {
        qsizetype at = 2;
        readName(at, m_name);
    }
    m_openNames.resize(size_t(start));
    m_openEnds.pop_back();
    m_openKept.pop_back();
    m_pos += end + 1;
    return m_token = QXmlStreamReader::EndElement;
}

// A name at the place, which must be inside the current tag.
bool XmlPartScanner::readName(qsizetype& at, Name& name)
{
    const char* p = m_buffer.constData() + m_pos + at;
    const char* begin = p;
    const char* colon = nullptr;
    for (; !is(*p, EndsName); ++p) {
        if (*p == ':')
            colon = p;
    }
    const qsizetype length = p - begin;
    const char first = length > 0 ? *begin : '0';
    if ((first >= '0' && first <= '9') || first == '-' || first == '.') {
        raiseError(u"XML の名前が正しくありません"_s);
        return false;
    }
    at += length;
    // The same name as last time in this place keeps its place of the
    // prefix too.
    const QByteArrayView bytes(begin, length);
    if (holdsName(name.qualified, bytes))
        return true;
    // Else one of the few names a part uses, read before elsewhere, is
    // taken rather than decoded again. A name is looked for in a few slots
    // from the one its length and its ends give, and kept in the first
    // empty one.
    const size_t slot = size_t(length) * 31 + uchar(begin[0]) * 7 + uchar(begin[length - 1]);
    KnownName* empty = nullptr;
    for (size_t probe = 0; probe < 4 && !empty; ++probe) {
        KnownName& known = m_knownNames[(slot + probe) % m_knownNames.size()];
        if (known.name.isEmpty()) {
            empty = &known;
        } else if (holdsName(known.name, bytes)) {
            name.qualified = known.name;
            name.localStart = known.localStart;
            return true;
        }
    }
    if (!Utf8Decoder::decodeInto(bytes, name.own)) {
        raiseError(u"UTF-8 として読めない文字があります"_s);
        return false;
    }
    name.qualified = name.own;
    // A colon is ASCII: before it stand as many units as bytes only when
    // they are ASCII too.
    name.localStart = !colon ? 0 : name.own.lastIndexOf(u':') + 1;
    if (name.own.size() == length && empty) {
        // A copy of its own: shared with the name's, it would be taken for
        // the name's own.
        *empty = {QString(name.own.constData(), name.own.size()), name.localStart};
        name.qualified = empty->name;
    }
    return true;
}

bool XmlPartScanner::isKept(const Name& name) const
{
    const QChar* const units = name.qualified.data();
    return !name.qualified.isEmpty() && units != name.own.constData();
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
        if (!readName(at, a.name))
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
        // The tag was read whole: its closing quote is there. A value, as
        // short as a workbook's are, is looked at once for its end and for
        // what it holds.
        const char* const valueStart = base + at + 1;
        const char* close = valueStart;
        uchar holds = 0;
        for (; *close != quote; ++close)
            holds |= classOf[uchar(*close)];
        const QByteArrayView value(valueStart, close - valueStart);
        if (holds & LessThan) {
            raiseError(u"属性の値に < があります"_s);
            return false;
        }
        if (!(holds & NotPlainValue))
            widen(value, a.value);
        else if (!decode(value, Markup::Attribute, a.value))
            return false;
        for (qsizetype i = 0; i < m_attributes.m_size; ++i) {
            if (sameName(m_attributes.m_list[size_t(i)].name.qualified, a.name.qualified)) {
                raiseError(u"属性 %1 が二つあります"_s.arg(a.name.qualified));
                return false;
            }
        }
        ++m_attributes.m_size;
        at = close - base + 1;
    }
}

// A value of printable ASCII with no reference, as nearly every value in a
// workbook is ("A1", "s", "inlineStr"), widened as it stands.
bool XmlPartScanner::plainValue(QByteArrayView bytes, QString& out)
{
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return is(c, NotPlainValue); }))
        return false;
    widen(bytes, out);
    return true;
}

void XmlPartScanner::widen(QByteArrayView bytes, QString& out)
{
    out.resize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char16_t*>(out.data()));
}

bool XmlPartScanner::decode(QByteArrayView bytes, Markup markup, QString& out)
{
    const bool attribute = markup == Markup::Attribute;
    const bool references = markup != Markup::Cdata;
    // Nothing XML resolves takes more units than it is written in bytes.
    out.resize(bytes.size());
    char16_t* const start = reinterpret_cast<char16_t*>(out.data());
    char16_t* o = start;
    const char* p = bytes.data();
    const char* const e = p + bytes.size();
    while (p < e) {
        // The text up to the next byte to read by itself, at once: no byte
        // of a UTF-8 sequence is below 0x80, so a run ends between characters.
        const char* run = p;
        p = nextSpecial(p, e, references);
        if (p > run) {
            char16_t* const decoded = o;
            o = Utf8Decoder::decodeTo(QByteArrayView(run, p - run), o);
            if (!o) {
                raiseError(u"UTF-8 として読めない文字があります"_s);
                return false;
            }
            // UTF-8 holds the two noncharacters XML does not.
            if (UnitSearch::findAny<2>(QStringView(decoded, o - decoded), 0, {0xFFFE, 0xFFFF}) >= 0) {
                raiseError(u"XML に使えない文字があります"_s);
                return false;
            }
        }
        if (p == e)
            break;
        const char c = *p;
        if (c == '&' && references) {
            p = fiveDigitReferences(p, e, o);
            if (p == e || *p != '&')
                continue;
        }
        if (c == '&') {
            // A decimal character reference, as some writers write every
            // character that is not ASCII, read on the spot.
            std::optional<char32_t> code;
            char32_t value = 0;
            const char* next = decimalReference(p, e, value);
            if (next) {
                code = value;
            } else {
                next = static_cast<const char*>(std::memchr(p + 1, ';', size_t(e - p - 1)));
                if (next && next - p <= 12)
                    code = entity(QByteArrayView(p + 1, next - p - 1));
            }
            if (!code || !isXmlCharacter(*code)) {
                raiseError(u"XML の実体参照が正しくありません"_s);
                return false;
            }
            if (*code > 0xFFFF) {
                *o++ = QChar::highSurrogate(*code);
                *o++ = QChar::lowSurrogate(*code);
            } else {
                *o++ = char16_t(*code);
            }
            p = next + 1;
        } else if (c == '\r') {
            // Line ends read as one line feed; in a value, as a space.
            *o++ = attribute ? u' ' : u'\n';
            p += p + 1 < e && p[1] == '\n' ? 2 : 1;
        } else if (c == '\n' || c == '\t') {
            // In a value, white space is a space.
            *o++ = attribute ? u' ' : char16_t(c);
            ++p;
        } else {
            raiseError(u"XML に使えない文字があります"_s);
            return false;
        }
    }
    out.truncate(o - start);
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
            // A copy of the text's own size: the text's buffer has room for
            // as many units as the text took bytes (eight a character, for
            // references), and is kept for the next text.
            if (result.isEmpty())
                result = QStringView(m_text).toString();
            else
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

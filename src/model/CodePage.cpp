#include "CodePage.h"

#include "PieceDecoding.h"
#include "PlatformCodePage.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cstring>

namespace {

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

char32_t CodePage::microsoftForm(char32_t c)
{
    for (const auto& [jis, microsoft] : lookAlikes) {
        if (c == jis)
            return microsoft;
    }
    return c;
}

CodePage::CodePage() : m_encoded(0x10000) {}

CodePage::~CodePage() = default;

namespace {

constexpr quint32 knownFlag = 0x8000'0000;
// The length's two bits, each alone: a character is one byte or two.
constexpr quint32 oneByte = 1 << 16;
constexpr quint32 twoBytes = 2 << 16;

int lengthOf(quint32 packed)
{
    return int((packed >> 16) & 0x3);
}

// The first byte in the low eight bits and the second above it: the low
// sixteen bits, stored little-endian, are the character's bytes in order.
quint32 packed(QByteArrayView bytes)
{
    quint32 value = knownFlag;
    // Every character of the code page is one or two bytes.
    if (bytes.isEmpty() || bytes.size() > 2)
        return value;
    value |= quint32(bytes.size()) << 16;
    for (qsizetype k = 0; k < bytes.size(); ++k)
        value |= quint32(uchar(bytes[k])) << (8 * k);
    return value;
}

// Stores a pair's two bytes, in order.
char* putPair(char* p, quint32 known)
{
    const quint16 bytes = qToLittleEndian(quint16(known));
    std::memcpy(p, &bytes, sizeof bytes);
    return p + 2;
}

} // namespace

QByteArray CodePage::encode(QStringView text, const Fallback& fallback) const
{
    QByteArray out;
    appendEncoded(text, out, fallback);
    return out;
}

void CodePage::appendEncoded(QStringView text, QByteArray& out, const Fallback& fallback) const
{
    // Written through a pointer into room made once: a character is at most
    // two bytes, and only a fallback's text needs more.
    const qsizetype n = text.size();
    qsizetype used = out.size();
    out.resize(used + n * 2);
    char* p = out.data() + used;
    const char16_t* units = text.utf16();
    const AnswerTable::Reader encoded = m_encoded.reader();
    bool learned = false;
    for (qsizetype i = 0; i < n; ++i) {
        // Runs of kana and kanji known before, four at a time and then one
        // by one, each character's two bytes in one store. Only a pair's
        // entry holds the two-byte mark; ASCII's entries are never set.
        for (; i + 4 <= n; i += 4) {
            const quint32 a = encoded.load(units[i]), b = encoded.load(units[i + 1]);
            const quint32 c = encoded.load(units[i + 2]), d = encoded.load(units[i + 3]);
            if (!(a & b & c & d & twoBytes))
                break;
            p = putPair(putPair(putPair(putPair(p, a), b), c), d);
        }
        for (quint32 known; i < n && ((known = encoded.load(units[i])) & twoBytes); ++i)
            p = putPair(p, known);
        if (i == n)
            break;
        const char16_t unit = units[i];
        if (unit < 0x80) {
            *p++ = char(unit);
            continue;
        }
        // What was asked before is looked up without a call (a known pair
        // was taken by the run above); a surrogate's entry is never set, so
        // it takes the slow way below.
        quint32 code = m_encoded.load(unit);
        if (code & oneByte) {
            *p++ = char(code & 0xFF);
            continue;
        }
        if (code == 0 && !isSurrogate(unit) && !learned) {
            // The first character not known: all the rest are learned at once.
            learnAll(text.sliced(i));
            learned = true;
            code = m_encoded.load(unit);
        }
        char32_t c = unit;
        if (code == 0) {
            // A lone surrogate is kept as it stands so the fallback can still write it.
            if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]))
                c = QChar::surrogateToUcs4(unit, units[++i]);
            code = knownCode(c);
        }
        const int length = lengthOf(code);
        if (length == 2) {
            p = putPair(p, code);
            continue;
        }
        if (length == 1) {
            *p++ = char(code & 0xFF);
            continue;
        }
        const QByteArray replacement = fallback ? fallback(c) : QByteArray("?");
        used = p - out.data();
        const qsizetype left = (n - i - 1) * 2;
        if (out.size() < used + replacement.size() + left)
            out.resize(used + replacement.size() + left);
        p = std::copy(replacement.begin(), replacement.end(), out.data() + used);
    }
    out.truncate(p - out.data());
}

quint32 CodePage::knownCode(char32_t c) const
{
    // Code page 932 holds nothing beyond the BMP, nor a lone surrogate:
    // those are asked each time.
    if (c > 0xFFFF || isSurrogate(c))
        return learnCode(c);
    quint32 value = m_encoded.load(c);
    if (value == 0) {
        value = learnCode(c);
        m_encoded.store(c, value);
    }
    return value;
}

void CodePage::learnAll(QStringView text) const
{
    // Each character once; the marks are kept for the next text and cleared
    // where set, so a short line costs no more than its length.
    thread_local std::bitset<0x10000> taken;
    QList<char16_t> unknown;
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit < 0x80 || isSurrogate(unit) || taken[unit] || m_encoded.load(unit) != 0)
            continue;
        taken.set(unit);
        unknown.append(unit);
    }
    for (const char16_t unit : unknown)
        taken.reset(unit);
    if (unknown.isEmpty())
        return;
    QList<char16_t> forms;
    forms.reserve(unknown.size());
    for (const char16_t unit : unknown)
        forms.append(char16_t(microsoftForm(unit)));
    // Each character's bytes end in a line feed: no byte of a character of
    // the code page is one, and no character read back is one, so the read
    // back text ends each character with one too.
    const QByteArray written = encodeCharacters(forms);
    const QString back = decodeBytes(written).text;
    // A character's part of either is a few bytes or units: each is looked
    // through in place.
    const char* const writtenEnd = written.constEnd();
    const char16_t* const backEndAll = reinterpret_cast<const char16_t*>(back.constEnd());
    const char* from = written.constBegin();
    const char16_t* backFrom = reinterpret_cast<const char16_t*>(back.constBegin());
    for (qsizetype k = 0; k < unknown.size(); ++k) {
        const char* const end = std::find(from, writtenEnd, '\n');
        const char16_t* const backEnd = std::find(backFrom, backEndAll, u'\n');
        quint32 value = 0;
        if (end != writtenEnd && backEnd != backEndAll) {
            const QByteArrayView bytes(from, end - from);
            const bool faithful = !bytes.isEmpty() && backEnd - backFrom == 1 && *backFrom == forms[k];
            value = packed(faithful ? bytes : QByteArrayView());
            from = end + 1;
            backFrom = backEnd + 1;
        } else {
            value = learnCode(unknown[k]);
        }
        m_encoded.store(unknown[k], value);
    }
}

QByteArray CodePage::encodeCharacters(const QList<char16_t>& characters) const
{
    QByteArray written;
    for (const char16_t c : characters)
        written += encodeCharacter(c) + '\n';
    return written;
}

quint32 CodePage::learnCode(char32_t c) const
{
    return packed(faithfulBytes(microsoftForm(c)));
}

bool CodePage::canWrite(char32_t c) const
{
    return c < 0x80 || lengthOf(knownCode(c)) != 0;
}

QByteArray CodePage::faithfulBytes(char32_t c) const
{
    if (isSurrogate(c) || c > 0x10FFFF)
        return {};
    QByteArray bytes = encodeCharacter(c);
    if (!bytes.isEmpty() && decodeBytes(bytes).text != QString::fromUcs4(&c, 1))
        bytes.clear();
    return bytes;
}

DecodedText CodePage::decode(QByteArrayView bytes) const
{
    DecodedText result;
    std::atomic<bool> undecodable{false};
    PieceDecoding::decode(bytes, result.text, [&](QByteArrayView piece, char16_t* out) {
        bool pieceUndecodable = false;
        char16_t* const end = decodeTo(piece, out, pieceUndecodable);
        if (pieceUndecodable)
            undecodable = true;
        return end;
    });
    result.hadUndecodableBytes = undecodable;
    return result;
}

DecodedText CodePage::decodeBytes(QByteArrayView bytes) const
{
    DecodedText result;
    result.text.resize(bytes.size());
    char16_t* const out = reinterpret_cast<char16_t*>(result.text.data());
    result.text.truncate(decodeTo(bytes, out, result.hadUndecodableBytes) - out);
    return result;
}

std::unique_ptr<CodePage> CodePage::cp932()
{
    return std::make_unique<PlatformCodePage>("CP932");
}

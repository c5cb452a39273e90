#include "IconvCodePage.h"

#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const iconv_t invalidDescriptor = reinterpret_cast<iconv_t>(-1);

constexpr char16_t replacementCharacter = 0xFFFD;

// The bytes that may follow a lead byte: 0x40 to 0xFC, less 0x7F.
constexpr size_t trailCount = 0xFC - 0x40;

// The kinds of answer kept for a byte or a pair; 0 is "not asked yet".
enum Kind : quint32 { Character = 1, Lead = 2, Unreadable = 3 };

quint32 answer(Kind kind, char16_t unit = 0)
{
    return (quint32(kind) << 16) | unit;
}

Kind kindOf(quint32 answer)
{
    return Kind(answer >> 16);
}

} // namespace

IconvCodePage::IconvCodePage(QByteArray charsetName)
    // Both ways through UTF-16, so that iconv loads one module for the
    // Unicode side, not two.
    : m_charset(std::move(charsetName)), m_encoder(iconv_open(m_charset.constData(), "UTF-16LE")),
      m_decoder(iconv_open("UTF-16LE", m_charset.constData())), m_singles(0x100), m_pairs(0x10000)
{}

IconvCodePage::~IconvCodePage()
{
    if (m_encoder != invalidDescriptor)
        iconv_close(m_encoder);
    if (m_decoder != invalidDescriptor)
        iconv_close(m_decoder);
}

QByteArray IconvCodePage::encodeCharacter(char32_t c) const
{
    if (m_encoder == invalidDescriptor)
        return {};
    const std::lock_guard guard(m_lock);
    iconv(m_encoder, nullptr, nullptr, nullptr, nullptr);
    const bool pair = QChar::requiresSurrogates(c);
    char16_t units[2]{qToLittleEndian(pair ? QChar::highSurrogate(c) : char16_t(c)),
                      qToLittleEndian(pair ? QChar::lowSurrogate(c) : char16_t(0))};
    char* in = reinterpret_cast<char*>(units);
    size_t inLeft = (pair ? 2 : 1) * sizeof(char16_t);
    char buffer[16];
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(m_encoder, &in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    if (iconv(m_encoder, nullptr, nullptr, &out, &outLeft) == size_t(-1))
        return {};
    return QByteArray(buffer, out - buffer);
}

QByteArray IconvCodePage::encodeCharacters(const QList<char16_t>& characters) const
{
    QByteArray written;
    if (m_encoder == invalidDescriptor)
        return QByteArray(characters.size(), '\n');
    // One call for all, a line feed after each character; a character iconv
    // refuses stops the call, is left empty, and the next call starts after it.
    std::vector<char16_t> input;
    input.reserve(size_t(characters.size()) * 2);
    for (const char16_t c : characters) {
        input.push_back(qToLittleEndian(c));
        input.push_back(qToLittleEndian(u'\n'));
    }
    written.reserve(characters.size() * 3 + 16);
    QByteArray output(characters.size() * 3 + 16, Qt::Uninitialized);
    const std::lock_guard guard(m_lock);
    qsizetype next = 0;
    while (next < characters.size()) {
        iconv(m_encoder, nullptr, nullptr, nullptr, nullptr);
        char* in = reinterpret_cast<char*>(input.data() + 2 * next);
        size_t inLeft = size_t(characters.size() - next) * 2 * sizeof(char16_t);
        char* out = output.data();
        size_t outLeft = size_t(output.size());
        const size_t rc = iconv(m_encoder, &in, &inLeft, &out, &outLeft);
        const int error = rc == size_t(-1) ? errno : 0;
        const qsizetype consumed = qsizetype(reinterpret_cast<char16_t*>(in) - input.data());
        // A call stopped between a character and its line feed wrote the
        // character's bytes; they are dropped and the character asked again.
        const qsizetype done = consumed / 2;
        QByteArrayView converted(output.constData(), out - output.constData());
        if (consumed % 2 != 0)
            converted = converted.first(converted.lastIndexOf('\n') + 1);
        written += converted;
        if (rc != size_t(-1))
            break;
        if (error == E2BIG && done > next) {
            next = done;
            continue;
        }
        if (error == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // The character at done cannot be written; the one after it is next.
        written += '\n';
        next = done + 1;
    }
    return written;
}

quint32 IconvCodePage::ask(const char* bytes, size_t length) const
{
    const std::lock_guard guard(m_lock);
    iconv(m_decoder, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = length;
    char16_t units[4];
    char* out = reinterpret_cast<char*>(units);
    size_t outLeft = sizeof units;
    const size_t rc = iconv(m_decoder, &in, &inLeft, &out, &outLeft);
    const int error = rc == size_t(-1) ? errno : 0;
    if (rc != size_t(-1) && inLeft == 0 && sizeof units - outLeft == sizeof(char16_t))
        return answer(Character, qFromLittleEndian(units[0]));
    // A byte that starts a character and needs the next one to end it.
    if (length == 1 && error == EINVAL)
        return answer(Lead);
    return answer(Unreadable);
}

quint32 IconvCodePage::single(uchar byte) const
{
    quint32 value = m_singles.load(byte);
    if (value == 0) {
        const char c = char(byte);
        value = ask(&c, 1);
        m_singles.store(byte, value);
    }
    return value;
}

bool IconvCodePage::isTrailByte(uchar byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

quint32 IconvCodePage::pair(uchar lead, uchar trail) const
{
    const std::size_t index = (lead << 8) | trail;
    quint32 value = m_pairs.load(index);
    if (value != 0)
        return value;
    if (isTrailByte(trail)) {
        // A text uses a few thousand pairs of a few dozen lead bytes: asking
        // iconv for the whole row at once costs about what one call costs.
        learnRow(lead);
        value = m_pairs.load(index);
    }
    if (value == 0) {
        const char bytes[2]{char(lead), char(trail)};
        value = ask(bytes, 2);
        m_pairs.store(index, value);
    }
    return value;
}

void IconvCodePage::learnRow(uchar lead) const
{
    // Every pair of the lead byte and a byte that may follow it, in one
    // input; a pair iconv refuses stops the call, is kept as unreadable,
    // and the next call starts after it.
    std::array<uchar, trailCount> trails{};
    size_t count = 0;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (isTrailByte(uchar(trail)))
            trails[count++] = uchar(trail);
    }
    std::array<char, 2 * trailCount> input{};
    for (size_t k = 0; k < count; ++k) {
        input[2 * k] = char(lead);
        input[2 * k + 1] = char(trails[k]);
    }
    std::array<char16_t, trailCount + 8> units{};
    std::array<quint32, trailCount> answers{};
    // Threads reading pieces of one text meet the same rows: a row is asked
    // for once, and its answers kept before the lock is let go, so a thread
    // that waited finds them.
    const std::lock_guard guard(m_lock);
    if (m_learnedRows[lead])
        return;
    m_learnedRows.set(lead);
    size_t next = 0;
    while (next < count) {
        iconv(m_decoder, nullptr, nullptr, nullptr, nullptr);
        char* in = input.data() + 2 * next;
        size_t inLeft = (count - next) * 2;
        char* out = reinterpret_cast<char*>(units.data());
        size_t outLeft = units.size() * sizeof(char16_t);
        const size_t rc = iconv(m_decoder, &in, &inLeft, &out, &outLeft);
        const int error = rc == size_t(-1) ? errno : 0;
        const size_t consumed = size_t(in - input.data()) / 2 - next;
        const size_t produced = size_t(reinterpret_cast<char16_t*>(out) - units.data());
        // Each pair is one unit of the basic plane; anything else is
        // left for the pair's own question.
        if (produced != consumed || (in - input.data()) % 2 != 0)
            return;
        for (size_t k = 0; k < consumed; ++k)
            answers[next + k] = answer(Character, units[k]);
        if (rc != size_t(-1))
            break;
        if (error != EILSEQ)
            return;
        answers[next + consumed] = answer(Unreadable);
        next += consumed + 1;
    }
    for (size_t k = 0; k < count; ++k) {
        if (answers[k] != 0)
            m_pairs.store((lead << 8) | trails[k], answers[k]);
    }
}

char16_t* IconvCodePage::decodeTo(QByteArrayView bytes, char16_t* out, bool& undecodable) const
{
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = in + bytes.size();
    if (m_decoder == invalidDescriptor) {
        undecodable = !bytes.isEmpty();
        return std::fill_n(out, bytes.size(), replacementCharacter);
    }
    while (in < end) {
        // What was asked before is looked up without a call. The bytes are
        // first taken for pairs, two at a time, as Japanese text is: only a
        // lead byte's pairs are ever kept as characters, so a byte of
        // another kind ends the run by itself.
        while (end - in >= 4) {
            const quint32 first = m_pairs.load((in[0] << 8) | in[1]);
            const quint32 second = m_pairs.load((in[2] << 8) | in[3]);
            if (kindOf(first) != Character || kindOf(second) != Character)
                break;
            out[0] = char16_t(first & 0xFFFF);
            out[1] = char16_t(second & 0xFFFF);
            out += 2;
            in += 4;
        }
        while (end - in >= 2) {
            const quint32 both = m_pairs.load((in[0] << 8) | in[1]);
            if (kindOf(both) != Character)
                break;
            *out++ = char16_t(both & 0xFFFF);
            in += 2;
        }
        // Then a run of single bytes, as the quotes, commas and markers
        // between texts are: a byte that is a character is never a pair's
        // lead, so the run ends at the next pair by itself.
        const uchar* const singlesFrom = in;
        for (quint32 known; in < end && kindOf(known = m_singles.load(*in)) == Character; ++in)
            *out++ = char16_t(known & 0xFFFF);
        if (in == end)
            break;
        if (in != singlesFrom)
            continue;
        quint32 found = single(*in);
        int used = 1;
        if (kindOf(found) == Lead) {
            // A lead byte at the end, or before a byte that cannot follow
            // it, is unreadable alone; reading goes on with the next byte.
            found = in + 1 < end ? pair(in[0], in[1]) : answer(Unreadable);
            used = kindOf(found) == Character ? 2 : 1;
        }
        if (kindOf(found) == Character) {
            *out++ = char16_t(found & 0xFFFF);
        } else {
            *out++ = replacementCharacter;
            undecodable = true;
        }
        in += used;
    }
    return out;
}

QString IconvCodePage::unavailableReason() const
{
    if (m_encoder != invalidDescriptor && m_decoder != invalidDescriptor)
        return {};
    return u"文字コードの変換 (iconv の \"%1\") を使用できないため、Shift_JIS のﾌｧｲﾙを読み書きできません。\r\n"
           u"ｼｽﾃﾑの gconv ﾓｼﾞｭｰﾙ (Debian では libc6 に含まれます) を確認して下さい。"_s.arg(
               QString::fromLatin1(m_charset));
}

#include "IconvCodePage.h"

#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <iconv.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const iconv_t invalidDescriptor = reinterpret_cast<iconv_t>(-1);

constexpr char16_t replacementCharacter = 0xFFFD;

void appendUtf16(QString& text, const char16_t* units, qsizetype count)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        text.append(QStringView(units, count));
    } else {
        for (qsizetype i = 0; i < count; ++i)
            text.append(QChar(qFromLittleEndian(units[i])));
    }
}

} // namespace

IconvCodePage::IconvCodePage(QByteArray charsetName)
    : m_charset(std::move(charsetName)), m_encoder(iconv_open(m_charset.constData(), "UTF-32LE")),
      m_decoder(iconv_open("UTF-16LE", m_charset.constData()))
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
    char32_t le = qToLittleEndian(c);
    char* in = reinterpret_cast<char*>(&le);
    size_t inLeft = sizeof le;
    char buffer[16];
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(m_encoder, &in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    if (iconv(m_encoder, nullptr, nullptr, &out, &outLeft) == size_t(-1))
        return {};
    return QByteArray(buffer, out - buffer);
}

DecodedText IconvCodePage::decodeBytes(QByteArrayView bytes) const
{
    DecodedText result;
    if (m_decoder == invalidDescriptor) {
        result.text = QString(bytes.size(), QChar(replacementCharacter));
        result.hadUndecodableBytes = !bytes.isEmpty();
        return result;
    }

    const std::lock_guard guard(m_lock);
    iconv(m_decoder, nullptr, nullptr, nullptr, nullptr);
    QString& text = result.text;
    text.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    char* const end = in + bytes.size();
    // iconv is given the input in bounded pieces, so that going on after an
    // unreadable byte never costs a pass over all the rest.
    constexpr size_t piece = 64 * 1024;
    char16_t buffer[4096];
    while (in < end) {
        const size_t available = size_t(end - in);
        size_t inLeft = std::min(available, piece);
        const size_t given = inLeft;
        char* out = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(m_decoder, &in, &inLeft, &out, &outLeft);
        // Appending may allocate, which may change errno.
        const int error = rc == size_t(-1) ? errno : 0;
        appendUtf16(text, buffer, reinterpret_cast<char16_t*>(out) - buffer);
        if (rc != size_t(-1) || error == E2BIG)
            continue;
        // A character cut by the end of a piece is read whole with the next.
        if (error == EINVAL && given < available && inLeft < given)
            continue;
        // An unreadable byte (or a lead byte with no valid trail) stands for
        // one replacement character; reading goes on with the next byte.
        text.append(QChar(replacementCharacter));
        result.hadUndecodableBytes = true;
        ++in;
        iconv(m_decoder, nullptr, nullptr, nullptr, nullptr);
    }
    return result;
}

QString IconvCodePage::unavailableReason() const
{
    if (m_encoder != invalidDescriptor && m_decoder != invalidDescriptor)
        return {};
    return u"文字コードの変換 (iconv の \"%1\") を使用できないため、Shift_JIS のﾌｧｲﾙを読み書きできません。\r\n"
           u"ｼｽﾃﾑの gconv ﾓｼﾞｭｰﾙ (Debian では libc6 に含まれます) を確認して下さい。"_s.arg(
               QString::fromLatin1(m_charset));
}

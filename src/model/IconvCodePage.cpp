#include "IconvCodePage.h"

#include <QSysInfo>
#include <QtEndian>

#include <cerrno>
#include <iconv.h>

namespace {

// Owns one iconv descriptor for the length of a call.
class IconvHandle
{
public:
    IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (isValid())
            iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool isValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

constexpr char16_t replacementCharacter = 0xFFFD;

} // namespace

IconvCodePage::IconvCodePage(QByteArray charsetName) : m_charset(std::move(charsetName)) {}

QByteArray IconvCodePage::encodeCharacter(char32_t c) const
{
    IconvHandle cd(m_charset.constData(), "UTF-32LE");
    if (!cd.isValid())
        return {};
    char32_t le = qToLittleEndian(c);
    char* in = reinterpret_cast<char*>(&le);
    size_t inLeft = sizeof le;
    char buffer[16];
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(cd.get(), &in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    if (iconv(cd.get(), nullptr, nullptr, &out, &outLeft) == size_t(-1))
        return {};
    return QByteArray(buffer, out - buffer);
}

DecodedText IconvCodePage::decodeBytes(QByteArrayView bytes) const
{
    DecodedText result;
    IconvHandle cd("UTF-16LE", m_charset.constData());
    if (!cd.isValid()) {
        result.text = QString(bytes.size(), QChar(replacementCharacter));
        result.hadUndecodableBytes = !bytes.isEmpty();
        return result;
    }

    QString& text = result.text;
    text.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char16_t buffer[4096];
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd.get(), &in, &inLeft, &out, &outLeft);
        const qsizetype produced = (reinterpret_cast<char16_t*>(out) - buffer);
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            text.append(QStringView(buffer, produced));
        } else {
            for (qsizetype i = 0; i < produced; ++i)
                text.append(QChar(qFromLittleEndian(buffer[i])));
        }
        if (rc != size_t(-1) || errno == E2BIG)
            continue;
        // An unreadable byte (or a lead byte with no valid trail) stands for
        // one replacement character; reading goes on with the next byte.
        text.append(QChar(replacementCharacter));
        result.hadUndecodableBytes = true;
        ++in;
        --inLeft;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return result;
}

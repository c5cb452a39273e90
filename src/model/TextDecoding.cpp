#include "TextDecoding.h"

#include "CodePage.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

bool hasNonAscii(const QByteArray& bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
}

DecodedText decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    DecodedText result;
    result.text = decoder.decode(bytes);
    result.hadUndecodableBytes = decoder.hasError();
    return result;
}

} // namespace

DecodedText TextDecoding::decode(const QByteArray& bytes, const CodePage& codePage)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeUtf8(QByteArrayView(bytes).sliced(3));
    if (hasNonAscii(bytes)) {
        DecodedText utf8 = decodeUtf8(bytes);
        if (!utf8.hadUndecodableBytes)
            return utf8;
    }
    return codePage.decode(bytes);
}

#include "TextDecoding.h"

#include "CodePage.h"
#include "Utf8Decoder.h"

#include <QStringDecoder>

namespace {

// Text that says it is UTF-8: bytes that are not are each read as U+FFFD.
DecodedText decodeMarkedUtf8(QByteArrayView bytes)
{
    DecodedText result;
    result.utf8 = true;
    Utf8Decoder::Result fast = Utf8Decoder::decode(bytes);
    if (fast.valid) {
        result.text = std::move(fast.text);
        return result;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    result.text = decoder.decode(bytes);
    result.hadUndecodableBytes = decoder.hasError();
    return result;
}

} // namespace

DecodedText TextDecoding::decode(const QByteArray& bytes, const CodePage& codePage)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeMarkedUtf8(QByteArrayView(bytes).sliced(3));
    // One pass both reads the text and tells whether it is UTF-8; text of
    // ASCII alone is the code page's, as it always was.
    Utf8Decoder::Result utf8 = Utf8Decoder::decode(bytes);
    if (utf8.valid && utf8.multiByte) {
        DecodedText result;
        result.text = std::move(utf8.text);
        result.utf8 = true;
        return result;
    }
    return codePage.decode(bytes);
}

/*
 * Turns the bytes of a question bank into text, or notes a problem in refused and returns nothing.
 * A UTF-16 mark is tried first; everything else goes to TextDecoding.
 */
#include "BankTextDecoder.h"

#include "TextDecoding.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

std::optional<QString> BankTextDecoder::decode(const QByteArray& bytes, const CodePage& codePage,
                                               ImportedQuestions& refused)
{
    // Excel's "Unicode text" is UTF-16 with a byte order mark.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        // Bytes that begin like a mark but fail as UTF-16 are not given up: they go on to the
        // attempt below.
        if (!decoder.hasError())
            return text;
    }
    DecodedText decoded = TextDecoding::decode(bytes, codePage);
    if (!decoded.hadUndecodableBytes)
        return std::move(decoded.text);
    refused.problems.append({{}, 0, u"ﾌｧｲﾙに読めない文字が含まれています (UTF-8 でも Shift_JIS でもありません)"_s});
    return std::nullopt;
}

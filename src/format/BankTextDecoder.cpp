#include "BankTextDecoder.h"

#include "TextDecoding.h"

using namespace Qt::Literals::StringLiterals;

std::optional<QString> BankTextDecoder::decode(const QByteArray& bytes, const CodePage& codePage,
                                               ImportedQuestions& refused)
{
    DecodedText decoded = TextDecoding::decode(bytes, codePage);
    if (!decoded.hadUndecodableBytes)
        return std::move(decoded.text);
    refused.problems.append({{}, 0, u"ﾌｧｲﾙに読めない文字が含まれています (UTF-8 でも Shift_JIS でもありません)"_s});
    return std::nullopt;
}

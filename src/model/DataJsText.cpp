/*
 * Turns a data.js, from disk or as bytes, into lines and messages; a failed read returns with
 * opened still false, while undecodable bytes only add a message.
 */
#include "DataJsText.h"

#include "CodePage.h"
#include "FileErrors.h"
#include "InputFile.h"
#include "TextDecoding.h"
#include "UnicodeEscape.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

DataJsText DataJsText::load(const QString& path, const CodePage& codePage)
{
    DataJsText result;
    InputFile::Result input = InputFile::read(path);
    if (!input.ok()) {
        result.messages << input.error;
        return result;
    }
    // Giving the bytes away leaves no second reference here, so fromBytes() can free them once
    // they are decoded.
    return fromBytes(std::exchange(input.bytes, {}), path, codePage);
}

DataJsText DataJsText::fromBytes(QByteArray bytes, const QString& path, const CodePage& codePage)
{
    DataJsText result;
    result.opened = true;
    DecodedText decoded = TextDecoding::decode(bytes, codePage);
    bytes = {};
    result.utf8 = decoded.utf8;
    if (decoded.hadUndecodableBytes) {
        result.messages << FileErrors::unreadableBytes(path);
    }
    result.lines = TextLines(UnicodeEscape::unescapeUnwritable(std::exchange(decoded.text, {}), codePage));
    return result;
}

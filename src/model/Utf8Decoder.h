#pragma once

#include <QByteArrayView>
#include <QString>

// UTF-8 to text in one pass that also decides whether the bytes are UTF-8 at
// all: overlong forms, surrogates, code points beyond U+10FFFF and cut-off
// sequences are not. Nothing is replaced; bytes that are not UTF-8 are left
// for another reader.
class Utf8Decoder
{
public:
    struct Result
    {
        QString text;
        bool valid = false;
        // Whether some character took more than one byte.
        bool multiByte = false;
    };

    static Result decode(QByteArrayView bytes);
    // The same into text, whose room is used again when it has enough: a
    // reader that decodes many short texts allocates for few of them.
    // False when the bytes are not UTF-8 (the text is then undefined).
    static bool decodeInto(QByteArrayView bytes, QString& text, bool* multiByte = nullptr);
    // The same at out, which has room for one unit a byte: the end of what
    // was written, or nothing when the bytes are not UTF-8.
    static char16_t* decodeTo(QByteArrayView bytes, char16_t* out);
};

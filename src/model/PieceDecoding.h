#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

// A long text decoded on several threads. The bytes are cut just after line
// feeds: in UTF-8 and in code page 932 that byte is never part of another
// character, so each piece reads as it would within the whole, and the
// pieces' texts, put together, are the text of the whole.
class PieceDecoding
{
public:
    // Decodes one piece at out, which has room for a unit a byte: the end of
    // what was written, or nothing when the piece cannot be read.
    using Decoder = std::function<char16_t*(QByteArrayView bytes, char16_t* out)>;

    // A thread costs about what a few dozen kilobytes cost to decode, so a
    // piece is at least this long, and a text shorter than two is read on
    // the calling thread alone.
    static constexpr qsizetype pieceSize = 128 * 1024;
    // The first few kilobytes are read before any thread starts: bytes that
    // are not UTF-8 mostly show there, and then no thread is started only
    // to find the same.
    static constexpr qsizetype firstPieceSize = 4 * 1024;

    // The bytes decoded into text, the room made here; false when some piece
    // could not be read (the text is then undefined).
    static bool decode(QByteArrayView bytes, QString& text, const Decoder& decoder);
    // Where the pieces start: 0, then just after the first line feed at
    // least firstPieceSize bytes on, then just after the first line feed at
    // least pieceSize bytes after the last start.
    static QList<qsizetype> starts(QByteArrayView bytes);
};

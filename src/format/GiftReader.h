#pragma once

#include "ImportedQuestion.h"

#include <QString>

// Reads Moodle's GIFT text as Moodle itself does, for the two kinds of
// question a quiz holds: multiple choice with one right answer and short
// answer with one answer. Every other kind is reported at its line by name.
class GiftReader
{
public:
    static ImportedQuestions read(const QString& text);

    // A text longer than twice this many units is read in pieces of at least
    // this many, side by side.
    static constexpr qsizetype pieceSize = 64 * 1024;
};

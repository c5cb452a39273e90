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
};

#pragma once

#include "ImportedQuestion.h"

#include <QList>

// Writes questions as GIFT that Moodle reads back as the same questions:
// a multiple-choice question {=right ~wrong …} or a short answer {=answer}.
// A question Moodle would read as something else is reported, not written.
class GiftWriter
{
public:
    static WrittenQuestions write(const QList<ImportedQuestion>& questions);
};

#pragma once

#include "ImportedQuestion.h"
#include "QuestionFormat.h"

// Writes questions as Moodle's XML export: a category named after the
// quiz, then each question as a multiple-choice one (the correct answer at
// 100 %) or, when it has only its correct answer, as a short-answer one;
// texts as HTML in CDATA, and every picture a text shows carried in it as
// a base64 <file>, the text naming it @@PLUGINFILE@@/….
class MoodleXmlWriter
{
public:
    static WrittenQuestions write(const QList<ImportedQuestion>& questions,
                                  const QuestionFormat::WriteContext& context);
};

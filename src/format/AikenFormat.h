#pragma once

#include "QuestionFormat.h"

// Moodle's Aiken text: a question on its line, its choices each on a line
// of their own after a capital letter and "." or ")", then "ANSWER: " and
// the right one's letter. Read as Moodle reads it and written so Moodle
// reads back the same quiz, in UTF-8 with a byte order mark. It holds
// multiple choice only, so a written-answer question cannot be written.
class AikenFormat : public QuestionFormat
{
public:
    QString name() const override;
    QString description() const override;
    QStringList extensions() const override;
    ImportedQuestions read(const QByteArray& bytes, const ReadOptions& options) const override;
    WrittenQuestions write(const QList<ImportedQuestion>& questions) const override;
};

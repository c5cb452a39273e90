#pragma once

#include "QuestionFormat.h"

// Moodle's own XML export, the one bank format that carries pictures:
// read with them into images/ beside the quiz, and written with the files
// the questions show.
class MoodleXmlFormat : public QuestionFormat
{
public:
    QString name() const override;
    QString description() const override;
    QStringList extensions() const override;
    ImportedQuestions read(const QByteArray& bytes, const ReadOptions& options) const override;
    WrittenQuestions write(const QList<ImportedQuestion>& questions) const override;
    WrittenQuestions writeFrom(const QList<ImportedQuestion>& questions, const WriteContext& context) const override;
};

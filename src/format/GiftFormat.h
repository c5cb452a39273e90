#pragma once

#include "QuestionFormat.h"

// Moodle's GIFT text, read as Moodle reads it and written as Moodle reads
// back, in UTF-8 with a byte order mark.
class GiftFormat : public QuestionFormat
{
public:
    QString name() const override;
    QString description() const override;
    QStringList extensions() const override;
    ImportedQuestions read(const QByteArray& bytes, const ReadOptions& options) const override;
    WrittenQuestions write(const QList<ImportedQuestion>& questions) const override;
};

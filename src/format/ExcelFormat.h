#pragma once

#include "QuestionFormat.h"

// Excel workbooks (.xlsx): the first sheet read as a table, the export
// written as one sheet with the header as its first row.
class ExcelFormat : public QuestionFormat
{
public:
    QString name() const override;
    QString description() const override;
    QStringList extensions() const override;
    QStringList writtenExtensions() const override;
    ImportedQuestions read(const QByteArray& bytes, const ReadOptions& options) const override;
    WrittenQuestions write(const QList<ImportedQuestion>& questions) const override;
};

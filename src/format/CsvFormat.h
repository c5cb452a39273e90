#pragma once

#include "QuestionFormat.h"

// Comma- or tab-separated tables, as spreadsheets save them, read in UTF-8
// or code page 932 and written in UTF-8 with a byte order mark, so
// spreadsheets read the Japanese right.
class CsvFormat : public QuestionFormat
{
public:
    enum class Separator { Comma, Tab };
    explicit CsvFormat(Separator separator) : m_separator(separator) {}

    QString name() const override;
    QString description() const override;
    QStringList extensions() const override;
    ImportedQuestions read(const QByteArray& bytes, const ReadOptions& options) const override;
    WrittenQuestions write(const QList<ImportedQuestion>& questions) const override;

    // Rows already decoded, such as those a spreadsheet puts on the clipboard.
    ImportedQuestions readText(const QString& text, Header header) const;

private:
    QChar separator() const;

    Separator m_separator;
};

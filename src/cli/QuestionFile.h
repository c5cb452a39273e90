#pragma once

#include "CsvTable.h"
#include "ImportedQuestion.h"

#include <QByteArray>
#include <QString>

#include <optional>

class CodePage;

// A file of questions outside the editor: a spreadsheet table (comma- or
// tab-separated) or Moodle's GIFT text, chosen by the file's ending or an
// explicit format name.
class QuestionFile
{
public:
    enum class Format { Csv, Tsv, Gift };

    // The format for a path, or nothing when neither tells one.
    static std::optional<Format> formatFor(const QString& path, const QString& name);
    static ImportedQuestions read(QByteArray bytes, Format format, const CodePage& codePage,
                                  CsvTable::Header header = CsvTable::Header::Detect);
    // UTF-8 with a byte order mark, so spreadsheets read the Japanese right.
    static QByteArray write(const QList<ImportedQuestion>& questions, Format format);
};

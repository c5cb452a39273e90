#pragma once

#include "ImportedQuestion.h"
#include "QuestionFormat.h"
#include "QuestionRow.h"

#include <QByteArray>
#include <QString>

// A file of questions outside the editor, read into the editor's texts and
// written from them: the one place where a bank's texts, as the student
// sees them, meet the editor's, where a backslash pair stands for its
// second character.
class QuestionFile
{
public:
    // The format of a path, by its ending; a .txt file holding GIFT rather
    // than a table (as Moodle's export is named) is taken for GIFT.
    static const QuestionFormat* formatOf(const QString& path, const QByteArray& bytes);

    // Every problem names the file.
    static ImportedQuestions read(const QString& path, const QuestionFormat* format,
                                  const QuestionFormat::ReadOptions& options);
    static ImportedQuestions fromBytes(const QByteArray& bytes, const QuestionFormat& format,
                                       const QuestionFormat::ReadOptions& options, const QString& file);
    // Rows a spreadsheet put on the clipboard: tab-separated text.
    static ImportedQuestions fromClipboard(const QString& text);

    // Writes the questions in the format, replacing the file in one step;
    // the problems when the format cannot hold them or the file cannot be
    // written. A format that carries pictures finds them in the context's
    // folder.
    static QList<Problem> write(const QString& path, const QuestionFormat& format,
                                const QList<ImportedQuestion>& questions,
                                const QuestionFormat::WriteContext& context = {});
    static WrittenQuestions bytesOf(const QuestionFormat& format, const QList<ImportedQuestion>& questions,
                                    const QuestionFormat::WriteContext& context = {});
};

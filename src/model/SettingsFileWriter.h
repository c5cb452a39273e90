#pragma once

#include "FileWriteResult.h"
#include "PageTemplate.h"

#include <QByteArray>
#include <QStringList>

class CodePage;
class QIODevice;
class QuizDocument;

// Writes data.js, the quiz's data file: every question, choice and setting as
// script variables, then the functions that judge an answer. One line per
// array, each variable's line starting with its name, so the readers can find
// them again.
class SettingsFileWriter
{
public:
    explicit SettingsFileWriter(const CodePage& codePage);

    // The lines of the file, without line ends.
    static QStringList lines(const QuizDocument& document);
    // The same lines handed to sink one by one as they are made.
    static void writeLines(const QuizDocument& document, const PageTemplate::LineSink& sink);
    // About how many characters the lines hold, to make room for them once.
    static qsizetype characterEstimate(const QuizDocument& document);
    // The file's bytes: every line ends in CR LF, in the document's encoding:
    // in the code page, where characters it cannot hold become script
    // escapes, so no author text is lost; or in UTF-8 with a byte order mark.
    QByteArray bytes(const QuizDocument& document) const;
    bool write(QIODevice& device, const QuizDocument& document) const;
    // Replaces the file at path atomically; asks nothing.
    FileWriteResult save(const QString& path, const QuizDocument& document) const;

private:
    const CodePage& m_codePage;
};

#pragma once

#include "EditorContext.h"
#include "ImportedQuestion.h"

#include <QList>
#include <QString>

// Brings questions from files and from the clipboard into the question list
// and writes the list to a file, asking the author through the editor's
// seams: which file, whether to take the sound questions of a file with
// problems, whether to replace a file.
class QuestionBankTransfer
{
public:
    explicit QuestionBankTransfer(const EditorContext& context) : m_context(context) {}

    // Asks for a file; its questions to append to a list of inList rows,
    // or none when nothing is to be added.
    QList<ImportedQuestion> chooseAndRead(qsizetype inList);
    QList<ImportedQuestion> read(const QString& path, qsizetype inList);
    QList<ImportedQuestion> fromClipboard(const QString& text, qsizetype inList);
    // Asks for a file and writes the questions to it.
    void chooseAndWrite(const QList<ImportedQuestion>& questions);

private:
    QList<ImportedQuestion> taken(const ImportedQuestions& imported, const QString& source, qsizetype inList);
    QString startFolder() const;
    void tell(const QString& text);

    EditorContext m_context;
    QString m_lastFolder;
};

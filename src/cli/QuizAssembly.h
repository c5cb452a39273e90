#pragma once

#include "ImportedQuestion.h"
#include "QuestionRow.h"
#include "QuizSettings.h"

#include <QList>
#include <QString>

class QuizDocument;

// Puts a quiz together as the editor's steps would store it: the question
// texts escaped, places kept, at most 1000 questions, none with an empty
// correct answer; the settings with their free texts escaped and their
// numbers in range.
class QuizAssembly
{
public:
    // Empty when the questions are in the document, else why not.
    static QString fillQuestions(QuizDocument& document, const QList<ImportedQuestion>& questions);
    static QuizSettings storedSettings(const QuizSettings& fields);
    // What is said of a file with more questions than a quiz can hold.
    static QString tooManyQuestions(qsizetype count);
    static QList<ImportedQuestion> fromRows(const QList<QuestionRow>& rows);
};

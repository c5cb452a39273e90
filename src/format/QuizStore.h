#pragma once

#include "ImportedQuestion.h"
#include "QuestionRow.h"
#include "QuizSettings.h"

#include <QList>
#include <QString>

class QuizDocument;

// The rules for storing a quiz, kept once for the editor's steps, every
// command of mondora-cli and the test sites: the texts escaped, the choices
// in their places, at most 1000 questions, none with an empty correct
// answer; the settings with their free texts escaped and their numbers in
// range.
class QuizStore
{
public:
    // Why the questions cannot be stored, the first reason found; empty when
    // they can. The editor's list and a file are told apart in the words.
    enum class Source { List, File };
    static QString problem(const QList<ImportedQuestion>& questions, Source source);
    // Stores questions that have no problem.
    static void store(QuizDocument& document, const QList<ImportedQuestion>& questions);
    static QuizSettings storedSettings(const QuizSettings& fields);

    static QList<ImportedQuestion> fromRows(const QList<QuestionRow>& rows);

    static QString noQuestionsInList();
    static QString noQuestionsInFile();
    static QString tooManyQuestions();
    // For a file or a list of count questions.
    static QString tooManyQuestions(qsizetype count);
    static QString emptyCorrectAnswer(const QString& question);
    // What a run longer than the quiz means for the students; empty when
    // the run is no longer.
    static QString runRepeats(int perRun, qsizetype questions);
};

#pragma once

#include "ImportedQuestion.h"

// Gathers what a reader finds, question by question, under the rules every
// file of questions meets: a question without a correct answer is a problem
// at its line, and past the quiz's capacity questions are only counted, so
// a huge file never stands in memory and is still reported whole.
class QuestionCollector
{
public:
    void add(ImportedQuestion&& question);
    // A question found that cannot be taken, and why.
    void refuse(int line, const QString& text);
    // A problem of the file rather than of one question.
    void problem(int line, const QString& text);
    // The questions and problems, with the count's problem when there are
    // none or too many.
    ImportedQuestions finish();
    // Takes what another collector gathered from a later part of the same
    // file, as if it had been found here, its line numbers counted on from
    // linesBefore lines.
    void absorb(QuestionCollector&& later, int linesBefore);

    ImportedQuestions& result() { return m_result; }

    // Problems listed at most; those past it are only counted, so a file of
    // a million bad rows never stands in memory as a million messages.
    static constexpr qsizetype ListedProblems = 1000;

private:
    ImportedQuestions m_result;
    qsizetype m_unlisted = 0;
};

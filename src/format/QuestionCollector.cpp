/*
 * Gathers the questions and problems of one reading, keeping both lists within limits while still
 * counting what is left out. Parts read separately are joined by absorb, in file order, and finish
 * adds the closing problems and gives the result away, so it comes last.
 */
#include "QuestionCollector.h"

#include "QuizDocument.h"
#include "QuizStore.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

void QuestionCollector::add(ImportedQuestion&& question)
{
    // A question without choices is refused too, as value(0) is then empty.
    if (question.choices.value(0).isEmpty())
        return refuse(question.origin, QuizStore::emptyCorrectAnswer(question.text));
    // Questions past the capacity are dropped but counted, so finish can tell the full number.
    ++m_result.found;
    if (m_result.questions.size() < QuizDocument::QuestionCapacity)
        m_result.questions.append(std::move(question));
}

void QuestionCollector::refuse(int line, const QString& text)
{
    ++m_result.found;
    problem(line, text);
}

void QuestionCollector::problem(int line, const QString& text)
{
    if (m_result.problems.size() < ListedProblems)
        m_result.problems.append({QString(), line, text});
    else
        ++m_unlisted;
}

void QuestionCollector::absorb(QuestionCollector&& later, int linesBefore)
{
    m_result.found += later.m_result.found;
    for (ImportedQuestion& question : later.m_result.questions) {
        if (m_result.questions.size() == QuizDocument::QuestionCapacity)
            break;
        question.origin += linesBefore;
        m_result.questions.append(std::move(question));
    }
    for (Problem& problem : later.m_result.problems) {
        if (problem.line > 0)
            problem.line += linesBefore;
        if (m_result.problems.size() < ListedProblems)
            m_result.problems.append(std::move(problem));
        else
            ++m_unlisted;
    }
    m_unlisted += later.m_unlisted;
    m_result.notes += later.m_result.notes;
}

ImportedQuestions QuestionCollector::finish()
{
    // Appended directly, as problem() would only count it once the list is full.
    if (m_unlisted > 0)
        m_result.problems.append({QString(), 0, u"ほかにも%1件の問題があります"_s.arg(m_unlisted)});
    if (m_result.found == 0 && m_result.problems.isEmpty())
        problem(0, QuizStore::noQuestionsInFile());
    else if (m_result.found > QuizDocument::QuestionCapacity)
        problem(0, QuizStore::tooManyQuestions(m_result.found));
    return std::move(m_result);
}

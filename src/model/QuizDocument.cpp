/*
 * Allocates all question slots at construction and does not resize them later, so references the
 * accessors hand out stay valid as long as the document.
 */
#include "QuizDocument.h"

#include <QtGlobal>

QuizDocument::QuizDocument() : m_questionTable(QuestionCapacity) {}

QuizDocument& QuizDocument::program()
{
    static QuizDocument document;
    return document;
}

QString& QuizDocument::QuestionText(int k)
{
    // Question 1 is slot 0. Without asserts, at() still throws: k = 0 wraps to a huge index.
    Q_ASSERT(k >= 1 && k <= QuestionCapacity);
    return m_questionTable.at(size_t(k - 1)).text;
}

const QString& QuizDocument::QuestionText(int k) const
{
    Q_ASSERT(k >= 1 && k <= QuestionCapacity);
    return m_questionTable.at(size_t(k - 1)).text;
}

QString& QuizDocument::Choice(int k, int j)
{
    Q_ASSERT(k >= 1 && k <= QuestionCapacity && j >= 0 && j < ChoiceCapacity);
    return m_questionTable.at(size_t(k - 1)).choices.at(size_t(j));
}

const QString& QuizDocument::Choice(int k, int j) const
{
    Q_ASSERT(k >= 1 && k <= QuestionCapacity && j >= 0 && j < ChoiceCapacity);
    return m_questionTable.at(size_t(k - 1)).choices.at(size_t(j));
}

/*
 * Moves questions and settings into the form a quiz document stores, escaping their texts on the
 * way, and turns stored rows back into questions.
 */
#include "QuizAssembly.h"

#include "EscapeScriptText.h"
#include "Excerpt.h"
#include "QuizDocument.h"

using namespace Qt::Literals::StringLiterals;

QString QuizAssembly::fillQuestions(QuizDocument& document, const QList<ImportedQuestion>& questions)
{
    if (questions.isEmpty())
        return u"問題がありません"_s;
    if (questions.size() > QuizDocument::QuestionCapacity)
        return tooManyQuestions(questions.size());
    // All checks run before the document is touched, so a refusal leaves it as it was.
    for (const ImportedQuestion& q : questions) {
        if (q.choices.value(0).isEmpty())
            return u"問題「%1」の正解が空です"_s.arg(Excerpt::of(q.text));
    }
    // The capacity check above keeps the size well within a qint16.
    document.QuestionCount = qint16(questions.size());
    // The document counts questions from 1 but choices from 0.
    for (int k = 1; k <= questions.size(); ++k) {
        const ImportedQuestion& q = questions[k - 1];
        document.QuestionText(k) = EscapeScriptText(q.text);
        // All places are written; value(j) is empty past the end of the list, which clears choices
        // left from an earlier fill.
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
            document.Choice(k, j) = EscapeScriptText(q.choices.value(j));
    }
    return {};
}

QuizSettings QuizAssembly::storedSettings(const QuizSettings& fields)
{
    QuizSettings s = fields.withNumbersInRange();
    s.msg = EscapeScriptText(s.msg);
    for (QString& comment : s.comment)
        comment = EscapeScriptText(comment);
    s.msg2 = EscapeScriptText(s.msg2);
    s.tM = EscapeScriptText(s.tM);
    s.fM = EscapeScriptText(s.fM);
    return s;
}

QList<ImportedQuestion> QuizAssembly::fromRows(const QList<QuestionRow>& rows)
{
    QList<ImportedQuestion> questions;
    // With no file position to give, the origin is the row's place in the list, from 1.
    int number = 1;
    for (const QuestionRow& row : rows)
        questions.append({row.text, row.choices, number++});
    return questions;
}

QString QuizAssembly::tooManyQuestions(qsizetype count)
{
    return u"問題が%1問あります。1000問を超える事は出来ません"_s.arg(count);
}

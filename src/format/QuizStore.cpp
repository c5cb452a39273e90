/*
 * Checks a list of questions, then copies it escaped into a quiz document. The caller runs problem
 * first and stores only when it returns an empty text, since store repeats none of the checks.
 * Settings take a separate path, and the messages have functions of their own so the same words
 * can be used elsewhere.
 */
#include "QuizStore.h"

#include "EscapeScriptText.h"
#include "Excerpt.h"
#include "QuizDocument.h"

using namespace Qt::Literals::StringLiterals;

// The count is checked before the questions are looked at, so a list that is too long is reported
// as such whatever its questions hold.
QString QuizStore::problem(const QList<ImportedQuestion>& questions, Source source)
{
    if (questions.isEmpty())
        return source == Source::List ? noQuestionsInList() : noQuestionsInFile();
    if (questions.size() > QuizDocument::QuestionCapacity)
        return source == Source::List ? tooManyQuestions() : tooManyQuestions(questions.size());
    for (const ImportedQuestion& q : questions) {
        // value(0) is an empty text when there are no choices, so a question without any is
        // refused here too.
        if (q.choices.value(0).isEmpty())
            return emptyCorrectAnswer(q.text);
    }
    return {};
}

void QuizStore::store(QuizDocument& document, const QList<ImportedQuestion>& questions)
{
    document.QuestionCount = qint16(questions.size());
    // The document counts questions from 1 and the list from 0: question 1 comes from
    // questions[0].
    for (int k = 1; k <= questions.size(); ++k) {
        const ImportedQuestion& q = questions[k - 1];
        document.QuestionText(k) = EscapeScriptText(q.text);
        // Every place is written, the missing ones as empty texts, so no choice of an earlier quiz
        // stays behind a shorter question.
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
            document.Choice(k, j) = EscapeScriptText(q.choices.value(j));
    }
}

QuizSettings QuizStore::storedSettings(const QuizSettings& fields)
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

// Rows have no file lines, so their position counted from 1 stands in the line's place.
QList<ImportedQuestion> QuizStore::fromRows(const QList<QuestionRow>& rows)
{
    QList<ImportedQuestion> questions;
    questions.reserve(rows.size());
    int number = 1;
    for (const QuestionRow& row : rows)
        questions.append({row.text, row.choices, number++});
    return questions;
}

QString QuizStore::noQuestionsInList()
{
    return u"問題を作成して下さい"_s;
}

QString QuizStore::noQuestionsInFile()
{
    return u"問題がありません"_s;
}

QString QuizStore::tooManyQuestions()
{
    return u"問題の種類は1000個を超える事が出来ません"_s;
}

QString QuizStore::tooManyQuestions(qsizetype count)
{
    return tooManyQuestions() + u" (%1問あります)"_s.arg(count);
}

QString QuizStore::emptyCorrectAnswer(const QString& question)
{
    return u"問題「%1」の正解が空です"_s.arg(Excerpt::of(question));
}

QString QuizStore::runRepeats(int perRun, qsizetype questions)
{
    // A run of 20 from 20 questions repeats nothing; 21 from 20 gives the warning. An empty quiz
    // gives none here.
    if (questions <= 0 || perRun <= questions)
        return {};
    return u"最終問題数 %1 が問題の数 %2 より多いため、問題が重複して出題されます"_s.arg(perRun).arg(questions);
}

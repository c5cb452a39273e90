/*
 * Opens the question dialog with placeholder texts for a new question.
 */
#include "m_dai.h"

#include "QuizDocument.h"

using namespace Qt::Literals::StringLiterals;

m_dai::m_dai(const EditorContext& context, QWidget* parent)
    : QuestionDialog(context, u"m_dai"_s, u"問題と選択肢"_s, parent)
{
    setTexts(u"問題"_s, {u"正解"_s});
}

void m_dai::accepted()
{
    // Rows are keyed with this counter, so the next question gets a fresh key.
    ++m_context.document.RowKeyCounter;
}

/*
 * Opens the question dialog filled with the texts of an existing question.
 */
#include "m_dai_hen.h"

using namespace Qt::Literals::StringLiterals;

m_dai_hen::m_dai_hen(const EditorContext& context, const QString& question, const QStringList& choices, QWidget* parent)
    : QuestionDialog(context, u"m_dai_hen"_s, u"問題と選択肢の編集"_s, parent)
{
    setTexts(question, choices);
}

#pragma once

#include "QuestionDialog.h"

// Edits the question of the selected row, every text in the box of its column.
class m_dai_hen : public QuestionDialog
{
    Q_OBJECT

public:
    m_dai_hen(const EditorContext& context, const QString& question, const QStringList& choices,
              QWidget* parent = nullptr);
};

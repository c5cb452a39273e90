#pragma once

#include "QuestionDialog.h"

// Adds a question; opens with the design's texts "問題" and "正解".
class m_dai : public QuestionDialog
{
    Q_OBJECT

public:
    m_dai(const EditorContext& context, QWidget* parent = nullptr);

protected:
    void accepted() override;
};

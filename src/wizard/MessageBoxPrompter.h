#pragma once

#include "Prompter.h"

class QWidget;

// Answers the program's questions with the platform's message boxes, shown
// over whichever window is modal at the moment.
class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget* fallbackParent = nullptr);

    Prompt::Answer ask(const Prompt& prompt) override;

private:
    QWidget* m_fallbackParent;
};

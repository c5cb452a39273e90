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
    // The window a box stands over when no modal window is open.
    void setFallbackParent(QWidget* parent) { m_fallbackParent = parent; }

private:
    QWidget* m_fallbackParent;
};

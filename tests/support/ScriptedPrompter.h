#pragma once

#include "Prompter.h"

#include <QList>
#include <QStringList>

// Answers the author's questions from a script and records every prompt, so a
// test can check what was asked (title, text, buttons, icon, default) and in
// which order. A prompt beyond the script is answered No (or OK) and counted.
class ScriptedPrompter : public Prompter
{
public:
    explicit ScriptedPrompter(QList<Prompt::Answer> answers = {});

    Prompt::Answer ask(const Prompt& prompt) override;

    const QList<Prompt>& asked() const { return m_asked; }
    // The texts of every prompt, in order.
    QStringList texts() const;
    int unscripted() const { return m_unscripted; }

private:
    QList<Prompt::Answer> m_answers;
    QList<Prompt> m_asked;
    int m_unscripted = 0;
};

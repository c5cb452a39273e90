/*
 * Plays answers back first in, first out, after recording each prompt, without checking that an
 * answer fits the prompt's buttons.
 */
#include "ScriptedPrompter.h"

ScriptedPrompter::ScriptedPrompter(QList<Prompt::Answer> answers) : m_answers(std::move(answers)) {}

Prompt::Answer ScriptedPrompter::ask(const Prompt& prompt)
{
    m_asked.append(prompt);
    if (m_answers.isEmpty()) {
        ++m_unscripted;
        // ActionOk is not Ok, so such a prompt gets No.
        return prompt.buttons == Prompt::Buttons::Ok ? Prompt::Answer::Ok : Prompt::Answer::No;
    }
    return m_answers.takeFirst();
}

QStringList ScriptedPrompter::texts() const
{
    QStringList texts;
    for (const Prompt& prompt : m_asked)
        texts << prompt.text;
    return texts;
}

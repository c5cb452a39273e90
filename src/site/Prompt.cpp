/*
 * Builds the common kinds of prompt as plain values. The initialisers follow the order of Prompt's
 * fields, so reordering those means changing each function here.
 */
#include "Prompt.h"

Prompt Prompt::yesNo(const QString& title, const QString& text, Answer defaultAnswer)
{
    return {title, text, Buttons::YesNo, Icon::Question, defaultAnswer, {}};
}

Prompt Prompt::actionOrOk(const QString& title, const QString& text, const QString& action)
{
    return {title, text, Buttons::ActionOk, Icon::Information, Answer::Ok, action};
}

Prompt Prompt::actionOrCancel(const QString& title, const QString& text, const QString& action)
{
    // Cancel is answered No, so that is the default here.
    return {title, text, Buttons::ActionCancel, Icon::Warning, Answer::No, action};
}

Prompt Prompt::notice(const QString& title, const QString& text, Icon icon)
{
    return {title, text, Buttons::Ok, icon, Answer::Ok, {}};
}

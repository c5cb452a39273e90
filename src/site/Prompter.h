#pragma once

#include "Prompt.h"

// Asks the author something and waits for the answer. The editor answers with
// message boxes, the command-line tool with its flags and tests from a script,
// so nothing that writes files ever opens a window itself.
class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual Prompt::Answer ask(const Prompt& prompt) = 0;

    // True only for Yes.
    bool confirm(const Prompt& prompt) { return ask(prompt) == Prompt::Answer::Yes; }
    void tell(const Prompt& prompt) { ask(prompt); }
};

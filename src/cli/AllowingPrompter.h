#pragma once

#include "Prompter.h"

// Says yes to every question: the commands list the files in the way and
// stop before anything is written unless --overwrite allows it.
class AllowingPrompter : public Prompter
{
public:
    Prompt::Answer ask(const Prompt&) override { return Prompt::Answer::Yes; }
};

#pragma once

#include "CliCommand.h"

// mondora-cli check data.js: everything the editor would skip or repair,
// and everything the pages would stumble on, one line each.
class CheckCommand : public CliCommand
{
public:
    using CliCommand::CliCommand;
    static CommandSyntax syntax();
    int execute(const QStringList& arguments) override;
};

#pragma once

#include "CliCommand.h"

// mondora-cli export data.js -o QUESTIONS [--format F] [--overwrite]
class ExportCommand : public CliCommand
{
public:
    using CliCommand::CliCommand;
    static CommandSyntax syntax();
    int execute(const QStringList& arguments) override;
};

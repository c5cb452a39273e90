#pragma once

#include "CliCommand.h"

// mondora-cli import QUESTIONS -o data.js [--settings data.js] [--format F] [--overwrite]
class ImportCommand : public CliCommand
{
public:
    using CliCommand::CliCommand;
    static CommandSyntax syntax();
    int execute(const QStringList& arguments) override;
};

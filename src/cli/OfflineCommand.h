#pragma once

#include "CliCommand.h"

// mondora-cli offline data.js OUT.html [--overwrite]
class OfflineCommand : public CliCommand
{
public:
    using CliCommand::CliCommand;
    static CommandSyntax syntax();
    int execute(const QStringList& arguments) override;
};

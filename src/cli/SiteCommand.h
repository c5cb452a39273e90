#pragma once

#include "CliCommand.h"

// mondora-cli site data.js OUTDIR [--encoding shift_jis|utf-8] [--offline] [--overwrite]
class SiteCommand : public CliCommand
{
public:
    using CliCommand::CliCommand;
    static CommandSyntax syntax();
    int execute(const QStringList& arguments) override;
};

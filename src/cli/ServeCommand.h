#pragma once

#include "CliCommand.h"

// mondora-cli serve OUTDIR [--port N] [--open]: serves a quiz site on the
// loopback address until interrupted.
class ServeCommand : public CliCommand
{
public:
    using CliCommand::CliCommand;
    int execute(const QStringList& arguments) override;
};

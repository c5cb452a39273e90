#pragma once

#include "CliCommand.h"

#include <optional>

// mondora-cli scorm data.js OUT.zip [--title TEXT] [--mastery PERCENT] [--overwrite]
class ScormCommand : public CliCommand
{
public:
    using CliCommand::CliCommand;
    static CommandSyntax syntax();
    int execute(const QStringList& arguments) override;

private:
    // A whole percentage from 0 to 100; says so when the text is none.
    std::optional<int> masteryOf(const QString& text);
};

#pragma once

#include "CliCommand.h"
#include "ImportedQuestion.h"

class QuizDocument;

// mondora-cli import QUESTIONS -o data.js [--settings data.js] [--format F] [--overwrite]
class ImportCommand : public CliCommand
{
public:
    using CliCommand::CliCommand;
    static CommandSyntax syntax();
    int execute(const QStringList& arguments) override;

private:
    QString saved(const QList<BankFile>& files, const QString& folder, const QString& target,
                  const QuizDocument& document);
};

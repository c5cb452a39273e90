#pragma once

#include "CliCommand.h"

#include <QByteArray>

#include <functional>

// mondora-cli sheet data.js OUT.pdf [--answers] [--shuffle SEED] [--overwrite]
//
// Printing needs Qt Gui, which no other command loads: mondora-cli hands
// the command to mondora-sheet beside it, which sets the printer and runs
// the same command.
class SheetCommand : public CliCommand
{
public:
    // The quiz (as read), whether the key follows, the seed, its title and
    // folder: the PDF's bytes.
    struct Request
    {
        const QuizDocument& document;
        bool answers;
        std::optional<quint32> seed;
        QString title;
        QString folder;
    };
    using Printer = std::function<QByteArray(const Request&)>;

    using CliCommand::CliCommand;
    static CommandSyntax syntax();
    int execute(const QStringList& arguments) override;

    static void setPrinter(Printer printer);

private:
    int print(const QCommandLineParser& parser);
    // Runs mondora-sheet with the same arguments; its exit code.
    int delegate(const QStringList& arguments);
    std::optional<quint32> seedOf(const QString& text);
};

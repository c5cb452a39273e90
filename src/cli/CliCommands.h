#pragma once

#include "CommandSyntax.h"
#include "ServeCommand.h"

#include <functional>
#include <memory>

class CliCommand;
class CodePage;
class QTextStream;
class UrlOpener;

// Every command of mondora-cli, listed once: the dispatch, the usage text
// and each command's --help come from here, and the tests hold the shell
// completion and the manual page to it.
class CliCommands
{
public:
    struct Tools
    {
        QTextStream& out;
        QTextStream& err;
        const CodePage& codePage;
        UrlOpener& browser;
        const ServeCommand::EventLoop& serving;
    };
    struct Row
    {
        CommandSyntax syntax;
        std::function<std::unique_ptr<CliCommand>(const CommandSyntax&, const Tools&)> make;
    };

    static const QList<Row>& all();
    static const Row* named(const QString& name);
    // What `mondora-cli --help` prints.
    static QString usage();
};

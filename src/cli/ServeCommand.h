#pragma once

#include "CliCommand.h"

#include <functional>

class UrlOpener;

// mondora-cli serve OUTDIR [--port N] [--open]: serves a quiz site on the
// loopback address until interrupted.
class ServeCommand : public CliCommand
{
public:
    // Runs while the site is served and returns the exit code; it is given
    // the address of the start page. The program's own waits for Ctrl+C.
    using EventLoop = std::function<int(const QString& url)>;

    ServeCommand(const CommandSyntax& syntax, QTextStream& out, QTextStream& err, const CodePage& codePage,
                 UrlOpener& browser, EventLoop loop);
    static CommandSyntax syntax();
    int execute(const QStringList& arguments) override;

    static int untilInterrupted(const QString& url);

private:
    UrlOpener& m_browser;
    EventLoop m_loop;
};

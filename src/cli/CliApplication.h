#pragma once

#include "ServeCommand.h"
#include "SystemUrlOpener.h"

#include <QStringList>

#include <functional>
#include <memory>

class CodePage;
class QTextStream;
class UrlOpener;

// mondora-cli: parses the command line and runs one command, writing to the
// given streams so that tests can read what it says.
class CliApplication
{
public:
    using CodePageFactory = std::function<std::unique_ptr<CodePage>()>;

    // The platform's code page 932 converter, the desktop's opener and a
    // wait for Ctrl+C unless told otherwise.
    CliApplication(QTextStream& out, QTextStream& err, CodePageFactory codePage = {}, UrlOpener* browser = nullptr,
                   ServeCommand::EventLoop serving = {});

    int execute(const QStringList& arguments);

private:
    QTextStream& m_out;
    QTextStream& m_err;
    CodePageFactory m_codePage;
    SystemUrlOpener m_systemBrowser;
    UrlOpener& m_browser;
    ServeCommand::EventLoop m_serving;
};

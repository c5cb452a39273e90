#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class CodePage;
class QTextStream;

// mondora-cli: parses the command line and runs one command, writing to the
// given streams so that tests can read what it says.
class CliApplication
{
public:
    using CodePageFactory = std::function<std::unique_ptr<CodePage>()>;

    // The platform's code page 932 converter unless told otherwise.
    CliApplication(QTextStream& out, QTextStream& err, CodePageFactory codePage = {});

    int execute(const QStringList& arguments);

private:
    QTextStream& m_out;
    QTextStream& m_err;
    CodePageFactory m_codePage;
};

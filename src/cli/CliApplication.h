#pragma once

#include <QStringList>

class QTextStream;

// mondora-cli: parses the command line and runs one command, writing to the
// given streams so that tests can read what it says.
class CliApplication
{
public:
    CliApplication(QTextStream& out, QTextStream& err);

    int execute(const QStringList& arguments);

private:
    QTextStream& m_out;
    QTextStream& m_err;
};

#pragma once

#include "QuestionFile.h"

#include <QStringList>

#include <optional>

class CodePage;
class QCommandLineParser;
class QTextStream;

// One command of mondora-cli. It reads its own arguments, writes what it has
// to say to the two streams, and returns the exit code.
class CliCommand
{
public:
    enum ExitCode { Success = 0, Refused = 1, UsageError = 2 };

    CliCommand(QTextStream& out, QTextStream& err, const CodePage& codePage);
    virtual ~CliCommand() = default;

    // arguments start with the command's name.
    virtual int execute(const QStringList& arguments) = 0;

protected:
    // Parses the arguments, expecting `positional` of them; on failure says
    // why and returns false.
    bool parse(QCommandLineParser& parser, const QStringList& arguments, int positional);
    // Says why and returns Refused.
    int refuse(const QString& message);

    // Says which of the targets exist; true when none is in the way or
    // overwriting is allowed.
    bool nothingInTheWay(const QStringList& targets, bool overwrite);
    // The table format of a path or an explicit name; says so when neither tells one.
    std::optional<QuestionFile::Format> tableFormat(const QString& path, const QString& name);

    QTextStream& m_out;
    QTextStream& m_err;
    const CodePage& m_codePage;
};

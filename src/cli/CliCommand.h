#pragma once

#include "CommandSyntax.h"
#include "PlayerOptions.h"
#include "Problem.h"
#include "SiteEncoding.h"

#include <QCommandLineOption>

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class CodePage;
class QuestionFormat;
class QuizDocument;
class SiteWriter;
struct FileWriteResult;
class QCommandLineParser;
class QTextStream;

// One command of mondora-cli. It reads its own arguments, writes what it has
// to say to the two streams, and returns the exit code.
class CliCommand
{
public:
    enum ExitCode { Success = 0, Refused = 1, UsageError = 2 };

    CliCommand(const CommandSyntax& syntax, QTextStream& out, QTextStream& err, const CodePage& codePage);
    virtual ~CliCommand() = default;

    // arguments start with the command's name.
    virtual int execute(const QStringList& arguments) = 0;

    // --encoding, with what it is when not given; --overwrite.
    static CommandOption encodingOption(const QString& withoutIt);
    static CommandOption overwriteOption();
    // --fixed-time and --no-review, for the one-file quiz and the package.
    static QList<CommandOption> playerOptions();
    static PlayerOptions playerOptionsOf(const QCommandLineParser& parser);

protected:
    // Parses the arguments by the command's table row. The exit code when
    // that is all there is to do: the command's help was asked for, or the
    // arguments are wrong (and it says why).
    std::optional<int> parse(QCommandLineParser& parser, const QStringList& arguments);
    // Says why and returns Refused.
    int refuse(const QString& message);

    // Says which of the targets exist; true when none is in the way or
    // overwriting is allowed.
    bool nothingInTheWay(const QStringList& targets, bool overwrite);
    // The format an explicit name gives, or the path's ending; says so and
    // returns false when neither tells one.
    bool knownFormat(const QString& path, const QString& name, const QuestionFormat*& format);

    // The encoding a name gives; says so when it gives none.
    std::optional<SiteEncoding::Kind> encodingOf(const QString& name);
    // Reads a data.js into the document as the editor's steps would store
    // it, in the encoding the file came in; why it cannot be, or nothing.
    QString readQuiz(const QString& source, QuizDocument& document);
    // Says every problem, one per line, and returns Refused.
    int refuse(const QList<Problem>& problems);
    // Reads the quiz from source and writes one file from it at target, unless
    // a file is in the way and overwriting is not allowed; says what came of it.
    int writeFromQuiz(const QString& source, const QString& target, bool overwrite,
                      const std::function<FileWriteResult(const SiteWriter&)>& write, const PlayerOptions& player = {});

    const CommandSyntax& m_syntax;
    QTextStream& m_out;
    QTextStream& m_err;
    const CodePage& m_codePage;
};

/*
 * Holds the steps the commands share, from parsing arguments to writing a file made from a quiz.
 * Most steps report a failure to m_err themselves and hand back only an exit code, false or an
 * empty optional, so a caller just returns. readQuiz differs: it returns its message and leaves
 * the printing to the caller. writeFromQuiz shows the usual order: read the source, look at the
 * target, write, then report.
 */
#include "CliCommand.h"

#include "AllowingPrompter.h"
#include "FileWriteResult.h"
#include "ShortRunMemory.h"
#include "SiteWriter.h"

#include "DataJsText.h"
#include "ProblemReport.h"
#include "QuestionFormats.h"
#include "QuestionSectionReader.h"
#include "QuizDocument.h"
#include "QuizStore.h"
#include "SettingsSectionReader.h"
#include "TerminalText.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Only references are kept, so the syntax, the streams and the code page must all outlive the
// command.
CliCommand::CliCommand(const CommandSyntax& syntax, QTextStream& out, QTextStream& err, const CodePage& codePage)
    : m_syntax(syntax), m_out(out), m_err(err), m_codePage(codePage)
{}

std::optional<int> CliCommand::parse(QCommandLineParser& parser, const QStringList& arguments)
{
    m_syntax.addTo(parser);
    // The program's name stands before the command for the parser.
    if (!parser.parse(QStringList{u"mondora-cli"_s} + m_syntax.spreadValues(arguments))) {
        m_err << u"引数が正しくありません ("_s << parser.errorText() << u")"_s << u'\n';
        return UsageError;
    }
    // Looked at before the arguments are counted, so that "check --help" is answered without a
    // data.js.
    if (parser.isSet(u"help"_s)) {
        m_out << m_syntax.help();
        return Success;
    }
    // The command's name counts as a positional argument too: check declares one argument and so
    // needs two here.
    if (parser.positionalArguments().size() != m_syntax.arguments.size() + 1) {
        m_err << u"引数の数が違います。"_s << u'\n' << m_syntax.help();
        return UsageError;
    }
    // spreadValues has turned "--name A B" into two uses of the option by now. A lone "--name A"
    // yields one value and is refused, and so are two full pairs, which yield four. Options with
    // one value are not counted, so repeating one of them passes.
    for (const CommandOption& option : m_syntax.options) {
        if (option.valueCount > 1 && parser.isSet(option.longName()) &&
            parser.values(option.longName()).size() != option.valueCount) {
            m_err << u"--%1 には値を%2つ指定して下さい (%3)"_s.arg(option.longName())
                         .arg(option.valueCount)
                         .arg(option.valueName)
                  << u'\n';
            return UsageError;
        }
    }
    return std::nullopt;
}

int CliCommand::refuse(const QString& message)
{
    m_err << TerminalText::of(message) << u'\n';
    return Refused;
}

bool CliCommand::nothingInTheWay(const QStringList& targets, bool overwrite)
{
    // With overwriting allowed the disk is not asked at all. Otherwise every target is looked at
    // before anything is said, so the author sees all the files in the way at once.
    if (overwrite)
        return true;
    QStringList existing;
    for (const QString& target : targets) {
        if (QFileInfo::exists(target))
            existing << target;
    }
    if (existing.isEmpty())
        return true;
    m_err << u"次のﾌｧｲﾙが既に存在します。上書きするには --overwrite を指定して下さい。"_s << u'\n';
    for (const QString& path : existing)
        m_err << u"  "_s << QDir::toNativeSeparators(path) << u'\n';
    return false;
}

bool CliCommand::knownFormat(const QString& path, const QString& name, const QuestionFormat*& format)
{
    // A given name wins over the path's ending even when it is unknown; the ending is not tried as
    // a second chance. On failure the caller's format is left null.
    format = name.isEmpty() ? QuestionFormats::forPath(path) : QuestionFormats::named(name);
    if (!format)
        m_err << u"ﾌｧｲﾙの形式が分かりません。--format %1 のどれかを指定して下さい。"_s.arg(
                     QuestionFormats::names(u", "_s))
              << u'\n';
    return format != nullptr;
}

CommandOption CliCommand::encodingOption(const QString& withoutIt)
{
    return {{u"encoding"_s},
            u"書き出すﾌｧｲﾙの文字ｺｰﾄﾞ (shift_jis, utf-8。指定しなければ%1)"_s.arg(withoutIt),
            CommandOption::Value::Word,
            u"ENCODING"_s,
            {u"shift_jis"_s, u"utf-8"_s}};
}

CommandOption CliCommand::overwriteOption()
{
    return {{u"overwrite"_s}, u"既にあるﾌｧｲﾙを上書きします"_s};
}

QList<CommandOption> CliCommand::playerOptions()
{
    return {{{u"fixed-time"_s}, u"生徒が制限時間を変えられないようにします (時間を競うｸｲｽﾞに)"_s},
            {{u"no-review"_s}, u"結果のあとの「解答の確認」を出しません"_s}};
}

PlayerOptions CliCommand::playerOptionsOf(const QCommandLineParser& parser)
{
    PlayerOptions player;
    player.fixedTime = parser.isSet(u"fixed-time"_s);
    // The option is worded as a refusal and the field as a permission, hence the negation: with
    // neither option given, review is true and fixedTime is false.
    player.review = !parser.isSet(u"no-review"_s);
    return player;
}

std::optional<SiteEncoding::Kind> CliCommand::encodingOf(const QString& name)
{
    const std::optional<SiteEncoding::Kind> kind = SiteEncoding::named(name);
    if (!kind)
        m_err << u"文字ｺｰﾄﾞが分かりません: %1 (shift_jis か utf-8 を指定して下さい)"_s.arg(name) << u'\n';
    return kind;
}

QString CliCommand::readQuiz(const QString& source, QuizDocument& document)
{
    const DataJsText text = DataJsText::load(source, m_codePage);
    const QuestionSectionReader::Result questions = QuestionSectionReader::parse(text.lines, 0);
    // The text is parsed even if loading had something to say, and the messages of both steps are
    // reported together. Any message at all refuses the file, at a point where the document is
    // still untouched.
    const QStringList messages = text.messages + questions.messages;
    if (!messages.isEmpty())
        return messages.join(u'\n');
    const QList<ImportedQuestion> rows = QuizStore::fromRows(questions.rows);
    if (const QString problem = QuizStore::problem(rows, QuizStore::Source::File); !problem.isEmpty())
        return source + u": "_s + problem;
    QuizStore::store(document, rows);
    // The pictures a quiz shows lie beside its data.js.
    document.EditPath = QFileInfo(source).absoluteFilePath();
    document.Encoding = text.utf8 ? SiteEncoding::Utf8 : SiteEncoding::ShiftJis;
    const SettingsSectionReader::Result settings = SettingsSectionReader::parse(text.lines, QuizSettings::defaults());
    // By now the questions are already stored, so a message from here leaves the document partly
    // filled. A caller that gets a message must not go on with that document.
    if (const QString problem = settings.fields.addressProblem(); !problem.isEmpty())
        return source + u": "_s + problem;
    document.QuizSettings = QuizStore::storedSettings(settings.fields);
    return {};
}

int CliCommand::refuse(const QList<Problem>& problems)
{
    m_err << ProblemReport::forTerminal(problems);
    return Refused;
}

int CliCommand::writeFromQuiz(const QString& source, const QString& target, bool overwrite,
                              const std::function<FileWriteResult(const SiteWriter&)>& write,
                              const PlayerOptions& player)
{
    // Owned through a pointer so that it can be handed to leaveToExit at the end; the early
    // returns free it in the ordinary way.
    auto held = std::make_unique<QuizDocument>();
    QuizDocument& document = *held;
    // The source is read before the target is looked at, so a quiz that cannot be read is reported
    // even when the target already exists.
    if (const QString problem = readQuiz(source, document); !problem.isEmpty())
        return refuse(problem);
    if (!nothingInTheWay({target}, overwrite))
        return Refused;
    AllowingPrompter prompter;
    SiteWriter writer(document, prompter, m_codePage, SiteWriter::programFolder());
    writer.setPlayerOptions(player);
    // The caller decides what kind of file is made; this method supplies the prepared writer and
    // reports the outcome.
    const FileWriteResult written = write(writer);
    if (!written.ok())
        return refuse(written.error);
    m_out << u"%1問のｸｲｽﾞを\"%2\"に書き出しました。"_s.arg(document.QuestionCount).arg(QDir::toNativeSeparators(target))
          << u'\n';
    // The message above still reads document, which lives in held, so this has to come after it.
    ShortRunMemory::leaveToExit(held);
    return Success;
}

#include "SiteCommand.h"

#include "DataJsText.h"
#include "OutputFolder.h"
#include "Prompter.h"
#include "QuestionSectionReader.h"
#include "QuizDocument.h"
#include "QuizStore.h"
#include "SettingsSectionReader.h"
#include "SiteFiles.h"
#include "SiteWriter.h"
#include "TerminalText.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// The files in the way were listed and allowed before anything was written.
class AllowingPrompter : public Prompter
{
public:
    Prompt::Answer ask(const Prompt&) override { return Prompt::Answer::Yes; }
};

} // namespace

int SiteCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(u"site"_s, u"data.js からｸｲｽﾞのｻｲﾄ一式を書き出します。"_s);
    parser.addPositionalArgument(u"data.js"_s, u"読み込む data.js"_s);
    parser.addPositionalArgument(u"OUTDIR"_s, u"書き出すﾌｫﾙﾀﾞ (なければ作ります)"_s);
    const QCommandLineOption overwrite(u"overwrite"_s, u"既にあるﾌｧｲﾙを上書きします"_s);
    const QCommandLineOption encoding = encodingOption(u"読み込んだ data.js と同じ"_s);
    parser.addOptions({overwrite, encoding});
    if (!parse(parser, arguments, 2))
        return UsageError;
    std::optional<SiteEncoding::Kind> chosen;
    if (parser.isSet(encoding) && !(chosen = encodingOf(parser.value(encoding))))
        return UsageError;
    const QString source = parser.positionalArguments().at(1);
    const QString folder = OutputFolder::normalized(QDir(parser.positionalArguments().at(2)).absolutePath());

    const DataJsText text = DataJsText::load(source, m_codePage);
    const QuestionSectionReader::Result questions = QuestionSectionReader::parse(text.lines, 0);
    const QStringList messages = text.messages + questions.messages;
    if (!messages.isEmpty())
        return refuse(messages.join(u'\n'));
    QuizDocument document;
    const QList<ImportedQuestion> rows = QuizStore::fromRows(questions.rows);
    const QString problem = QuizStore::problem(rows, QuizStore::Source::File);
    if (!problem.isEmpty())
        return refuse(source + u": "_s + problem);
    QuizStore::store(document, rows);
    document.Encoding = chosen.value_or(text.utf8 ? SiteEncoding::Utf8 : SiteEncoding::ShiftJis);
    const SettingsSectionReader::Result settings = SettingsSectionReader::parse(text.lines, QuizSettings::defaults());
    const QString addressProblem = settings.fields.addressProblem();
    if (!addressProblem.isEmpty())
        return refuse(source + u": "_s + addressProblem);
    document.QuizSettings = QuizStore::storedSettings(settings.fields);

    QStringList targets;
    for (const QString& name : SiteFiles::names())
        targets << OutputFolder::filePath(folder, name);
    if (!nothingInTheWay(targets, parser.isSet(overwrite)))
        return Refused;
    const QString folderProblem = OutputFolder::create(folder, true);
    if (!folderProblem.isEmpty())
        return refuse(folderProblem);

    AllowingPrompter prompter;
    const SiteWriter writer(document, prompter, m_codePage, SiteWriter::programFolder());
    const SiteWriteReport report = writer.WriteSite(SiteSelection(), folder);
    if (!report.succeeded()) {
        for (const FileWriteResult& failure : report.failures())
            m_err << TerminalText::of(failure.error) << u'\n';
        return Refused;
    }
    m_out << u"%1問のｸｲｽﾞを\"%2\"に書き出しました。"_s.arg(document.QuestionCount).arg(QDir::toNativeSeparators(folder))
          << u'\n';
    return Success;
}

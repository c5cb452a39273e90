/*
 * Writes the whole quiz site for a data.js into a folder. execute() reads the quiz, works out
 * which files the options call for, makes sure none is in the way, creates the folder and only
 * then lets SiteWriter write. That order matters: a bad option, an unreadable quiz or a refused
 * overwrite ends the run before this command has changed the output folder.
 */
#include "SiteCommand.h"

#include "AllowingPrompter.h"
#include "OutputFolder.h"
#include "QuizDocument.h"
#include "ShortRunMemory.h"
#include "SiteFiles.h"
#include "SiteWriter.h"
#include "TerminalText.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <memory>

using namespace Qt::Literals::StringLiterals;

CommandSyntax SiteCommand::syntax()
{
    return {u"site"_s,
            u"data.js からｸｲｽﾞのｻｲﾄ一式を書き出します。"_s,
            {{u"data.js"_s, u"読み込む data.js"_s}, {u"OUTDIR"_s, u"書き出すﾌｫﾙﾀﾞ (なければ作ります)"_s}},
            QList<CommandOption>{
                encodingOption(u"読み込んだ data.js と同じ"_s),
                {{u"offline"_s}, u"1ﾌｧｲﾙ版の offline.html も書き出します"_s},
                {{u"scorm"_s}, u"学習ｼｽﾃﾑ用の SCORM ﾊﾟｯｹｰｼﾞ <ﾌｫﾙﾀﾞ名>.zip も書き出します"_s},
                overwriteOption(),
            } << playerOptions()};
}

int SiteCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (const std::optional<int> done = parse(parser, arguments))
        return *done;
    const QString overwrite = u"overwrite"_s, encoding = u"encoding"_s, offline = u"offline"_s, scorm = u"scorm"_s;
    std::optional<SiteEncoding::Kind> chosen;
    if (parser.isSet(encoding) && !(chosen = encodingOf(parser.value(encoding))))
        return UsageError;
    const QString source = parser.positionalArguments().at(1);
    const QString folder = OutputFolder::normalized(QDir(parser.positionalArguments().at(2)).absolutePath());

    // Held by pointer so that the whole quiz can be handed over in one move at the end. The early
    // returns free it as usual.
    auto held = std::make_unique<QuizDocument>();
    QuizDocument& document = *held;
    if (const QString problem = readQuiz(source, document); !problem.isEmpty())
        return refuse(problem);
    // Replaces the encoding found while reading; without --encoding the site keeps that of the
    // data.js.
    if (chosen)
        document.Encoding = *chosen;

    // The same selection names the files to check here and tells WriteSite() what to write. An
    // output added to one and not the other would escape the overwrite check.
    SiteSelection selection;
    selection.offline_html = parser.isSet(offline);
    selection.scorm_zip = parser.isSet(scorm);
    QStringList targets;
    for (const QString& name : SiteFiles::names(selection, folder))
        targets << OutputFolder::filePath(folder, name);
    if (!nothingInTheWay(targets, parser.isSet(overwrite)))
        return Refused;
    // Comes after the overwrite check, so a refusal there leaves no new folder behind.
    const QString folderProblem = OutputFolder::create(folder, true);
    if (!folderProblem.isEmpty())
        return refuse(folderProblem);

    AllowingPrompter prompter;
    SiteWriter writer(document, prompter, m_codePage, SiteWriter::programFolder());
    writer.setPlayerOptions(playerOptionsOf(parser));
    const SiteWriteReport report = writer.WriteSite(selection, folder);
    if (!report.succeeded()) {
        // Every failure gets a line of its own, so one run shows all the files that went wrong.
        for (const FileWriteResult& failure : report.failures())
            m_err << TerminalText::of(failure.error) << u'\n';
        return Refused;
    }
    m_out << u"%1問のｸｲｽﾞを\"%2\"に書き出しました。"_s.arg(document.QuestionCount).arg(QDir::toNativeSeparators(folder))
          << u'\n';
    // Must follow the last use of held, which is empty afterwards if values are left to the exit.
    // Only the pointer moves; the document stays at its address.
    ShortRunMemory::leaveToExit(held);
    return Success;
}

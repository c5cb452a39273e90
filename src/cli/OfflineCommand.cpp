/*
 * Writes the quiz of a data.js as a single HTML page; the work itself is left to writeFromQuiz,
 * which receives the paths, the overwrite choice, the player options and a callback for the
 * writing.
 */
#include "OfflineCommand.h"

#include "SiteWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

CommandSyntax OfflineCommand::syntax()
{
    return {u"offline"_s,
            u"data.js から、ﾃﾞｨｽｸからも開ける1ﾌｧｲﾙ版のｸｲｽﾞを書き出します。"_s,
            {{u"data.js"_s, u"読み込む data.js"_s}, {u"OUT.html"_s, u"書き出すﾌｧｲﾙ"_s}},
            QList<CommandOption>{overwriteOption()} << playerOptions()};
}

int OfflineCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (const std::optional<int> done = parse(parser, arguments))
        return *done;
    const QString overwrite = u"overwrite"_s;
    const QString source = parser.positionalArguments().at(1);
    // Made absolute once, so the callback and writeFromQuiz use the same path.
    const QString target = QDir(parser.positionalArguments().at(2)).absolutePath();

    return writeFromQuiz(
        source, target, parser.isSet(overwrite),
        [&](const SiteWriter& writer) { return writer.WriteOfflinePage(target); }, playerOptionsOf(parser));
}

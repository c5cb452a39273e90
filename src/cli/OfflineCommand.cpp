#include "OfflineCommand.h"

#include "SiteWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int OfflineCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(u"offline"_s, u"data.js からﾃﾞｨｽｸでも遊べる1ﾌｧｲﾙ版のｸｲｽﾞを書き出します。"_s);
    parser.addPositionalArgument(u"data.js"_s, u"読み込む data.js"_s);
    parser.addPositionalArgument(u"OUT.html"_s, u"書き出すﾌｧｲﾙ"_s);
    const QCommandLineOption overwrite(u"overwrite"_s, u"既にあるﾌｧｲﾙを上書きします"_s);
    parser.addOption(overwrite);
    if (!parse(parser, arguments, 2))
        return UsageError;
    const QString source = parser.positionalArguments().at(1);
    const QString target = QDir(parser.positionalArguments().at(2)).absolutePath();

    return writeFromQuiz(source, target, parser.isSet(overwrite),
                         [&](const SiteWriter& writer) { return writer.WriteOfflinePage(target); });
}

/*
 * Exports one data.js as a SCORM 1.2 zip from the command line. execute() settles every option
 * first, then hands writeFromQuiz() a callback that does the packing with the SiteWriter it is
 * given. A wrong option therefore ends the run before the quiz is read.
 */
#include "ScormCommand.h"

#include "ScormPackage.h"
#include "SiteWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

CommandSyntax ScormCommand::syntax()
{
    using V = CommandOption::Value;
    return {u"scorm"_s,
            u"data.js から、学習ｼｽﾃﾑ (Moodle など) に取り込める SCORM 1.2 ﾊﾟｯｹｰｼﾞを書き出します。"_s,
            {{u"data.js"_s, u"読み込む data.js"_s}, {u"OUT.zip"_s, u"書き出すﾌｧｲﾙ"_s}},
            QList<CommandOption>{
                {{u"title"_s}, u"学習ｼｽﾃﾑに表示する名前 (既定は書き出すﾌｫﾙﾀﾞの名前)"_s, V::Text, u"TEXT"_s},
                {{u"mastery"_s}, u"合格とする正解率 (0～100)"_s, V::Text, u"PERCENT"_s},
                overwriteOption(),
            } << playerOptions()};
}

int ScormCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (const std::optional<int> done = parse(parser, arguments))
        return *done;
    const QString title = u"title"_s, mastery = u"mastery"_s, overwrite = u"overwrite"_s;
    ScormOptions options;
    // The assignment inside the condition stores the pass mark and tests whether there is one. A
    // mark of 0 is accepted, since the test asks for a value and not for a number above zero.
    if (parser.isSet(mastery) && !(options.mastery = masteryOf(parser.value(mastery))))
        return UsageError;
    const QString source = parser.positionalArguments().at(1);
    const QString target = QDir(parser.positionalArguments().at(2)).absolutePath();
    options.player = playerOptionsOf(parser);
    // Without --title the folder that holds the zip names the package: for /quiz/out/a.zip,
    // titleFor() gets /quiz/out. The target was made absolute above so that a bare a.zip has a
    // folder too.
    options.title = parser.isSet(title) ? parser.value(title) : ScormPackage::titleFor(QFileInfo(target).path());

    return writeFromQuiz(source, target, parser.isSet(overwrite),
                         [&](const SiteWriter& writer) { return writer.WriteScormPackage(target, options); });
}

std::optional<int> ScormCommand::masteryOf(const QString& text)
{
    bool number = false;
    const int percent = text.toInt(&number);
    if (number && percent >= 0 && percent <= 100)
        return percent;
    m_err << u"合格とする正解率が分かりません: %1 (0 から 100 までの整数で指定して下さい)"_s.arg(text) << u'\n';
    return std::nullopt;
}

#include "ScormCommand.h"

#include "ScormPackage.h"
#include "SiteWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int ScormCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(u"scorm"_s, u"data.js から学習ｼｽﾃﾑ用の SCORM 1.2 ﾊﾟｯｹｰｼﾞを書き出します。"_s);
    parser.addPositionalArgument(u"data.js"_s, u"読み込む data.js"_s);
    parser.addPositionalArgument(u"OUT.zip"_s, u"書き出すﾌｧｲﾙ"_s);
    const QCommandLineOption title(u"title"_s, u"学習ｼｽﾃﾑに表示する名前 (既定は書き出すﾌｫﾙﾀﾞの名前)"_s, u"TEXT"_s);
    const QCommandLineOption mastery(u"mastery"_s, u"合格とする正解率 (0～100)"_s, u"PERCENT"_s);
    const QCommandLineOption overwrite(u"overwrite"_s, u"既にあるﾌｧｲﾙを上書きします"_s);
    parser.addOptions({title, mastery, overwrite});
    if (!parse(parser, arguments, 2))
        return UsageError;
    ScormOptions options;
    if (parser.isSet(mastery) && !(options.mastery = masteryOf(parser.value(mastery))))
        return UsageError;
    const QString source = parser.positionalArguments().at(1);
    const QString target = QDir(parser.positionalArguments().at(2)).absolutePath();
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

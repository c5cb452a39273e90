#include "OfflineCommand.h"

#include "AllowingPrompter.h"
#include "QuizDocument.h"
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

    QuizDocument document;
    if (const QString problem = readQuiz(source, document); !problem.isEmpty())
        return refuse(problem);
    if (!nothingInTheWay({target}, parser.isSet(overwrite)))
        return Refused;
    AllowingPrompter prompter;
    const FileWriteResult written =
        SiteWriter(document, prompter, m_codePage, SiteWriter::programFolder()).WriteOfflinePage(target);
    if (!written.ok())
        return refuse(written.error);
    m_out << u"%1問のｸｲｽﾞを\"%2\"に書き出しました。"_s.arg(document.QuestionCount).arg(QDir::toNativeSeparators(target))
          << u'\n';
    return Success;
}

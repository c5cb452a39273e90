#include "ExportCommand.h"

#include "QuestionFile.h"
#include "QuestionFormats.h"
#include "QuestionSectionReader.h"
#include "QuizStore.h"

#include <QCommandLineParser>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int ExportCommand::execute(const QStringList& arguments)
{
    const QString formats = QuestionFormats::names(u", "_s);
    QCommandLineParser parser;
    parser.addPositionalArgument(u"export"_s, u"data.js の問題を表や問題集に書き出します。"_s);
    parser.addPositionalArgument(u"data.js"_s, u"読み込む data.js"_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, u"書き出すﾌｧｲﾙ (%1)"_s.arg(formats), u"FILE"_s);
    const QCommandLineOption format(u"format"_s, u"ﾌｧｲﾙの形式 (%1)"_s.arg(formats), u"FORMAT"_s);
    const QCommandLineOption overwrite(u"overwrite"_s, u"既にあるﾌｧｲﾙを上書きします"_s);
    parser.addOptions({output, format, overwrite});
    if (!parse(parser, arguments, 1))
        return UsageError;
    if (!parser.isSet(output)) {
        m_err << u"書き出すﾌｧｲﾙを -o で指定して下さい。"_s << u'\n';
        return UsageError;
    }
    const QString target = parser.value(output);
    const QuestionFormat* kind = nullptr;
    if (!knownFormat(target, parser.value(format), kind))
        return UsageError;

    const QuestionSectionReader::Result read =
        QuestionSectionReader::read(parser.positionalArguments().at(1), m_codePage, 0);
    if (!read.messages.isEmpty())
        return refuse(read.messages.join(u'\n'));
    if (!nothingInTheWay({target}, parser.isSet(overwrite)))
        return Refused;
    const QList<Problem> problems = QuestionFile::write(target, *kind, QuizStore::fromRows(read.rows));
    if (!problems.isEmpty())
        return refuse(problems);
    m_out << u"%1問を\"%2\"に書き出しました。"_s.arg(read.rows.size()).arg(target) << u'\n';
    return Success;
}

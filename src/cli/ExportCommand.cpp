/*
 * Writes the questions of a data.js to a question file in the format that the target's ending or
 * --format selects. The arguments are checked first, then the source is read, then the target is
 * checked for a file in the way, and only after that is anything written. Each failing step ends
 * the run at once, and usage errors are told apart from refusals by their exit code.
 */
#include "ExportCommand.h"

#include "QuestionFile.h"
#include "QuestionFormats.h"
#include "QuestionSectionReader.h"
#include "QuizStore.h"
#include "ScormPackage.h"
#include "ShortRunMemory.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

CommandSyntax ExportCommand::syntax()
{
    const QString formats = QuestionFormats::names(u", "_s);
    using V = CommandOption::Value;
    return {u"export"_s,
            u"data.js の問題を表や問題集に書き出します。"_s,
            {{u"data.js"_s, u"読み込む data.js"_s}},
            {
                {{u"o"_s, u"output"_s}, u"書き出すﾌｧｲﾙ (%1)"_s.arg(formats), V::File, u"QUESTIONS"_s, {}, 1, true},
                {{u"format"_s}, u"ﾌｧｲﾙの形式 (%1)"_s.arg(formats), V::Word, u"FORMAT"_s, QuestionFormats::nameList()},
                overwriteOption(),
            }};
}

int ExportCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (const std::optional<int> done = parse(parser, arguments))
        return *done;
    const QString output = u"output"_s, format = u"format"_s, overwrite = u"overwrite"_s;
    if (!parser.isSet(output)) {
        m_err << u"書き出すﾌｧｲﾙを -o で指定して下さい。"_s << u'\n';
        return UsageError;
    }
    const QString target = parser.value(output);
    const QuestionFormat* kind = nullptr;
    if (!knownFormat(target, parser.value(format), kind))
        return UsageError;

    // Position 0 is taken by the command word, so the data.js is at 1; at() needs it to be there.
    QuestionSectionReader::Result read = QuestionSectionReader::read(parser.positionalArguments().at(1), m_codePage, 0);
    if (!read.messages.isEmpty())
        return refuse(read.messages.join(u'\n'));
    if (!nothingInTheWay({target}, parser.isSet(overwrite)))
        return Refused;
    // The pictures the questions show lie beside the data.js.
    const QFileInfo source(parser.positionalArguments().at(1));
    // This folder is used twice, for finding the pictures and for deriving the title.
    const QString folder = source.absolutePath();
    const QList<Problem> problems =
        QuestionFile::write(target, *kind, QuizStore::fromRows(read.rows), {folder, ScormPackage::titleFor(folder)});
    if (!problems.isEmpty())
        return refuse(problems);
    // The path is filled in last, so a percent sign with a digit in it is not mistaken for a
    // placeholder.
    m_out << u"%1問を\"%2\"に書き出しました。"_s.arg(read.rows.size()).arg(target) << u'\n';
    ShortRunMemory::leaveToExit(read);
    return Success;
}

/*
 * Writes a quiz as a printable PDF, either in this process or through a helper program. The choice
 * hangs on the printer function shared by the whole process: once setPrinter() has installed one,
 * execute() reads the quiz, lets the function make the bytes and saves them. With none installed
 * it runs the helper with the same arguments and passes on its output and exit code. setPrinter()
 * must therefore come before execute() in a program that prints by itself.
 */
#include "SheetCommand.h"

#include "AtomicFileSaver.h"
#include "ModuleLoader.h"
#include "QuizDocument.h"
#include "ScormPackage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// The function-local static is made on first use, so it does not depend on the order in which
// files set up their globals. It starts empty, which is the state execute() tests for.
SheetCommand::Printer& printer()
{
    static SheetCommand::Printer installed;
    return installed;
}

QString sheetProgram()
{
    return ModuleLoader::helperPath(u"mondora-sheet"_s);
}

} // namespace

CommandSyntax SheetCommand::syntax()
{
    using V = CommandOption::Value;
    return {u"sheet"_s,
            u"data.js から、印刷用の問題用紙 (A4 の PDF) を書き出します。"_s,
            {{u"data.js"_s, u"読み込む data.js"_s}, {u"OUT.pdf"_s, u"書き出すﾌｧｲﾙ"_s}},
            {
                {{u"answers"_s}, u"問題用紙のあとに解答を付けます"_s},
                {{u"shuffle"_s}, u"問題と選択肢をこの数で決まる順に並べます"_s, V::Text, u"SEED"_s},
                overwriteOption(),
            }};
}

void SheetCommand::setPrinter(Printer installed)
{
    printer() = std::move(installed);
}

int SheetCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (const std::optional<int> done = parse(parser, arguments))
        return *done;
    // The arguments are parsed before this choice, so whatever parse() settles by itself needs no
    // second process.
    if (!printer())
        return delegate(arguments);
    return print(parser);
}

int SheetCommand::print(const QCommandLineParser& parser)
{
    std::optional<quint32> seed;
    // An absent seed means the order is left alone, which differs from a seed of 0: that one is a
    // valid number and passes this test.
    if (parser.isSet(u"shuffle"_s) && !(seed = seedOf(parser.value(u"shuffle"_s))))
        return UsageError;
    const QString source = parser.positionalArguments().at(1);
    const QString target = QDir(parser.positionalArguments().at(2)).absolutePath();
    QuizDocument document;
    if (const QString problem = readQuiz(source, document); !problem.isEmpty())
        return refuse(problem);
    // The target is checked before the printer runs, so a refusal costs no drawing and leaves the
    // file as it was.
    if (!nothingInTheWay({target}, parser.isSet(u"overwrite"_s)))
        return Refused;
    const QString folder = QFileInfo(source).absolutePath();
    // The request only refers to the document, so a printer must not keep the request beyond the
    // call. Title and picture folder come from where data.js lies, not from the target.
    const QByteArray bytes =
        printer()({document, parser.isSet(u"answers"_s), seed, ScormPackage::titleFor(folder), folder});
    const FileWriteResult written = AtomicFileSaver::save(target, bytes);
    if (!written.ok())
        return refuse(written.error);
    m_out << u"%1問の問題用紙を\"%2\"に書き出しました。"_s.arg(document.QuestionCount)
                 .arg(QDir::toNativeSeparators(target))
          << u'\n';
    return Success;
}

int SheetCommand::delegate(const QStringList& arguments)
{
    const QString program = sheetProgram();
    if (!QFileInfo(program).isExecutable())
        return refuse(u"印刷に使う \"%1\" が見つかりません"_s.arg(QDir::toNativeSeparators(program)));
    QProcess process;
    process.setProgram(program);
    // The program's own arguments, never through a shell.
    process.setArguments(arguments);
    process.start();
    // -1 waits without a time limit, as a long quiz may take its time. The wait also fails when
    // the program could not be started, so both cases end in this message.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return refuse(u"\"%1\" が途中で終わりました"_s.arg(QDir::toNativeSeparators(program)));
    // The helper says it in UTF-8, its lines ended as its system ends them.
    const auto said = [](const QByteArray& bytes) { return QString::fromUtf8(bytes).replace(u"\r\n"_s, u"\n"_s); };
    // The output is passed on in one go after the helper has ended, with its two streams kept
    // apart.
    m_out << said(process.readAllStandardOutput());
    m_err << said(process.readAllStandardError());
    return process.exitCode();
}

std::optional<quint32> SheetCommand::seedOf(const QString& text)
{
    bool number = false;
    // Parsing in 64 bits lets the range check see numbers just too large: 4294967296 converts here
    // and is then refused, instead of wrapping round to 0.
    const qulonglong seed = text.toULongLong(&number);
    if (number && seed <= 0xFFFFFFFFull)
        return quint32(seed);
    m_err << u"並べる数が分かりません: %1 (0 から 4294967295 までの整数で指定して下さい)"_s.arg(text) << u'\n';
    return std::nullopt;
}

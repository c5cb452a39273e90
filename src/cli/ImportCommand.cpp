#include "ImportCommand.h"

#include "FileErrors.h"
#include "InputFile.h"

#include "QuestionFile.h"
#include "QuizAssembly.h"
#include "QuizDocument.h"
#include "SettingsFileWriter.h"
#include "SettingsSectionReader.h"

#include <QCommandLineParser>
#include <QTextStream>
#include <utility>

using namespace Qt::Literals::StringLiterals;

int ImportCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(u"import"_s, u"問題の表から data.js を作ります。"_s);
    parser.addPositionalArgument(u"QUESTIONS"_s, u"問題の表 (.csv, .tsv, .txt, .gift)"_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, u"書き出す data.js"_s, u"data.js"_s);
    const QCommandLineOption settings(u"settings"_s, u"設定を読み込む data.js"_s, u"data.js"_s);
    const QCommandLineOption format(u"format"_s, u"表の形式 (csv, tsv, gift)"_s, u"FORMAT"_s);
    const QCommandLineOption overwrite(u"overwrite"_s, u"既にあるﾌｧｲﾙを上書きします"_s);
    const QCommandLineOption header(u"header"_s, u"表の1行目を見出しとして読み飛ばします"_s);
    const QCommandLineOption noHeader(u"no-header"_s, u"表の1行目も問題として読みます"_s);
    parser.addOptions({output, settings, format, overwrite, header, noHeader});
    if (!parse(parser, arguments, 1))
        return UsageError;
    if (parser.isSet(header) && parser.isSet(noHeader)) {
        m_err << u"--header と --no-header は同時に指定できません。"_s << u'\n';
        return UsageError;
    }
    const CsvTable::Header headerRule = parser.isSet(header)     ? CsvTable::Header::First
                                        : parser.isSet(noHeader) ? CsvTable::Header::None
                                                                 : CsvTable::Header::Detect;
    if (!parser.isSet(output)) {
        m_err << u"書き出す data.js を -o で指定して下さい。"_s << u'\n';
        return UsageError;
    }
    const QString source = parser.positionalArguments().at(1);
    const std::optional<QuestionFile::Format> kind = tableFormat(source, parser.value(format));
    if (!kind)
        return UsageError;

    InputFile::Result input = InputFile::read(source);
    if (!input.ok())
        return refuse(input.error);
    const ImportedQuestions imported =
        QuestionFile::read(std::exchange(input.bytes, {}), *kind, m_codePage, headerRule);
    if (!imported.ok())
        return refuse(source + u": "_s + imported.error);

    QuizDocument document;
    const QString problem = QuizAssembly::fillQuestions(document, imported.questions);
    if (!problem.isEmpty())
        return refuse(source + u": "_s + problem);
    document.QuizSettings = QuizSettings::defaults();
    if (parser.isSet(settings)) {
        const QString settingsPath = parser.value(settings);
        const SettingsSectionReader::Result read =
            SettingsSectionReader::read(settingsPath, m_codePage, QuizSettings::defaults());
        if (!read.messages.isEmpty())
            return refuse(read.messages.join(u'\n'));
        // Defaults in place of settings the author meant to take over would
        // go unnoticed.
        if (!read.foundAny)
            return refuse(settingsPath + u": 設定が見つかりません"_s);
        const QString problem = read.fields.addressProblem();
        if (!problem.isEmpty())
            return refuse(settingsPath + u": "_s + problem);
        document.QuizSettings = QuizAssembly::storedSettings(read.fields);
    }

    const QString target = parser.value(output);
    if (!nothingInTheWay({target}, parser.isSet(overwrite)))
        return Refused;
    const FileWriteResult written = SettingsFileWriter(m_codePage).save(target, document);
    if (!written.ok())
        return refuse(written.error);
    m_out << u"%1問を\"%2\"に書き出しました。"_s.arg(document.QuestionCount).arg(target);
    if (imported.skippedHeader)
        m_out << u"(1行目は見出しとして読み飛ばしました)"_s;
    m_out << u'\n';
    return Success;
}

#include "ImportCommand.h"

#include "QuestionFile.h"
#include "QuestionFormats.h"
#include "QuizDocument.h"
#include "QuizStore.h"
#include "SettingsFileWriter.h"
#include "SettingsSectionReader.h"

#include <QCommandLineParser>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int ImportCommand::execute(const QStringList& arguments)
{
    const QString formats = QuestionFormats::names(u", "_s);
    QCommandLineParser parser;
    parser.addPositionalArgument(u"import"_s, u"問題の表や問題集から data.js を作ります。"_s);
    parser.addPositionalArgument(u"QUESTIONS"_s, u"問題のﾌｧｲﾙ (%1)"_s.arg(formats));
    const QCommandLineOption output({u"o"_s, u"output"_s}, u"書き出す data.js"_s, u"data.js"_s);
    const QCommandLineOption settings(u"settings"_s, u"設定を読み込む data.js"_s, u"data.js"_s);
    const QCommandLineOption format(u"format"_s, u"ﾌｧｲﾙの形式 (%1)"_s.arg(formats), u"FORMAT"_s);
    const QCommandLineOption overwrite(u"overwrite"_s, u"既にあるﾌｧｲﾙを上書きします"_s);
    const QCommandLineOption header(u"header"_s, u"表の1行目を見出しとして読み飛ばします"_s);
    const QCommandLineOption noHeader(u"no-header"_s, u"表の1行目も問題として読みます"_s);
    const QCommandLineOption encoding = encodingOption(u"shift_jis"_s);
    parser.addOptions({output, settings, format, overwrite, header, noHeader, encoding});
    if (!parse(parser, arguments, 1))
        return UsageError;
    std::optional<SiteEncoding::Kind> chosen;
    if (parser.isSet(encoding) && !(chosen = encodingOf(parser.value(encoding))))
        return UsageError;
    if (parser.isSet(header) && parser.isSet(noHeader)) {
        m_err << u"--header と --no-header は同時に指定できません。"_s << u'\n';
        return UsageError;
    }
    const QuestionFormat::Header headerRule = parser.isSet(header)     ? QuestionFormat::Header::First
                                              : parser.isSet(noHeader) ? QuestionFormat::Header::None
                                                                       : QuestionFormat::Header::Detect;
    if (!parser.isSet(output)) {
        m_err << u"書き出す data.js を -o で指定して下さい。"_s << u'\n';
        return UsageError;
    }
    const QString source = parser.positionalArguments().at(1);
    const QuestionFormat* kind = nullptr;
    if (!knownFormat(source, parser.value(format), kind))
        return UsageError;

    // By its ending, the file's contents may still tell a .txt apart.
    const ImportedQuestions imported =
        QuestionFile::read(source, parser.isSet(format) ? kind : nullptr, {m_codePage, headerRule});
    if (!imported.ok())
        return refuse(imported.problems);

    QuizDocument document;
    QuizStore::store(document, imported.questions);
    document.Encoding = chosen.value_or(SiteEncoding::ShiftJis);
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
        document.QuizSettings = QuizStore::storedSettings(read.fields);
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

/*
 * Builds a data.js from a file of questions, together with any pictures that come with it.
 * Mistakes in the options are reported before any file is read. The questions are read before the
 * settings are worked out, since the default for EndQ_N depends on their number. Settings are
 * layered: defaults, then the file named by --settings, then the single options. Writing comes
 * last, once nothing is in the way.
 */
#include "ImportCommand.h"

#include "AtomicSaveBatch.h"
#include "BankFileSaver.h"
#include "QuestionFile.h"
#include "QuestionFormats.h"
#include "QuizDocument.h"
#include "QuizStore.h"
#include "SettingsFileWriter.h"
#include "SettingsOptions.h"
#include "SettingsSectionReader.h"
#include "ShortRunMemory.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

CommandSyntax ImportCommand::syntax()
{
    const QString formats = QuestionFormats::names(u", "_s);
    using V = CommandOption::Value;
    QList<CommandOption> options{
        {{u"o"_s, u"output"_s}, u"書き出す data.js"_s, V::File, u"data.js"_s, {}, 1, true},
        {{u"settings"_s}, u"設定を読み込む data.js"_s, V::File, u"data.js"_s},
        {{u"format"_s}, u"ﾌｧｲﾙの形式 (%1)"_s.arg(formats), V::Word, u"FORMAT"_s, QuestionFormats::nameList()},
        {{u"header"_s}, u"表の1行目を見出しとして読み飛ばします"_s},
        {{u"no-header"_s}, u"表の1行目も問題として読みます"_s},
        encodingOption(u"shift_jis"_s),
    };
    // The parser must know these options too, since SettingsOptions::problem and apply look them
    // up in it later.
    options << SettingsOptions::options() << overwriteOption();
    return {u"import"_s,
            u"問題の表や問題集から data.js を作ります。"_s,
            {{u"QUESTIONS"_s, u"問題のﾌｧｲﾙ (%1)"_s.arg(formats)}},
            options};
}

int ImportCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (const std::optional<int> done = parse(parser, arguments))
        return *done;
    const QString output = u"output"_s, settings = u"settings"_s, format = u"format"_s, header = u"header"_s,
                  noHeader = u"no-header"_s, encoding = u"encoding"_s, overwrite = u"overwrite"_s;
    // Stays empty when --encoding is not given; Shift_JIS is then used further down.
    std::optional<SiteEncoding::Kind> chosen;
    // The assignment inside the condition runs only when the option is set, so an empty result
    // there means a value that was not recognised.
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
    if (const QString problem = SettingsOptions::problem(parser); !problem.isEmpty()) {
        m_err << problem << u'\n';
        return UsageError;
    }
    const QString source = parser.positionalArguments().at(1);
    const QuestionFormat* kind = nullptr;
    if (!knownFormat(source, parser.value(format), kind))
        return UsageError;

    // By its ending, the file's contents may still tell a .txt apart.
    ImportedQuestions imported =
        QuestionFile::read(source, parser.isSet(format) ? kind : nullptr, {m_codePage, headerRule});
    if (!imported.ok())
        return refuse(imported.problems);

    // document refers into held, so held must not be given away before the last use of document.
    auto held = std::make_unique<QuizDocument>();
    QuizDocument& document = *held;
    // This has to come before EndQ_N is worked out, which reads the QuestionCount of the filled
    // document.
    QuizStore::store(document, imported.questions);
    document.Encoding = chosen.value_or(SiteEncoding::ShiftJis);
    // The default EndQ_N is the upper bound of the clamp below: if it were 10, a quiz of 4
    // questions would get 4 and one of 50 would get 10. It must be at least 1, or the bounds would
    // cross.
    QuizSettings fields = QuizSettings::defaults();
    // A run asks no more questions than the quiz has, unless told to.
    fields.EndQ_N = QString::number(std::clamp<qsizetype>(document.QuestionCount, 1, fields.EndQ_N.toInt()));
    // The fields read here replace the earlier ones whole, including the EndQ_N just fitted to the
    // number of questions.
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
        fields = read.fields;
    }
    // Applied after the file, so an option on the command line wins over both the file and the
    // defaults.
    SettingsOptions::apply(parser, fields);
    // The document gets the stored form, while fields keeps the plain values for the check on
    // repeats below.
    document.QuizSettings = QuizStore::storedSettings(fields);

    const QString target = parser.value(output);
    // The bank's pictures go beside the data.js, where its questions look.
    const QString folder = QFileInfo(target).absolutePath();
    // The data.js and the pictures are checked together before the first write, so one existing
    // file without --overwrite stops them all.
    if (!nothingInTheWay(QStringList{target} << BankFileSaver::replaced(imported.files, folder),
                         parser.isSet(overwrite)))
        return Refused;
    if (const QString problem = saved(imported.files, folder, target, document); !problem.isEmpty())
        return refuse(problem);
    // Only a remark: the files are already saved, and the exit code stays Success.
    if (const QString repeats = QuizStore::runRepeats(fields.EndQ_N.toInt(), document.QuestionCount);
        !repeats.isEmpty())
        m_err << repeats << u'\n';
    // The path is filled in last, so a placeholder sign within it is left alone.
    m_out << u"%1問を\"%2\"に書き出しました。"_s.arg(document.QuestionCount).arg(target);
    if (imported.skippedHeader)
        m_out << u"(1行目は見出しとして読み飛ばしました)"_s;
    m_out << u'\n';
    for (const QString& note : imported.notes)
        m_err << note << u'\n';
    // These two calls stay at the end, because the messages above still read the notes and the
    // question count.
    ShortRunMemory::leaveToExit(imported);
    ShortRunMemory::leaveToExit(held);
    return Success;
}

// The pictures and the data.js go in place together, or none of them.
QString ImportCommand::saved(const QList<BankFile>& files, const QString& folder, const QString& target,
                             const QuizDocument& document)
{
    // The batch is opened before the first save and finished after the last, so both saves fall
    // within it. An error in either returns before finish is called.
    AtomicSaveBatch batch;
    if (const FileWriteResult pictures = BankFileSaver::save(files, folder); !pictures.ok())
        return pictures.error;
    if (const FileWriteResult written = SettingsFileWriter(m_codePage).save(target, document); !written.ok())
        return written.error;
    // A save that went well can still fail when the batch is finished, so these results are
    // checked too; the first error is the one reported.
    for (const FileWriteResult& result : batch.finish()) {
        if (!result.ok())
            return result.error;
    }
    return {};
}

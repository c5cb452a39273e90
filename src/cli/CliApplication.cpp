#include "CliApplication.h"

#include "AppIdentity.h"
#include "CheckCommand.h"
#include "CodePage.h"
#include "ExportCommand.h"
#include "ImportCommand.h"
#include "OfflineCommand.h"
#include "QuestionFormat.h"
#include "QuestionFormats.h"
#include "ScormCommand.h"
#include "ServeCommand.h"
#include "SiteCommand.h"
#include "TerminalText.h"

#include <QTextStream>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QString usage()
{
    QStringList kinds;
    for (const QuestionFormat* format : QuestionFormats::all())
        kinds << format->description();
    const QString formats = QuestionFormats::names(u"|"_s);
    return u"使い方: mondora-cli <ｺﾏﾝﾄﾞ> [引数]\n"
           u"\n"
           u"ｺﾏﾝﾄﾞ:\n"
           u"  import QUESTIONS -o data.js [--settings data.js] [--format %1] [--header|--no-header]\n"
           u"         [--encoding shift_jis|utf-8] [--overwrite]\n"
           u"      問題のﾌｧｲﾙ (%2) から data.js を作ります。\n"
           u"  export data.js -o QUESTIONS [--format %1] [--overwrite]\n"
           u"      data.js の問題を表や問題集に書き出します。\n"
           u"  site data.js OUTDIR [--encoding shift_jis|utf-8] [--offline] [--scorm] [--overwrite]\n"
           u"      data.js からｸｲｽﾞのｻｲﾄ一式を書き出します。\n"
           u"  offline data.js OUT.html [--overwrite]\n"
           u"      data.js から、ﾃﾞｨｽｸからも開ける1ﾌｧｲﾙ版のｸｲｽﾞを書き出します。\n"
           u"  scorm data.js OUT.zip [--title TEXT] [--mastery PERCENT] [--overwrite]\n"
           u"      data.js から、学習ｼｽﾃﾑ (Moodle など) に取り込める SCORM 1.2 ﾊﾟｯｹｰｼﾞを書き出します。\n"
           u"  check data.js\n"
           u"      data.js を調べて、読み飛ばされる箇所や問題になる箇所を一覧にします。\n"
           u"  serve OUTDIR [--port N] [--open]\n"
           u"      ｸｲｽﾞのｻｲﾄを 127.0.0.1 で公開し、ﾌﾞﾗｳｻﾞで試せるようにします。\n"
           u"\n"
           u"  -h, --help     この説明を表示します。\n"
           u"  -v, --version  ﾊﾞｰｼﾞｮﾝを表示します。\n"_s.arg(formats, kinds.join(u", "_s));
}

} // namespace

CliApplication::CliApplication(QTextStream& out, QTextStream& err, CodePageFactory codePage, UrlOpener* browser,
                               ServeCommand::EventLoop serving)
    : m_out(out), m_err(err), m_codePage(codePage ? std::move(codePage) : CodePageFactory(&CodePage::cp932)),
      m_browser(browser ? *browser : m_systemBrowser),
      m_serving(serving ? std::move(serving) : ServeCommand::EventLoop(&ServeCommand::untilInterrupted))
{}

int CliApplication::execute(const QStringList& arguments)
{
    const QStringList rest = arguments.mid(1);
    if (rest.isEmpty()) {
        m_err << u"ｺﾏﾝﾄﾞが指定されていません。--help で使い方を表示します。"_s << u'\n';
        return CliCommand::UsageError;
    }
    const QString command = rest.first();
    if (command == u"-h"_s || command == u"--help"_s) {
        m_out << usage();
        return CliCommand::Success;
    }
    if (command == u"-v"_s || command == u"--version"_s) {
        m_out << u"mondora-cli "_s << AppIdentity::versionText() << u'\n';
        return CliCommand::Success;
    }
    const std::unique_ptr<CodePage> codePage = m_codePage();
    // Every command reads or writes Shift_JIS; none runs without the converter.
    const QString unavailable = codePage->unavailableReason();
    if (!unavailable.isEmpty()) {
        m_err << TerminalText::of(unavailable) << u'\n';
        return CliCommand::Refused;
    }
    std::unique_ptr<CliCommand> handler;
    if (command == u"import"_s)
        handler = std::make_unique<ImportCommand>(m_out, m_err, *codePage);
    else if (command == u"export"_s)
        handler = std::make_unique<ExportCommand>(m_out, m_err, *codePage);
    else if (command == u"site"_s)
        handler = std::make_unique<SiteCommand>(m_out, m_err, *codePage);
    else if (command == u"offline"_s)
        handler = std::make_unique<OfflineCommand>(m_out, m_err, *codePage);
    else if (command == u"scorm"_s)
        handler = std::make_unique<ScormCommand>(m_out, m_err, *codePage);
    else if (command == u"check"_s)
        handler = std::make_unique<CheckCommand>(m_out, m_err, *codePage);
    else if (command == u"serve"_s)
        handler = std::make_unique<ServeCommand>(m_out, m_err, *codePage, m_browser, m_serving);
    if (!handler) {
        m_err << (command.startsWith(u'-') ? u"不明なｵﾌﾟｼｮﾝです: "_s : u"不明なｺﾏﾝﾄﾞです: "_s) << command << u'\n';
        return CliCommand::UsageError;
    }
    return handler->execute(rest);
}

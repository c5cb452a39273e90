/*
 * Turns an argument list into one command run and its exit code. An empty line, help and version
 * are answered first, because they need no converter. After that execute makes the code page,
 * refuses if it is unavailable, looks the command up in CliCommands and lets the row make a
 * handler, which works with this object's streams, browser and serving loop.
 */
#include "CliApplication.h"

#include "AppIdentity.h"
#include "CliCommand.h"
#include "CliCommands.h"
#include "CodePage.h"
#include "TerminalText.h"

#include <QTextStream>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Each part left empty or null falls back to the built-in one. m_browser may refer to this
// object's own m_systemBrowser, and a browser passed in has to outlive the object.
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
        m_out << CliCommands::usage();
        return CliCommand::Success;
    }
    if (command == u"-v"_s || command == u"--version"_s) {
        m_out << u"mondora-cli "_s << AppIdentity::versionText() << u'\n';
        return CliCommand::Success;
    }
    // Declared before the handler, which keeps a reference to it, and so destroyed after it.
    const std::unique_ptr<CodePage> codePage = m_codePage();
    // Every command reads or writes Shift_JIS; none runs without the converter.
    const QString unavailable = codePage->unavailableReason();
    if (!unavailable.isEmpty()) {
        m_err << TerminalText::of(unavailable) << u'\n';
        return CliCommand::Refused;
    }
    const CliCommands::Row* row = CliCommands::named(command);
    if (!row) {
        m_err << (command.startsWith(u'-') ? u"不明なｵﾌﾟｼｮﾝです: "_s : u"不明なｺﾏﾝﾄﾞです: "_s) << command << u'\n';
        return CliCommand::UsageError;
    }
    const std::unique_ptr<CliCommand> handler = row->make(row->syntax, {m_out, m_err, *codePage, m_browser, m_serving});
    return handler->execute(rest);
}

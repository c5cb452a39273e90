/*
 * Serves a finished quiz folder on the loopback address until the event loop given to the
 * constructor returns. execute() checks the port and the folder, starts the server, prints the
 * address and then blocks in that loop, whose result is the exit code. The server is owned by
 * execute(), so it lives just as long as the loop runs.
 */
#include "ServeCommand.h"

#include "PreviewModule.h"
#include "UrlOpener.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

ServeCommand::ServeCommand(const CommandSyntax& syntax, QTextStream& out, QTextStream& err, const CodePage& codePage,
                           UrlOpener& browser, EventLoop loop)
    : CliCommand(syntax, out, err, codePage), m_browser(browser), m_loop(std::move(loop))
{}

CommandSyntax ServeCommand::syntax()
{
    using V = CommandOption::Value;
    return {u"serve"_s,
            u"ｸｲｽﾞのｻｲﾄを 127.0.0.1 で公開し、ﾌﾞﾗｳｻﾞで試せるようにします。"_s,
            {{u"OUTDIR"_s, u"ｸｲｽﾞのｻｲﾄのﾌｫﾙﾀﾞ"_s}},
            {
                {{u"port"_s}, u"待ち受けるﾎﾟｰﾄ (既定は空いているﾎﾟｰﾄ)"_s, V::Text, u"N"_s},
                {{u"open"_s}, u"既定のﾌﾞﾗｳｻﾞで開きます"_s},
            }};
}

int ServeCommand::untilInterrupted(const QString&)
{
    // The server answers on a thread of its own; this one only waits.
    return QCoreApplication::exec();
}

int ServeCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (const std::optional<int> done = parse(parser, arguments))
        return *done;
    const QString port = u"port"_s, open = u"open"_s;
    bool ok = false;
    // Without --port the comma expression sets ok itself, so the default 0 passes the check below.
    // "abc" leaves ok false; 70000 converts but fails the range check.
    const uint number = parser.isSet(port) ? parser.value(port).toUInt(&ok) : (ok = true, 0u);
    if (!ok || number > 65535) {
        m_err << u"ﾎﾟｰﾄには0から65535の数を指定して下さい。"_s << u'\n';
        return UsageError;
    }
    const QString folder = parser.positionalArguments().at(1);
    if (!QFileInfo(QDir(folder).filePath(u"index.html"_s)).isFile())
        return refuse(u"\"%1\"にindex.htmlがありません"_s.arg(QDir::toNativeSeparators(folder)));

    QString problem;
    const std::unique_ptr<PreviewService> server = PreviewModule::serve(folder, problem);
    if (!server)
        return refuse(problem);
    // The cast cannot cut the number, which is at most 65535 here. A result of 0 means the server
    // is not listening.
    if (server->start(quint16(number)) == 0)
        return refuse(u"ﾎﾟｰﾄ%1で待ち受けられません"_s.arg(number));
    const QString url = server->address() + u"index.html"_s;
    m_out << url << u'\n' << u"Ctrl+C で終了します。"_s << u'\n';
    // The loop below blocks, so an address left in the buffer would not be seen while it is
    // needed.
    m_out.flush();
    // A browser that does not start is only reported; the site is still served.
    if (parser.isSet(open))
        if (!m_browser.open(url))
            m_err << u"ﾌﾞﾗｳｻﾞを起動できませんでした。上のｱﾄﾞﾚｽをﾌﾞﾗｳｻﾞで開いて下さい。"_s << u'\n';
    return m_loop(url);
}

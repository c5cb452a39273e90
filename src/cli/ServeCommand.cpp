#include "ServeCommand.h"

#include "PreviewModule.h"
#include "UrlOpener.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

ServeCommand::ServeCommand(QTextStream& out, QTextStream& err, const CodePage& codePage, UrlOpener& browser,
                           EventLoop loop)
    : CliCommand(out, err, codePage), m_browser(browser), m_loop(std::move(loop))
{}

int ServeCommand::untilInterrupted(const QString&)
{
    // The server answers on a thread of its own; this one only waits.
    return QCoreApplication::exec();
}

int ServeCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(u"serve"_s, u"ｸｲｽﾞのｻｲﾄをﾌﾞﾗｳｻﾞで試せるように公開します (127.0.0.1 のみ)。"_s);
    parser.addPositionalArgument(u"OUTDIR"_s, u"ｸｲｽﾞのｻｲﾄのﾌｫﾙﾀﾞ"_s);
    const QCommandLineOption port(u"port"_s, u"待ち受けるﾎﾟｰﾄ (既定は空いているﾎﾟｰﾄ)"_s, u"N"_s, u"0"_s);
    const QCommandLineOption open(u"open"_s, u"既定のﾌﾞﾗｳｻﾞで開きます"_s);
    parser.addOptions({port, open});
    if (!parse(parser, arguments, 1))
        return UsageError;
    bool ok = false;
    const uint number = parser.value(port).toUInt(&ok);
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
    if (server->start(quint16(number)) == 0)
        return refuse(u"ﾎﾟｰﾄ%1で待ち受けられません"_s.arg(number));
    const QString url = server->address() + u"index.html"_s;
    m_out << url << u'\n' << u"Ctrl+C で終了します。"_s << u'\n';
    m_out.flush();
    if (parser.isSet(open))
        m_browser.open(url);
    return m_loop(url);
}

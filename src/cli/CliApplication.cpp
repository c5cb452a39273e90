#include "CliApplication.h"

#include "AppIdentity.h"

#include <QCommandLineParser>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

CliApplication::CliApplication(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}

int CliApplication::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(AppIdentity::title() + u" のｸｲｽﾞをｺﾏﾝﾄﾞﾗｲﾝから扱います。"_s);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"この説明を表示します。"_s);
    const QCommandLineOption version({u"v"_s, u"version"_s}, u"ﾊﾞｰｼﾞｮﾝを表示します。"_s);
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(u"command"_s, u"実行するｺﾏﾝﾄﾞ"_s);

    if (!parser.parse(arguments)) {
        m_err << parser.errorText() << u'\n';
        return UsageError;
    }
    if (parser.isSet(help)) {
        m_out << parser.helpText();
        return Success;
    }
    if (parser.isSet(version)) {
        m_out << u"mondora-cli "_s << AppIdentity::versionText() << u'\n';
        return Success;
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        m_err << u"ｺﾏﾝﾄﾞが指定されていません。--help で使い方を表示します。"_s << u'\n';
    else
        m_err << u"不明なｺﾏﾝﾄﾞです: "_s << rest.first() << u'\n';
    return UsageError;
}

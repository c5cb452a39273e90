/*
 * Builds the Japanese messages about files and folders, each path put into the platform's own
 * separators and lines parted by CR LF.
 */
#include "FileErrors.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString FileErrors::cannotWrite(const QString& path, const QString& reason)
{
    // Both values go in with one arg() call: chained calls would take a "%2" inside the path for
    // the place of the reason.
    return u"ﾌｧｲﾙ\"%1\"を保存できませんでした。\r\n%2"_s.arg(shown(path), reason);
}

QString FileErrors::cannotRead(const QString& path, const QString& reason)
{
    return u"ﾌｧｲﾙ\"%1\"を読み込めませんでした。\r\n%2"_s.arg(shown(path), reason);
}

QString FileErrors::cannotCreateFolder(const QString& path, const QString& reason)
{
    return u"ﾌｫﾙﾀﾞ\"%1\"を作成できませんでした。\r\n%2"_s.arg(shown(path), reason);
}

QString FileErrors::programFileNotFound(const QString& file, const QStringList& pathsLookedAt)
{
    QString text = u"ﾌﾟﾛｸﾞﾗﾑのﾌｧｲﾙ\"%1\"が見つかりません。次の場所を探しました:"_s.arg(shown(file));
    // The paths are appended after arg() has run, so a percent sign in them stays as it is.
    for (const QString& path : pathsLookedAt)
        text += u"\r\n"_s + shown(path);
    return text;
}

QString FileErrors::tooLarge(const QString& path)
{
    return u"ﾌｧｲﾙ\"%1\"は大きすぎるため読み込めません。"_s.arg(shown(path));
}

QString FileErrors::unreadableBytes(const QString& path)
{
    return u"ﾌｧｲﾙ\"%1\"には読み取れない文字が含まれていました。\r\n"
           u"読み取れなかった部分は「\uFFFD」で表示されます。"_s.arg(shown(path));
}

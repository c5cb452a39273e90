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
    return u"ﾌｧｲﾙ\"%1\"を保存できませんでした。\r\n%2"_s.arg(shown(path), reason);
}

QString FileErrors::cannotRead(const QString& path, const QString& reason)
{
    return u"ﾌｧｲﾙ\"%1\"を読み込めませんでした。\r\n%2"_s.arg(shown(path), reason);
}

QString FileErrors::cannotCopy(const QString& source, const QString& target, const QString& reason)
{
    return u"ﾌｧｲﾙ\"%1\"を\"%2\"へｺﾋﾟｰできませんでした。\r\n%3"_s.arg(shown(source), shown(target), reason);
}

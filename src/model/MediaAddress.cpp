/*
 * Sorts a written address into one of three kinds and works out the path when it names a file of
 * the quiz's own. Forms that cannot name such a file are turned away first, then query and
 * fragment are cut. What is left is resolved segment by segment on a stack of names, so
 * img/../a%20b.png?v=1 becomes "a b.png".
 */
#include "MediaAddress.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// "https:", "data:", "mailto:"; a drive letter ("C:") is as absolute.
bool hasScheme(const QString& address)
{
    const qsizetype colon = address.indexOf(u':');
    if (colon <= 0)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = address.at(i);
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        // A digit or + - . counts only after a first letter, and a slash rules a scheme out, so
        // img/a:b.png has none.
        if (!letter && !(i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
            return false;
    }
    return true;
}

} // namespace

MediaAddress MediaAddress::of(const QString& written)
{
    // A browser reads a backslash in a web address as a slash.
    QString address = written.trimmed();
    address.replace(u'\\', u'/');
    if (address.isEmpty() || address.startsWith(u'#') || address.startsWith(u'/') || hasScheme(address))
        return {Kind::NotCarried, {}};
    const qsizetype end = address.indexOf(u'?');
    if (end >= 0)
        address.truncate(end);
    // Both cuts come before decoding, so an escaped %23 or %3F stays part of the file's name.
    if (const qsizetype hash = address.indexOf(u'#'); hash >= 0)
        address.truncate(hash);
    QStringList kept;
    for (const QString& segment : address.split(u'/')) {
        const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
        if (name.isEmpty() || name == u"."_s)
            continue;
        if (name == u".."_s) {
            // Climbing above the folder settles it, even where later segments would lead back in.
            if (kept.isEmpty())
                return {Kind::Outside, {}};
            kept.removeLast();
            continue;
        }
        kept << name;
    }
    if (kept.isEmpty())
        return {Kind::NotCarried, {}};
    return {Kind::OwnFile, kept.join(u'/')};
}

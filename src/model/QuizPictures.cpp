/*
 * Picks a path for a new picture and builds the address and tag that refer to it. add() settles on
 * a portable name, lets freePath() try numbered variants until occupied() says no, and stores the
 * bytes in the document's AddedFiles without writing to disk. The path it returns is what
 * imageTag() takes, encoding it through address().
 */
#include "QuizPictures.h"

#include "InputFile.h"
#include "QuizDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

bool QuizPictures::isPortableName(const QString& name)
{
    // Windows drops a trailing dot or space, so the file would end up under another name than the
    // quiz refers to.
    if (name.isEmpty() || name == u"."_s || name == u".."_s || name.size() > 200 || name.endsWith(u'.') ||
        name.endsWith(u' '))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.unicode() < 0x20 || u"\\/:*?\"<>|"_s.contains(c); });
}

QString QuizPictures::freePath(const QString& wanted, const Taken& taken)
{
    const qsizetype dot = wanted.lastIndexOf(u'.');
    // The dot must follow at least one character of the name: "images/map.png" becomes
    // "images/map-2.png", but "images/.png" becomes "images/.png-2".
    const bool hasEnding = dot > wanted.lastIndexOf(u'/') + 1;
    QString path = wanted;
    for (int n = 2; taken && taken(path); ++n)
        path = hasEnding ? wanted.first(dot) + u'-' + QString::number(n) + wanted.sliced(dot)
                         : wanted + u'-' + QString::number(n);
    return path;
}

bool QuizPictures::occupied(const QuizDocument& document, const QString& path, const QByteArray& bytes)
{
    // Equal bytes do not count as occupied, so adding the same picture twice reuses its path.
    if (const auto added = document.AddedFiles.constFind(path); added != document.AddedFiles.cend())
        return *added != bytes;
    if (document.EditPath.isEmpty())
        return false;
    const QString existing = QFileInfo(document.EditPath).absoluteDir().filePath(path);
    return QFileInfo::exists(existing) && !InputFile::holds(existing, bytes);
}

QString QuizPictures::add(QuizDocument& document, const QString& fileName, const QByteArray& bytes)
{
    const QString ending = QFileInfo(fileName).suffix();
    // "map?.png" is not portable but its ending is, so it becomes "image.png".
    const QString name = isPortableName(fileName)                      ? fileName
                         : isPortableName(ending) && !ending.isEmpty() ? u"image."_s + ending
                                                                       : u"image"_s;
    const QString path =
        freePath(Folder + name, [&](const QString& candidate) { return occupied(document, candidate, bytes); });
    document.AddedFiles.insert(path, bytes);
    return path;
}

QString QuizPictures::address(const QString& path)
{
    QString written;
    for (const QChar c : path) {
        // "%" is encoded too, or "50%25.png" would be read back as "50%.png". Characters outside
        // ASCII stay as they are.
        if (c.unicode() < 0x20 || u"%\"'<>#?&\\"_s.contains(c))
            written += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        else
            written += c;
    }
    return written;
}

QString QuizPictures::imageTag(const QString& path)
{
    return u"<IMG SRC=\"%1\">"_s.arg(address(path));
}

#include "MoodleFileName.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString picturesFolder = u"images/"_s;

// A name every system's folder can hold.
bool isPlainName(const QString& segment)
{
    if (segment.isEmpty() || segment == u"."_s || segment == u".."_s || segment.size() > 200 ||
        segment.endsWith(u'.') || segment.endsWith(u' '))
        return false;
    return std::none_of(segment.begin(), segment.end(),
                        [](QChar c) { return c.unicode() < 0x20 || u"\\/:*?\"<>|"_s.contains(c); });
}

} // namespace

std::optional<QString> MoodleFileName::quizPath(const QString& moodlePath, const QString& name)
{
    if (!moodlePath.startsWith(u'/') || !moodlePath.endsWith(u'/'))
        return std::nullopt;
    QStringList segments = moodlePath.sliced(1).split(u'/', Qt::SkipEmptyParts);
    segments << name;
    if (!std::all_of(segments.begin(), segments.end(), isPlainName))
        return std::nullopt;
    return picturesFolder + segments.join(u'/');
}

QString MoodleFileName::address(const QString& quizPath)
{
    QString written;
    for (const QChar c : quizPath) {
        if (c.unicode() < 0x20 || u"%\"'<>#?&\\"_s.contains(c))
            written += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        else
            written += c;
    }
    return written;
}

MoodleFileName::InMoodle MoodleFileName::inMoodle(const QString& quizPath)
{
    const QString inArea = quizPath.startsWith(picturesFolder) ? quizPath.sliced(picturesFolder.size()) : quizPath;
    const qsizetype slash = inArea.lastIndexOf(u'/');
    InMoodle named{u"/"_s + inArea.first(slash + 1), inArea.sliced(slash + 1), {}};
    QStringList encoded;
    for (const QString& segment : inArea.split(u'/'))
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    named.reference = encoded.join(u'/');
    return named;
}

/*
 * Translates picture names between Moodle's file areas and the quiz's images folder, keeping no
 * state. On the way in, each segment must be a portable name; on the way out, segments are
 * percent-encoded one by one, so the slashes between them stay slashes.
 */
#include "MoodleFileName.h"

#include "QuizPictures.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

std::optional<QString> MoodleFileName::quizPath(const QString& moodlePath, const QString& name)
{
    if (!moodlePath.startsWith(u'/') || !moodlePath.endsWith(u'/'))
        return std::nullopt;
    QStringList segments = moodlePath.sliced(1).split(u'/', Qt::SkipEmptyParts);
    segments << name;
    if (!std::all_of(segments.begin(), segments.end(), QuizPictures::isPortableName))
        return std::nullopt;
    return QuizPictures::Folder + segments.join(u'/');
}

MoodleFileName::InMoodle MoodleFileName::inMoodle(const QString& quizPath)
{
    const QString inArea =
        quizPath.startsWith(QuizPictures::Folder) ? quizPath.sliced(QuizPictures::Folder.size()) : quizPath;
    const qsizetype slash = inArea.lastIndexOf(u'/');
    // Without a slash the index is -1, giving path "/"; images/sub/a b.png gives "/sub/", "a
    // b.png" and reference sub/a%20b.png.
    InMoodle named{u"/"_s + inArea.first(slash + 1), inArea.sliced(slash + 1), {}};
    QStringList encoded;
    for (const QString& segment : inArea.split(u'/'))
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    named.reference = encoded.join(u'/');
    return named;
}

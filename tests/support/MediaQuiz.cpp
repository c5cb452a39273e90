/*
 * Builds a one-question document in memory and puts a picture and a sound on disk where its
 * relative paths would find them.
 */
#include "MediaQuiz.h"

#include "QuizDocument.h"
#include "TestFiles.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

std::unique_ptr<QuizDocument> MediaQuiz::opened(const QString& folder, const QString& question, const QString& answer,
                                                const QString& comment)
{
    auto document = std::make_unique<QuizDocument>();
    document->QuizSettings = QuizSettings::defaults();
    document->QuestionCount = 1;
    document->QuestionText(1) = question;
    document->Choice(1, 0) = answer;
    document->QuizSettings.comment[0] = comment;
    const QDir dir(folder);
    // Only the path is recorded; data.js itself is not written here.
    document->EditPath = dir.filePath(u"元/data.js"_s);
    // mkpath creates 元 as well, along with the subfolder.
    dir.mkpath(u"元/images"_s);
    dir.mkpath(u"元/sounds"_s);
    TestFiles::write(dir.filePath(u"元/images/地図 1.png"_s), "\x89PNG map");
    TestFiles::write(dir.filePath(u"元/sounds/se.mp3"_s), "ID3 sound");
    return document;
}

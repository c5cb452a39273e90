#pragma once

#include <QString>

#include <optional>

// How a picture of a Moodle question is named on either side: in Moodle, a
// place in the text's own file area ("/" or "/sub/") and a name, written
// in the text as @@PLUGINFILE@@/ and the percent-encoded path; in the
// quiz, a file under images/ (its address is QuizPictures::address).
class MoodleFileName
{
public:
    struct InMoodle
    {
        QString path;
        QString name;
        // What follows @@PLUGINFILE@@/ in the text.
        QString reference;
    };

    // images/sub/name, or nothing for a name no folder can hold (a
    // separator, "..", a character Windows refuses).
    static std::optional<QString> quizPath(const QString& moodlePath, const QString& name);
    // A file of the quiz's folder as Moodle names it; a file under images/
    // comes back to the same place.
    static InMoodle inMoodle(const QString& quizPath);
};

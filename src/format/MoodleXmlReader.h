#pragma once

#include "ImportedQuestion.h"
#include "QuestionFormat.h"

#include <QByteArray>

// Reads Moodle's XML export: each multiple-choice, short-answer and
// true/false question as a quiz question, its pictures as files under
// images/, the addresses @@PLUGINFILE@@/… in its texts turned into theirs.
// Questions of other kinds are problems, named by their number and name;
// categories, descriptions and feedback are left out with a note. A picture
// whose path is occupied by another file takes the next free name.
class MoodleXmlReader
{
public:
    static ImportedQuestions read(const QByteArray& bytes, const QuestionFormat::Occupied& occupied = {});
};

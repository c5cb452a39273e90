#pragma once

#include <QString>
#include <QStringList>

// One row of the question list: its key, the question text and up to ten
// choices (the correct answer first), as they stand in the file.
struct QuestionRow
{
    QString key;
    QString text;
    QStringList choices;

    bool operator==(const QuestionRow&) const = default;
};

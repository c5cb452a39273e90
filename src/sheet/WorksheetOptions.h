#pragma once

#include <QString>

#include <optional>

// What a printed worksheet holds: its title, whether the answer key
// follows it, and the seed that orders its questions and choices (none:
// the order of the quiz, the correct answer among the others as stored).
struct WorksheetOptions
{
    QString title;
    bool answers = false;
    std::optional<quint32> seed;
};

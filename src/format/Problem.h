#pragma once

#include <QString>

// Something that keeps a question, a file or a list from being read or
// written: where it is (the file, and the line or row counted from 1; 0 for
// the file as a whole) and what it is, in the author's words.
struct Problem
{
    QString file;
    int line = 0;
    QString text;

    bool operator==(const Problem&) const = default;
};

#pragma once

#include <QString>

// Something a reader skipped or repaired, at a line of the file (counted
// from 1; 0 for the file as a whole).
struct LineNote
{
    int line = 0;
    QString text;

    bool operator==(const LineNote&) const = default;
};

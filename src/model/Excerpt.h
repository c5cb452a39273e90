#pragma once

#include <QString>

// A text as a message quotes it: whole when short, else its first
// characters and an ellipsis, so a huge cell never floods a message box or
// a terminal.
class Excerpt
{
public:
    static constexpr qsizetype Most = 80;

    static QString of(const QString& text, qsizetype most = Most);
};

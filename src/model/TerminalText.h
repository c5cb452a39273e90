#pragma once

#include <QString>

// A message as a terminal shows it: lines end with LF alone. Messages are
// built once, for message boxes, with CR LF.
class TerminalText
{
public:
    static QString of(QString message);
};

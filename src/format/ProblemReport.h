#pragma once

#include "Problem.h"

#include <QList>
#include <QString>

// The two ways problems are shown: one per line in a terminal, as compilers
// do, or as the lines of one message box.
class ProblemReport
{
public:
    // "file:line: text", each line ending in LF.
    static QString forTerminal(const QList<Problem>& problems);
    // "n行目: text", joined with CR LF; the file is named by the message.
    static QString forMessage(const QList<Problem>& problems);
    // One problem's place and text, without its file.
    static QString located(const Problem& problem);
};

#pragma once

#include <QStringList>

#include <optional>

class QTextStream;

// What the editor answers on its command line before (or instead of)
// opening its window: its usage, its version, and a check of the files it
// brings with it, which tells where it found each.
class EditorCommandLine
{
public:
    // --help and --version, read straight from argv so that no window
    // system is needed; nothing when neither was asked for.
    static std::optional<int> answerWithoutWindow(int argc, char** argv, QTextStream& out);
    // True when the arguments ask for something other than the editor's
    // window (its checks, or an option it does not know), which needs no
    // display; only Qt's own window options, or none, open the window.
    static bool opensNoWindow(int argc, char** argv);
    // The arguments left once Qt has taken its own: nothing when the editor
    // should open, else the exit code after doing what was asked.
    static std::optional<int> answer(const QStringList& arguments, QTextStream& out, QTextStream& err);

    static QString usage();
    // Opens the help book as the editor would and says where the timer
    // images and the book were found; 0 when all are there, else 1.
    static int checkFiles(QTextStream& out, QTextStream& err);
};

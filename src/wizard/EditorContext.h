#pragma once

#include <QString>

class CodePage;
class FileChooser;
class Prompter;
class UrlOpener;
class QuizDocument;

// What every window of the editor works with: the quiz, the seams through
// which it asks the author, the code page of the files, the program folder
// and the help book.
struct EditorContext
{
    QuizDocument& document;
    Prompter& prompter;
    FileChooser& files;
    UrlOpener& browser;
    const CodePage& codePage;
    QString programFolder;
    // The contents page of the help book; empty when the program has none.
    QString helpFile;
};

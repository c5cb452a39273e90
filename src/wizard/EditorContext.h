#pragma once

#include <QString>

class CodePage;
class FileChooser;
class Prompter;
class QuizDocument;

// What every window of the editor works with: the quiz, the seams through
// which it asks the author, the code page of the files, and the program folder.
struct EditorContext
{
    QuizDocument& document;
    Prompter& prompter;
    FileChooser& files;
    const CodePage& codePage;
    QString programFolder;
};

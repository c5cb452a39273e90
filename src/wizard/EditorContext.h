#pragma once

#include <QString>

class CodePage;
class FileChooser;
class Prompter;
class QSettings;
class UrlOpener;
class QuizDocument;

// What every window of the editor works with: the quiz, the seams through
// which it asks the author, the code page of the files, what the editor
// keeps between runs, the program folder and the help book.
struct EditorContext
{
    QuizDocument& document;
    Prompter& prompter;
    FileChooser& files;
    UrlOpener& browser;
    const CodePage& codePage;
    // The author's last output folder, and nothing else.
    QSettings& settings;
    QString programFolder;
    // The contents page of the help book; empty when the program has none.
    QString helpFile;
};

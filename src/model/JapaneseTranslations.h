#pragma once

class QCoreApplication;

// Qt's own texts (the buttons of message boxes, the file dialogs, the
// command-line parser's complaints) in Japanese, whatever the system's
// language, so they read as the rest of the program does.
class JapaneseTranslations
{
public:
    // Loads Qt's Japanese catalogue from Qt's translations folder; false
    // when it is not installed there.
    static bool install(QCoreApplication& app);
    // The same, the catalogue read when Qt first asks for one of its texts:
    // a command that shows none of them does not spend its start reading it.
    static void installOnFirstUse(QCoreApplication& app);
};

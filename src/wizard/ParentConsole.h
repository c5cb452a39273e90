#pragma once

// The console of the program that started the editor, for what the editor
// answers without a window (--help, --version, --check-files). A Windows
// desktop program has none of its own; elsewhere the terminal is there.
class ParentConsole
{
public:
    // Writes standard output and error to the parent's console where they
    // would otherwise go nowhere; a redirection is kept.
    static void attach();
};

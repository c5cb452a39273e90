#pragma once

#include "CodePage.h"
#include "DesktopUrlOpener.h"
#include "DialogFileChooser.h"
#include "Form1.h"
#include "MessageBoxPrompter.h"

#include <QSettings>

#include <memory>

// The editor as the program starts it: the menu window with the seams it
// answers through (message boxes, file dialogs, the desktop's browser) and
// the code page converter.
class EditorProgram
{
public:
    EditorProgram();
    EditorProgram(const EditorProgram&) = delete;
    EditorProgram& operator=(const EditorProgram&) = delete;

    Form1& window() { return m_window; }

private:
    std::unique_ptr<CodePage> m_codePage;
    QSettings m_settings;
    MessageBoxPrompter m_prompter;
    DialogFileChooser m_files;
    DesktopUrlOpener m_browser;
    Form1 m_window;
};

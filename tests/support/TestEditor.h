#pragma once

#include "CodePage.h"
#include "EditorContext.h"
#include "QuizDocument.h"
#include "RecordingUrlOpener.h"
#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// A quiz document and scripted seams for one test of the editor's windows.
struct TestEditor
{
    QuizDocument document;
    ScriptedPrompter prompter;
    ScriptedFileChooser files;
    RecordingUrlOpener browser;
    std::unique_ptr<CodePage> codePage = CodePage::cp932();
    // Each test keeps its own settings, apart from the machine's.
    QTemporaryDir settingsFolder;
    QSettings settings{settingsFolder.filePath(QStringLiteral("mondora.ini")), QSettings::IniFormat};
    QString programFolder;
    QString helpFile;

    EditorContext context()
    {
        return {document, prompter, files, browser, *codePage, settings, programFolder, helpFile};
    }
};

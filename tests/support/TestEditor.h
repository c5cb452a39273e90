#pragma once

#include "CodePage.h"
#include "EditorContext.h"
#include "QuizDocument.h"
#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"

#include <memory>

// A quiz document and scripted seams for one test of the editor's windows.
struct TestEditor
{
    QuizDocument document;
    ScriptedPrompter prompter;
    ScriptedFileChooser files;
    std::unique_ptr<CodePage> codePage = CodePage::cp932();
    QString programFolder;
    QString helpFile;

    EditorContext context() { return {document, prompter, files, *codePage, programFolder, helpFile}; }
};

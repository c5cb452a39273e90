#include "EditorProgram.h"

#include "HelpFile.h"
#include "QuizDocument.h"
#include "SiteWriter.h"

EditorProgram::EditorProgram()
    : m_codePage(CodePage::cp932()), m_window({QuizDocument::program(), m_prompter, m_files, m_browser, *m_codePage,
                                               SiteWriter::programFolder(), HelpFile::find()})
{
    // Boxes and dialogs asked for without a window of their own belong to the menu.
    m_prompter.setFallbackParent(&m_window);
    m_files.setParent(&m_window);
}

#include "EditorProgram.h"

#include "HelpFile.h"
#include "QuizDocument.h"
#include "SiteWriter.h"

using namespace Qt::Literals::StringLiterals;

EditorProgram::EditorProgram()
    : m_codePage(CodePage::cp932()), m_settings(QSettings::IniFormat, QSettings::UserScope, u"mondora"_s, u"mondora"_s),
      m_window({QuizDocument::program(), m_prompter, m_files, m_browser, *m_codePage, m_settings,
                SiteWriter::programFolder(), HelpFile::find()})
{
    // Boxes and dialogs asked for without a window of their own belong to the menu.
    m_prompter.setFallbackParent(&m_window);
    m_files.setParent(&m_window);
}

#include "CodePage.h"
#include "DesktopUrlOpener.h"
#include "DialogFileChooser.h"
#include "Form1.h"
#include "HelpFile.h"
#include "JapaneseTranslations.h"
#include "MessageBoxPrompter.h"
#include "ProgramIcon.h"
#include "QuizDocument.h"
#include "SiteWriter.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    JapaneseTranslations::install(app);
    QApplication::setWindowIcon(ProgramIcon::icon());
    const std::unique_ptr<CodePage> codePage = CodePage::cp932();
    MessageBoxPrompter prompter;
    DialogFileChooser files;
    DesktopUrlOpener browser;
    const QString programFolder = SiteWriter::programFolder();
    Form1 window(
        {QuizDocument::program(), prompter, files, browser, *codePage, programFolder, HelpFile::path(programFolder)});
    prompter.setFallbackParent(&window);
    files.setParent(&window);
    window.show();
    window.warnIfTheCodePageIsMissing();
    return app.exec();
}

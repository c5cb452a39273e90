// The editor's start, as its main() runs it, until the menu window is first
// on the screen.
#include "CodePage.h"
#include "DesktopUrlOpener.h"
#include "DialogFileChooser.h"
#include "ExitOnExpose.h"
#include "Form1.h"
#include "HelpFile.h"
#include "JapaneseTranslations.h"
#include "MessageBoxPrompter.h"
#include "ProgramIcon.h"
#include "QuizDocument.h"
#include "SiteWriter.h"

#include <QApplication>
#include <QWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    JapaneseTranslations::install(app);
    QApplication::setWindowIcon(ProgramIcon::icon());
    const std::unique_ptr<CodePage> codePage = CodePage::cp932();
    MessageBoxPrompter prompter;
    DialogFileChooser files;
    DesktopUrlOpener browser;
    Form1 window(
        {QuizDocument::program(), prompter, files, browser, *codePage, SiteWriter::programFolder(), HelpFile::find()});
    ExitOnExpose done;
    window.winId();
    window.windowHandle()->installEventFilter(&done);
    window.show();
    return app.exec();
}

#include "CodePage.h"
#include "DesktopUrlOpener.h"
#include "DialogFileChooser.h"
#include "EditorCommandLine.h"
#include "Form1.h"
#include "HelpFile.h"
#include "JapaneseTranslations.h"
#include "MessageBoxPrompter.h"
#include "ProgramIcon.h"
#include "QuizDocument.h"
#include "SiteWriter.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (const std::optional<int> answered = EditorCommandLine::answerWithoutWindow(argc, argv, out))
        return *answered;
    QApplication app(argc, argv);
    JapaneseTranslations::install(app);
    if (const std::optional<int> answered = EditorCommandLine::answer(app.arguments(), out, err))
        return *answered;
    QApplication::setWindowIcon(ProgramIcon::icon());
    const std::unique_ptr<CodePage> codePage = CodePage::cp932();
    MessageBoxPrompter prompter;
    DialogFileChooser files;
    DesktopUrlOpener browser;
    Form1 window(
        {QuizDocument::program(), prompter, files, browser, *codePage, SiteWriter::programFolder(), HelpFile::find()});
    prompter.setFallbackParent(&window);
    files.setParent(&window);
    window.show();
    window.warnIfTheCodePageIsMissing();
    return app.exec();
}

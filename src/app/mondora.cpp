/*
 * Opens the editor's window, or answers a command line that needs none and exits with that
 * answer's code. The arguments are looked at twice: raw, before a QApplication exists, and again
 * as app.arguments() once the translations are installed. Only when neither look gives an answer
 * is the window built and the event loop entered.
 */
#include "ConsoleOutput.h"
#include "EditorCommandLine.h"
#include "EditorProgram.h"
#include "JapaneseTranslations.h"
#include "OversizedWrites.h"
#include "ParentConsole.h"
#include "ProgramIcon.h"
#include "UiFont.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    OversizedWrites::reportAsErrors();
    if (EditorCommandLine::opensNoWindow(argc, argv))
        ParentConsole::attach();
    ConsoleOutput output(stdout);
    ConsoleOutput errors(stderr);
    QTextStream out(&output);
    QTextStream err(&errors);
    if (const std::optional<int> answered = EditorCommandLine::answerWithoutWindow(argc, argv, out))
        return *answered;
    // What opens no window works without a display, as on a server or in a
    // terminal reached over the network.
    if (EditorCommandLine::opensNoWindow(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform while this is constructed, so QT_QPA_PLATFORM has to be set before it.
    QApplication app(argc, argv);
    JapaneseTranslations::install(app);
    if (const std::optional<int> answered = EditorCommandLine::answer(app.arguments(), out, err))
        return *answered;
    UiFont::apply(app);
    QApplication::setWindowIcon(ProgramIcon::icon());
    EditorProgram editor;
    editor.window().show();
    editor.window().warnIfTheCodePageIsMissing();
    return app.exec();
}

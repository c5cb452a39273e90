// The editor's start, as its main() runs it, until the menu window is first
// on the screen.
#include "EditorProgram.h"
#include "ExitOnExpose.h"
#include "JapaneseTranslations.h"
#include "ProgramIcon.h"

#include <QApplication>
#include <QWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    JapaneseTranslations::install(app);
    QApplication::setWindowIcon(ProgramIcon::icon());
    EditorProgram editor;
    Form1& window = editor.window();
    ExitOnExpose done;
    window.winId();
    window.windowHandle()->installEventFilter(&done);
    window.show();
    return app.exec();
}

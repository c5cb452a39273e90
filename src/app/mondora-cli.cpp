/*
 * Runs one command from the process arguments through CliApplication and returns its result as the
 * exit code.
 */
#include "CliApplication.h"
#include "ConsoleOutput.h"
#include "JapaneseTranslations.h"
#include "OversizedWrites.h"
#include "ShortRunMemory.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    ShortRunMemory::keepFreedMemory();
    ShortRunMemory::leaveValuesToExit();
    OversizedWrites::reportAsErrors();
    QCoreApplication app(argc, argv);
    JapaneseTranslations::installOnFirstUse(app);
    // Both devices are declared before the streams on them, so they still exist when the streams
    // flush on destruction.
    ConsoleOutput output(stdout);
    ConsoleOutput errors(stderr);
    QTextStream out(&output);
    QTextStream err(&errors);
    return CliApplication(out, err).execute(app.arguments());
}

#include "CliApplication.h"
#include "JapaneseTranslations.h"
#include "OversizedWrites.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    OversizedWrites::reportAsErrors();
    QCoreApplication app(argc, argv);
    JapaneseTranslations::install(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return CliApplication(out, err).execute(app.arguments());
}

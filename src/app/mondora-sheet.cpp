// The printing half of mondora-cli: the sheet command with Qt Gui loaded,
// run by mondora-cli so that its other commands start without it.
#include "CliApplication.h"
#include "JapaneseTranslations.h"
#include "SheetCommand.h"
#include "WorksheetPdf.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// The command says what went wrong in its own words; Qt's notes about the
// desktop it runs without (no runtime folder on a server) would only
// puzzle the author.
void quietly(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(quietly);
    // Printing opens no window, on a desktop or on a server.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    JapaneseTranslations::install(app);
    SheetCommand::setPrinter([](const SheetCommand::Request& r) {
        return WorksheetPdf::bytes(r.document, {r.title, r.answers, r.seed}, r.folder);
    });
    // mondora-cli reads what it says as UTF-8 and says it to the author in
    // the console's own way.
    QFile output, errors;
    output.open(stdout, QIODevice::WriteOnly);
    errors.open(stderr, QIODevice::WriteOnly);
    QTextStream out(&output);
    QTextStream err(&errors);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    return CliApplication(out, err).execute(app.arguments());
}

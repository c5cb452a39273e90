#include "SystemUrlOpener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

QString SystemUrlOpener::opener()
{
    return QStandardPaths::findExecutable(u"xdg-open"_s);
}

bool SystemUrlOpener::open(const QString& url)
{
    const QString program = opener();
    if (program.isEmpty())
        return false;
    // The address goes as one argument, never through a shell. The opener
    // either hands the address to a running desktop and ends at once, or
    // runs the browser itself and lasts as long as it does; only one that
    // ends at once with a failure found no browser.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({url});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    constexpr int handOverMs = 3000;
    if (!process->waitForFinished(handOverMs)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
}

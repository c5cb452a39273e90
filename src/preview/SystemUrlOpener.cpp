#include "SystemUrlOpener.h"

#include <QProcess>

using namespace Qt::Literals::StringLiterals;

void SystemUrlOpener::open(const QString& url)
{
    // The address goes as one argument, never through a shell.
    QProcess::startDetached(u"xdg-open"_s, {url});
}

#include "DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopUrlOpener::open(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

/*
 * Hands an address to the system's opener program if there is one, else to Qt.
 */
#include "DesktopUrlOpener.h"

#include "SystemUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopUrlOpener::open(const QString& url)
{
    if (!SystemUrlOpener::opener().isEmpty())
        return SystemUrlOpener().open(url);
    return QDesktopServices::openUrl(QUrl(url));
}

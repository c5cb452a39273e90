#pragma once

#include "UrlOpener.h"

// Opens an address with the desktop's own opener (xdg-open). An opener that
// is missing, or ends at once with a failure (no browser installed, or one
// that refuses to run), is told apart from one that hands the address on or
// keeps running with the browser.
class SystemUrlOpener : public UrlOpener
{
public:
    bool open(const QString& url) override;
    // The desktop's opener, or nothing when there is none.
    static QString opener();
};

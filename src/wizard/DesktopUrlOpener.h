#pragma once

#include "UrlOpener.h"

// The system's default browser: through the desktop's opener where there is
// one, so that a browser that cannot start is noticed, else through Qt's
// (ShellExecute on Windows).
class DesktopUrlOpener : public UrlOpener
{
public:
    bool open(const QString& url) override;
};

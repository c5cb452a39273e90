#pragma once

#include "UrlOpener.h"

// The system's default browser.
class DesktopUrlOpener : public UrlOpener
{
public:
    void open(const QString& url) override;
};

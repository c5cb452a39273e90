#pragma once

#include "UrlOpener.h"

// Opens an address with the desktop's own opener (xdg-open), for programs
// without a window of their own.
class SystemUrlOpener : public UrlOpener
{
public:
    void open(const QString& url) override;
};

#pragma once

#include <QString>

// Opens an address in the system's default browser; tests record it instead.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when no browser could be started, so the address can be shown
    // for the author to open by hand.
    virtual bool open(const QString& url) = 0;
};

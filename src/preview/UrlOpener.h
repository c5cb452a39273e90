#pragma once

#include <QString>

// Opens an address in the system's default browser; tests record it instead.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QString& url) = 0;
};

#pragma once

#include "UrlOpener.h"

#include <QStringList>

// Keeps every address it was asked to open; answers as a browser that
// starts, or as none when told so.
class RecordingUrlOpener : public UrlOpener
{
public:
    bool open(const QString& url) override
    {
        opened.append(url);
        return browserStarts;
    }

    QStringList opened;
    bool browserStarts = true;
};

#pragma once

#include "UrlOpener.h"

#include <QStringList>

// Keeps every address it was asked to open.
class RecordingUrlOpener : public UrlOpener
{
public:
    void open(const QString& url) override { opened.append(url); }

    QStringList opened;
};

#pragma once

#include <QString>

// A quiz site served for the author's browser, as the preview module gives
// it. The module holds the HTTP server and its libraries, which the programs
// load only when a preview is asked for.
class PreviewService
{
public:
    virtual ~PreviewService() = default;
    // Listens on 127.0.0.1 at the port, any free one for 0; the port, or 0
    // when it could not listen.
    virtual quint16 start(quint16 port) = 0;
    // http://127.0.0.1:port/
    virtual QString address() const = 0;
};

// The module's one entry point: a service for the folder, not yet started.
using PreviewServiceFactory = PreviewService* (*)(const QString& folder);
#define MONDORA_PREVIEW_FACTORY "mondora_preview_service"

// The preview module: the loopback HTTP server behind the PreviewService
// interface, so that only a preview loads libmicrohttpd and its TLS stack.
#include "PreviewServer.h"
#include "PreviewService.h"

namespace {

class ServedFolder : public PreviewService
{
public:
    explicit ServedFolder(const QString& folder) : m_server(folder) {}
    quint16 start(quint16 port) override { return m_server.start(port); }
    QString address() const override { return m_server.address(); }

private:
    PreviewServer m_server;
};

} // namespace

extern "C" Q_DECL_EXPORT PreviewService* mondora_preview_service(const QString& folder)
{
    return new ServedFolder(folder);
}

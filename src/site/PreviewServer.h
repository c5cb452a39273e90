#pragma once

#include <QAbstractHttpServer>
#include <QString>

// Serves one folder's quiz site on the loopback address only, so the author
// can play it in a browser before putting it on a web server. It hands out
// the folder's regular files and nothing else: no folder listings, no path
// that leads outside the folder, GET and HEAD only. Each file goes out byte
// for byte with a type by its ending and no character set, as a plain web
// server would send it, and is never cached, so an edited quiz shows at once.
class PreviewServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    explicit PreviewServer(QString folder, QObject* parent = nullptr);

    // Listens on 127.0.0.1 at the given port, any free one for 0; the port,
    // or 0 when it could not listen.
    quint16 start(quint16 port = 0);
    QString address() const;

    // The regular file inside the folder that a request path names, or
    // nothing when it names none.
    QString resolve(const QByteArray& encodedPath) const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    QString m_root;
    quint16 m_port = 0;
};

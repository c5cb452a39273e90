#pragma once

#include <QString>

#include <chrono>
#include <memory>

// Serves one folder's quiz site on the loopback address only, so the author
// can play it in a browser before putting it on a web server. It hands out
// the folder's regular files and nothing else: no folder listings, no path
// that leads outside the folder, GET and HEAD only. Each file goes out byte
// for byte, streamed from the disk, with a type by its ending and no
// character set, as a plain web server would send it. The browser may keep
// a file but asks before each use (no-cache with a tag and a date), and is
// answered 304 while the file is unchanged, so an edited quiz shows at once.
//
// It keeps the limits of a real server, so that a stray or hostile client on
// the same machine cannot hang it or fill its memory: idle connections are
// closed, headers are limited, bodies are never read, requests answered at
// once are capped with a clear refusal, a crowd of connections that bring
// no request is thinned so that one that does is served, and every
// malformed request is answered or closed. The HTTP work is libmicrohttpd's, on a thread of its own.
class PreviewServer
{
public:
    struct Limits
    {
        // A connection that sends nothing for this long is closed.
        std::chrono::seconds idle{10};
        // A request whose headers take longer to arrive is refused with 408;
        // a connection still sending them at twice this is cut.
        std::chrono::seconds request{10};
        // Room for the request line and headers of one connection; larger
        // requests get 431.
        std::size_t headerBytes = 16 * 1024;
        // Requests answered at once; one beyond gets 503 while they last.
        // While more connections than this are open, those that have sent
        // no whole request for crowdedGrace are cut, the oldest first.
        unsigned connections = 64;
        std::chrono::milliseconds crowdedGrace{1000};
        // Connections held open at most; beyond, they are closed at once.
        unsigned open = 512;
    };

    explicit PreviewServer(QString folder);
    PreviewServer(QString folder, const Limits& limits);
    ~PreviewServer();
    PreviewServer(const PreviewServer&) = delete;
    PreviewServer& operator=(const PreviewServer&) = delete;

    // Listens on 127.0.0.1 at the given port, any free one for 0; the port,
    // or 0 when it could not listen.
    quint16 start(quint16 port = 0);
    QString address() const;

    // The regular file inside the folder that a request path names, or
    // nothing when it names none.
    QString resolve(const QByteArray& encodedPath) const;

    class Daemon;

private:
    QString m_root;
    Limits m_limits;
    quint16 m_port = 0;
    std::unique_ptr<Daemon> m_daemon;
};

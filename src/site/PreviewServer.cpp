/*
 * Answers browser requests with files from one folder. handleRequest checks the method, has
 * resolve turn the request path into a real file path, then sends the file or an empty error
 * reply. The folder is fixed at construction; start must succeed before address names a usable
 * port.
 */
#include "PreviewServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray contentType(const QString& path)
{
    const QString ending = QFileInfo(path).suffix().toLower();
    if (ending == u"html"_s || ending == u"htm"_s)
        return "text/html";
    if (ending == u"js"_s)
        return "text/javascript";
    if (ending == u"css"_s)
        return "text/css";
    if (ending == u"gif"_s)
        return "image/gif";
    if (ending == u"png"_s)
        return "image/png";
    if (ending == u"jpg"_s || ending == u"jpeg"_s)
        return "image/jpeg";
    return "application/octet-stream";
}

void respond(QHttpServerResponder responder, QHttpServerResponder::StatusCode status)
{
    // HTTP requires a 405 reply to list the permitted methods in Allow.
    if (status == QHttpServerResponder::StatusCode::MethodNotAllowed)
        responder.write(QByteArray(), {{"Allow", "GET, HEAD"}, {"Content-Type", "text/plain"}}, status);
    else
        responder.write(QByteArray(), "text/plain", status);
}

} // namespace

// The canonical form has links resolved, so it can be compared with canonical file paths later. A
// folder that does not exist gives an empty root, and resolve then finds nothing.
PreviewServer::PreviewServer(QString folder, QObject* parent)
    : QAbstractHttpServer(parent), m_root(QFileInfo(folder).canonicalFilePath())
{}

quint16 PreviewServer::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString PreviewServer::address() const
{
    return u"http://127.0.0.1:%1/"_s.arg(m_port);
}

QString PreviewServer::resolve(const QByteArray& encodedPath) const
{
    if (m_root.isEmpty() || !encodedPath.startsWith('/'))
        return {};
    QStringList segments;
    // Splitting comes before decoding, so an encoded slash stays within its segment: "a%2Fb"
    // decodes to "a/b" as one name and is refused, not read as two levels.
    for (const QByteArray& segment : encodedPath.mid(1).split('/')) {
        const QString name = QUrl::fromPercentEncoding(segment);
        // An empty, dot or dot-dot segment, or one that decodes to a
        // separator, never names a file in the folder.
        if (name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(u'/') || name.contains(u'\\') ||
            name.contains(QChar(0)))
            return {};
        segments << name;
    }
    const QFileInfo file(m_root + u'/' + segments.join(u'/'));
    const QString real = file.canonicalFilePath();
    // A link may point anywhere; only what really lies inside is served.
    if (real.isEmpty() || !real.startsWith(m_root + u'/') || !QFileInfo(real).isFile())
        return {};
    return real;
}

bool PreviewServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QHttpServerRequest::Method method = request.method();
    if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head) {
        respond(makeResponder(request, socket), QHttpServerResponder::StatusCode::MethodNotAllowed);
        return true;
    }
    // The path is kept percent-encoded here because resolve does the decoding itself, once per
    // segment.
    const QString path = resolve(request.url().path(QUrl::FullyEncoded).toUtf8());
    QFile file(path);
    // An unknown path and a file that cannot be opened get the same 404.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        respond(makeResponder(request, socket), QHttpServerResponder::StatusCode::NotFound);
        // True means the request has been answered, even with an error; false would pass it on to
        // missingHandler.
        return true;
    }
    const QByteArray bytes = file.readAll();
    QHttpServerResponder responder = makeResponder(request, socket);
    const QByteArray type = contentType(path);
    // HEAD gets the headers of the matching GET, including the file's full length, but no body.
    if (method == QHttpServerRequest::Method::Head) {
        responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
        responder.writeHeaders({{"Content-Type", type},
                                {"Content-Length", QByteArray::number(bytes.size())},
                                {"Cache-Control", "no-store"}});
        responder.writeBody(QByteArray());
        return true;
    }
    responder.write(bytes, {{"Content-Type", type}, {"Cache-Control", "no-store"}});
    return true;
}

void PreviewServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    respond(makeResponder(request, socket), QHttpServerResponder::StatusCode::NotFound);
}

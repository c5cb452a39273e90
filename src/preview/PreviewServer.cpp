#include "PreviewServer.h"

#include "ServedFile.h"
#include "SocketCut.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <microhttpd.h>
#include <mutex>
#include <set>
#include <thread>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <netinet/in.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

const char* contentType(const QString& path)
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

// Names one version of a file: another size, time or file (a save replaces
// the file) gives another tag.
QByteArray entityTag(const ServedFile& file)
{
    return '"' + file.identity + '"';
}

const QString httpDateFormat = u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s;

QByteArray httpDate(qint64 seconds)
{
    // HTTP's dates are in English, whatever the desktop's language.
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()), httpDateFormat).toLatin1();
}

// Whether the browser's copy is the file as it is now. The tag decides when
// the browser sends one; the date, which counts whole seconds, only when not.
bool browserHasIt(MHD_Connection* connection, const QByteArray& tag, qint64 modified)
{
    if (const char* tags = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH)) {
        for (QByteArray candidate : QByteArray(tags).split(',')) {
            candidate = candidate.trimmed();
            if (candidate.startsWith("W/"))
                candidate = candidate.mid(2);
            if (candidate == "*" || candidate == tag)
                return true;
        }
        return false;
    }
    const char* since = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_MODIFIED_SINCE);
    if (!since)
        return false;
    QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(since).trimmed(), httpDateFormat);
    date.setTimeZone(QTimeZone::utc());
    return date.isValid() && date.toSecsSinceEpoch() >= qint64(modified);
}

void addValidators(MHD_Response* response, const QByteArray& tag, qint64 modified)
{
    // Kept, but asked about before each use, so an edited quiz shows at once.
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-cache");
    MHD_add_response_header(response, MHD_HTTP_HEADER_ETAG, tag.constData());
    MHD_add_response_header(response, MHD_HTTP_HEADER_LAST_MODIFIED, httpDate(modified).constData());
}

// An answer without a body. Closing after it keeps the server from reading a
// body it refused.
MHD_Result answer(MHD_Connection* connection, unsigned status, bool close = false)
{
    MHD_Response* response = MHD_create_response_from_buffer(0, const_cast<char*>(""), MHD_RESPMEM_PERSISTENT);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain");
    if (status == MHD_HTTP_METHOD_NOT_ALLOWED)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
    if (close)
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
}

MHD_Result redirect(MHD_Connection* connection, const char* location)
{
    MHD_Response* response = MHD_create_response_from_buffer(0, const_cast<char*>(""), MHD_RESPMEM_PERSISTENT);
    MHD_add_response_header(response, MHD_HTTP_HEADER_LOCATION, location);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain");
    const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_FOUND, response);
    MHD_destroy_response(response);
    return queued;
}

bool hasBody(MHD_Connection* connection)
{
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    const char* chunked = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING);
    return chunked || (length && std::strcmp(length, "0") != 0);
}

// One open connection: its socket, and since when it has been waiting for a
// whole request (from its opening or the end of its last answer). While a
// request is being answered it has no deadline.
struct ConnectionClock
{
    MHD_socket socket = MHD_INVALID_SOCKET;
    Clock::time_point since = Clock::now();
    bool answering = false;
    bool cut = false;
};

} // namespace

// The libmicrohttpd daemon and what its thread needs. Every callback runs on
// that thread; what it reads of the server never changes while it runs.
class PreviewServer::Daemon
{
public:
    Daemon(const PreviewServer& server, const Limits& limits) : m_server(server), m_limits(limits) {}
    ~Daemon()
    {
        {
            const std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_watchdog.joinable())
            m_watchdog.join();
        if (m_mhd)
            MHD_stop_daemon(m_mhd);
    }

    quint16 start(quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Connections beyond those served at once are still taken: a crowd
        // of slow ones makes room for a request that came whole.
        m_mhd = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_AUTO, port, nullptr, nullptr,
                                 &Daemon::access, this, MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_CONNECTION_TIMEOUT,
                                 unsigned(m_limits.idle.count()), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
                                 m_limits.headerBytes, MHD_OPTION_CONNECTION_LIMIT,
                                 std::max(m_limits.open, m_limits.connections), MHD_OPTION_UNESCAPE_CALLBACK,
                                 &Daemon::keepEncoded, nullptr, MHD_OPTION_NOTIFY_CONNECTION, &Daemon::notifyConnection,
                                 this, MHD_OPTION_NOTIFY_COMPLETED, &Daemon::notifyCompleted, this, MHD_OPTION_END);
        if (!m_mhd)
            return 0;
        const MHD_DaemonInfo* info = MHD_get_daemon_info(m_mhd, MHD_DAEMON_INFO_BIND_PORT);
        if (!info || info->port == 0)
            return 0;
        m_watchdog = std::thread([this] { watch(); });
        return info->port;
    }

private:
    // The path stays as the client encoded it; resolve() decodes it segment
    // by segment, so an encoded slash or NUL can never pass as a plain one.
    static size_t keepEncoded(void*, MHD_Connection*, char* text) { return std::strlen(text); }

    static void notifyConnection(void* self, MHD_Connection* connection, void** context,
                                 MHD_ConnectionNotificationCode code)
    {
        auto* daemon = static_cast<Daemon*>(self);
        const std::lock_guard guard(daemon->m_lock);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            ++daemon->m_open;
            auto* clock = new ConnectionClock;
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            clock->socket = info ? info->connect_fd : MHD_INVALID_SOCKET;
            daemon->m_clocks.insert(clock);
            *context = clock;
        } else {
            --daemon->m_open;
            auto* clock = static_cast<ConnectionClock*>(*context);
            daemon->m_clocks.erase(clock);
            delete clock;
            *context = nullptr;
        }
    }

    static void notifyCompleted(void* self, MHD_Connection* connection, void**, MHD_RequestTerminationCode)
    {
        auto* daemon = static_cast<Daemon*>(self);
        const std::lock_guard guard(daemon->m_lock);
        if (ConnectionClock* clock = clockOf(connection)) {
            clock->since = Clock::now();
            clock->answering = false;
        }
    }

    static ConnectionClock* clockOf(MHD_Connection* connection)
    {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<ConnectionClock*>(info->socket_context) : nullptr;
    }

    // A client that sends its request a byte at a time is never idle. A
    // request whose headers come in late is answered with 408; one still
    // coming in at twice the deadline has its connection shut down. Shutting
    // down, not closing, leaves the descriptor to the daemon, which then
    // sees the connection end and cleans up.
    void watch()
    {
        std::unique_lock lock(m_lock);
        while (!m_stopping) {
            const Clock::time_point now = Clock::now();
            for (ConnectionClock* clock : m_clocks) {
                if (!clock->answering && clock->socket != MHD_INVALID_SOCKET &&
                    now - clock->since > 2 * m_limits.request)
                    cut(*clock);
            }
            // A crowd of connections that send nothing whole, or send it a
            // byte at a time, is thinned while it lasts.
            makeRoom(now - m_limits.crowdedGrace);
            m_wake.wait_for(lock, std::chrono::milliseconds(250));
        }
    }

    static void cut(ConnectionClock& clock)
    {
        SocketCut::cut(clock.socket);
        clock.cut = true;
    }

    // While more connections are open than are served at once, those still
    // waiting for their request that have waited since before `since` are
    // cut, the longest waiting first, until the rest fit. m_lock is held.
    void makeRoom(Clock::time_point since)
    {
        qsizetype excess = qsizetype(m_open) - qsizetype(m_limits.connections);
        if (excess <= 0)
            return;
        std::vector<ConnectionClock*> waiting;
        for (ConnectionClock* clock : m_clocks) {
            if (!clock->answering && !clock->cut && clock->socket != MHD_INVALID_SOCKET && clock->since <= since)
                waiting.push_back(clock);
        }
        std::sort(waiting.begin(), waiting.end(),
                  [](const ConnectionClock* a, const ConnectionClock* b) { return a->since < b->since; });
        for (ConnectionClock* clock : waiting) {
            if (excess-- <= 0)
                break;
            cut(*clock);
        }
    }

    static MHD_Result access(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
                             const char*, size_t* uploadSize, void** requestContext)
    {
        auto* daemon = static_cast<Daemon*>(self);
        // The first call comes once the headers are in: a request that is
        // refused is refused then, before any body is read, and its
        // connection closed. A request that is served is answered on the
        // next call, once the daemon knows the request is whole, so that the
        // connection stays open for the browser's next request.
        if (!*requestContext) {
            *requestContext = self;
            return daemon->admit(connection, method);
        }
        if (*uploadSize != 0) {
            *uploadSize = 0;
            return MHD_YES;
        }
        return daemon->serve(connection, url);
    }

    // MHD_YES to go on with the request, or the refusal queued.
    MHD_Result admit(MHD_Connection* connection, const char* method)
    {
        bool late = false;
        {
            const std::lock_guard guard(m_lock);
            // A request that came whole goes before connections that bring
            // none; only when as many are being answered as are served at
            // once is it refused, for as long as they last.
            int answering = 0;
            for (const ConnectionClock* clock : m_clocks)
                answering += clock->answering;
            if (answering >= int(m_limits.connections))
                return answer(connection, MHD_HTTP_SERVICE_UNAVAILABLE, true);
            if (ConnectionClock* clock = clockOf(connection)) {
                late = Clock::now() - clock->since > m_limits.request;
                clock->answering = true;
            }
            makeRoom(Clock::now());
        }
        if (late)
            return answer(connection, MHD_HTTP_REQUEST_TIMEOUT, true);
        const bool head = std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
        if (!head && std::strcmp(method, MHD_HTTP_METHOD_GET) != 0)
            return answer(connection, MHD_HTTP_METHOD_NOT_ALLOWED, true);
        if (hasBody(connection))
            return answer(connection, MHD_HTTP_CONTENT_TOO_LARGE, true);
        return MHD_YES;
    }

    MHD_Result serve(MHD_Connection* connection, const char* url)
    {
        // The folder's address is its start page, as a web server's index.
        if (std::strcmp(url, "/") == 0)
            return redirect(connection, "/index.html");
        const QString path = m_server.resolve(QByteArray(url));
        if (path.isEmpty())
            return answer(connection, MHD_HTTP_NOT_FOUND);
        return sendFile(connection, path);
    }

    static MHD_Result sendFile(MHD_Connection* connection, const QString& path)
    {
        const std::optional<ServedFile> file = ServedFile::open(path);
        if (!file)
            return answer(connection, MHD_HTTP_NOT_FOUND);
        const QByteArray tag = entityTag(*file);
        if (browserHasIt(connection, tag, file->modified)) {
            ServedFile::close(file->descriptor);
            MHD_Response* unchanged = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
            if (!unchanged)
                return answer(connection, MHD_HTTP_INTERNAL_SERVER_ERROR, true);
            addValidators(unchanged, tag, file->modified);
            const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_NOT_MODIFIED, unchanged);
            MHD_destroy_response(unchanged);
            return queued;
        }
        // The daemon streams the file and closes it when the answer is done.
        MHD_Response* response = MHD_create_response_from_fd64(file->size, file->descriptor);
        if (!response) {
            ServedFile::close(file->descriptor);
            return answer(connection, MHD_HTTP_INTERNAL_SERVER_ERROR, true);
        }
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, contentType(path));
        addValidators(response, tag, file->modified);
        const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_OK, response);
        MHD_destroy_response(response);
        return queued;
    }

    const PreviewServer& m_server;
    const Limits m_limits;
    MHD_Daemon* m_mhd = nullptr;
    // Guards the clocks and the count, which the daemon's thread and the
    // watchdog share.
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::set<ConnectionClock*> m_clocks;
    int m_open = 0;
    bool m_stopping = false;
    std::thread m_watchdog;
};

PreviewServer::PreviewServer(QString folder) : PreviewServer(std::move(folder), Limits{}) {}

PreviewServer::PreviewServer(QString folder, const Limits& limits)
    : m_root(QFileInfo(folder).canonicalFilePath()), m_limits(limits)
{}

PreviewServer::~PreviewServer() = default;

quint16 PreviewServer::start(quint16 port)
{
    m_daemon = std::make_unique<Daemon>(*this, m_limits);
    m_port = m_daemon->start(port);
    if (m_port == 0)
        m_daemon.reset();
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
    for (const QByteArray& segment : encodedPath.mid(1).split('/')) {
        const QString name = QUrl::fromPercentEncoding(segment);
        // An empty segment, one that decodes to a separator, or one that
        // starts with a dot (dot, dot-dot, and hidden files such as a save's
        // copy or .git) never names a file to serve.
        if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\') ||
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

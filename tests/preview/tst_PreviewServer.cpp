/*
 * Runs a PreviewServer over a temporary site folder and talks to it through plain sockets, so that
 * requests can be malformed, slow or left unfinished. init() builds a new folder and server for
 * each test; tests about limits start a second server over the same folder with short times or few
 * connections. exchange() and exchangeOn() read whole responses, while statusAfter() and
 * closedWithin() ask just how a connection ended. The last test runs the command-line program in a
 * process of its own, because it limits that process's open files.
 */
#include "Fixtures.h"
#include "PreviewServer.h"
#include "SymbolicLink.h"
#include "TestFiles.h"
#include "Wine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QNetworkInterface>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the helpers read of an answer. Status 0 stands for no complete answer in time, so a
// comparison with a real status fails. Header names are stored in lower case, and of a header sent
// twice the later value stays.
struct Response
{
    int status = 0;
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

// Declared ahead because exchange() calls it. The default arguments stand here and cannot be
// repeated at the definition below.
Response exchangeOn(QTcpSocket& socket, const QByteArray& requestLine, bool head = false,
                    const QByteArray& headers = {});

// Sends one request exactly as written and reads the whole response.
Response exchange(quint16 port, const QByteArray& requestLine, bool head = false, const QByteArray& headers = {})
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // qWaitFor keeps this thread's event loop running while it waits. Without a connection after 5
    // s the caller gets an empty Response with status 0.
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000))
        return {};
    return exchangeOn(socket, requestLine, head, headers);
}

// The same on a connection already open, as a browser sends its next request.
Response exchangeOn(QTcpSocket& socket, const QByteArray& requestLine, bool head, const QByteArray& headers)
{
    // The request line goes out unchecked, and the text in headers must end each of its lines with
    // \r\n, since the blank line that ends the head is added straight after it.
    socket.write(requestLine + "\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
    QByteArray data;
    Response response;
    // The condition runs again and again until it holds: it adds what has arrived and parses from
    // the start each time, so an answer may come in chunks of whatever size.
    const bool complete = QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            const qsizetype end = data.indexOf("\r\n\r\n");
            // Until the blank line is there the head may be cut in the middle of a header, so
            // nothing is parsed yet.
            if (end < 0)
                return false;
            const QList<QByteArray> lines = data.left(end).split('\n');
            // The second word of the status line: "HTTP/1.1 404 Not Found" gives 404. A line
            // without one gives 0.
            response.status = lines.first().split(' ').value(1).toInt();
            for (const QByteArray& line : lines.mid(1)) {
                const qsizetype colon = line.indexOf(':');
                // Splitting at \n leaves a \r at the end of each line; trimming removes it.
                response.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
            }
            // An answer to HEAD states the length of a body that is not sent, and waiting for it
            // would use up the 5 s. Without a Content-Length the length is 0, and the answer
            // counts as complete once its head is there.
            const qsizetype length = head ? 0 : response.headers.value("content-length").toLongLong();
            // Takes all that followed the head, even beyond the stated length, so a body sent
            // where none belongs shows up in the tests.
            response.body = data.mid(end + 4);
            return response.body.size() >= length;
        },
        5000);
    // A partial answer is dropped, so that a test cannot take its status for that of a whole one.
    return complete ? response : Response{};
}

// Sends raw bytes and waits for the server to answer or close: the status of
// its answer, 0 when it closed without one, -1 when it did neither in time.
int statusAfter(quint16 port, const QByteArray& bytes, int waitMs = 5000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return -1;
    socket.write(bytes);
    QByteArray data;
    // The first line is enough, as the status stands there. Data is read before the state is
    // looked at, so an answer followed at once by a close is still seen.
    const bool ended = QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            return data.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        },
        waitMs);
    if (!ended)
        return -1;
    // Reached when the server closed without a word, or sent something that does not start with a
    // status line.
    if (!data.startsWith("HTTP/"))
        return 0;
    return data.split(' ').value(1).toInt();
}

// Times are given in seconds, idle time first, then the time for a request; the tests choose which
// of the two runs out first. The third value is the same 16 KiB for each server made here.
PreviewServer::Limits limits(int idleSeconds, int requestSeconds, unsigned connections = 64)
{
    return {std::chrono::seconds(idleSeconds), std::chrono::seconds(requestSeconds), 16 * 1024, connections};
}

// Returns the socket even if no connection came about within 5 s, so a caller that depends on one
// checks its state. The pointer is needed because a QTcpSocket can be neither copied nor moved.
std::unique_ptr<QTcpSocket> connectedTo(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    socket->waitForConnected(5000);
    return socket;
}

// Throws away what the server sent, as just the closing counts; a caller that wants the answer has
// to read it first. A socket that is already closed gives true at once.
bool closedWithin(QTcpSocket& socket, int ms)
{
    return QTest::qWaitFor(
        [&] {
            socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        ms);
}

} // namespace

class TestPreviewServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void servesFilesByteForByte_data();
    void servesFilesByteForByte();
    void unchangedFilesAreNotSentAgain();
    void answersHeadWithoutBody();
    void servesNothingOutsideTheFolder_data();
    void servesNothingOutsideTheFolder();
    void refusesOtherMethods();
    void theFolderLeadsToItsStartPage();
    void keepsTheConnectionForTheNextRequest();
    void listensOnLoopbackOnly();
    void closesIdleConnections();
    void refusesHugeHeaders();
    void neverReadsABody_data();
    void neverReadsABody();
    void capsConnectionsWithAClearRefusal();
    void aCrowdOfIdleConnectionsMakesRoom();
    void servesABrowserThrough300SlowConnections();
    void answersOrClosesMalformedRequests_data();
    void answersOrClosesMalformedRequests();
    void refusesRequestsThatTrickleIn();
    void cutsRequestsThatNeverEnd();
    void doesNotSpinWithoutFileDescriptors();

private:
    // The parent of the site folder, which also holds the secret file. Being temporary, it is
    // removed with its contents when the object goes.
    std::unique_ptr<QTemporaryDir> m_outside;
    QString m_site;
    // Declared after m_outside, so that when the test object is destroyed the server goes before
    // the folder it serves.
    std::unique_ptr<PreviewServer> m_server;
    quint16 m_port = 0;
    // Whether init() could make the symbolic link; without it the row for the link is skipped.
    bool m_linked = false;
};

// Qt Test calls this before each test function and again before each data row, so what one test
// edits or adds in the site does not reach the next. If a check in here fails, the test function
// itself is not run.
void TestPreviewServer::init()
{
    // Half-width kana in the folder's name make the path of the whole site non-ASCII; the X's are
    // replaced to make the name unique.
    m_outside = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/ﾌﾟﾚﾋﾞｭｰ-XXXXXX"_s);
    QVERIFY(QDir(m_outside->path()).mkdir(u"site"_s));
    m_site = m_outside->filePath(u"site"_s);
    // The word "outside" is the marker that servesNothingOutsideTheFolder looks for in the
    // answers. Whatever must not be served carries it.
    TestFiles::write(m_outside->filePath(u"secret.txt"_s), "outside");
    for (const QString& page : {u"index.html"_s, u"Quiz.html"_s})
        TestFiles::write(m_site + u'/' + page, Fixtures::read(u"site/expected/"_s + page));
    TestFiles::write(m_site + u"/data.js"_s, Fixtures::read(u"data-js/one-question/data.js"_s));
    TestFiles::write(m_site + u"/ct1.gif"_s, "GIF89a\x01");
    TestFiles::write(m_site + u"/日本語.html"_s, "ja");
    QVERIFY(QDir(m_site).mkdir(u"sub"_s));
    TestFiles::write(m_site + u"/sub/page.html"_s, "sub");
    // Lies inside the site but has a hidden name, and so does the folder below. Both contents
    // carry the marker, so serving them would show in the body as well as in the status.
    TestFiles::write(m_site + u"/.data.js.Ab12Cd"_s, "outside: a save's copy");
    QVERIFY(QDir(m_site).mkdir(u".git"_s));
    TestFiles::write(m_site + u"/.git/config"_s, "outside: a repository");
    // The link lies within the site and its target outside, so a check of the path's text alone
    // would let it through.
    m_linked = SymbolicLink::make(m_outside->filePath(u"secret.txt"_s), m_site + u"/link.txt"_s);
#ifndef Q_OS_WIN
    // Elsewhere than on Windows a link can be expected to work, so failing to make one is an error
    // and not a reason to skip.
    QVERIFY(m_linked);
#endif
    m_server = std::make_unique<PreviewServer>(m_site);
    // start() gives the port that was taken, and 0 means failure. The tests use this number, so no
    // fixed port has to be free.
    m_port = m_server->start();
    QVERIFY(m_port != 0);
    QCOMPARE(m_server->address(), u"http://127.0.0.1:%1/"_s.arg(m_port));
}

void TestPreviewServer::servesFilesByteForByte_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("type");

    QTest::newRow("frameset") << QByteArray("/index.html") << u"index.html"_s << QByteArray("text/html");
    QTest::newRow("question page") << QByteArray("/Quiz.html") << u"Quiz.html"_s << QByteArray("text/html");
    QTest::newRow("data.js") << QByteArray("/data.js") << u"data.js"_s << QByteArray("text/javascript");
    QTest::newRow("timer image") << QByteArray("/ct1.gif") << u"ct1.gif"_s << QByteArray("image/gif");
    QTest::newRow("query ignored") << QByteArray("/Quiz.html?ansF=x") << u"Quiz.html"_s << QByteArray("text/html");
    // The name in percent-encoded UTF-8, three bytes to a character: %E6%97%A5 is 日.
    QTest::newRow("encoded name") << QByteArray("/%E6%97%A5%E6%9C%AC%E8%AA%9E.html") << u"日本語.html"_s
                                  << QByteArray("text/html");
    QTest::newRow("subfolder") << QByteArray("/sub/page.html") << u"sub/page.html"_s << QByteArray("text/html");
}

void TestPreviewServer::servesFilesByteForByte()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, file);
    QFETCH(QByteArray, type);
    const Response response = exchange(m_port, "GET " + path + " HTTP/1.1");
    QCOMPARE(response.status, 200);
    // The expected bytes come from the file on disk, so the row needs to give just its name.
    QFile expected(m_site + u'/' + file);
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(response.body, expected.readAll());
    // No character set: the browser finds Shift_JIS as on any plain server.
    QCOMPARE(response.headers.value("content-type"), type);
    QCOMPARE(response.headers.value("cache-control"), QByteArray("no-cache"));
    QVERIFY(!response.headers.value("etag").isEmpty());
    // The C locale gives the English day and month names that HTTP asks for, whatever the
    // machine's language, and the time has to be in UTC to be labelled GMT.
    QCOMPARE(response.headers.value("last-modified"),
             QLocale::c()
                 .toString(QFileInfo(expected).lastModified().toUTC(), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s)
                 .toLatin1());
}

// The browser keeps what it fetched and asks before each use: the same file
// is answered 304 without a body, an edited one (saved over, even within the
// same second) in full.
void TestPreviewServer::unchangedFilesAreNotSentAgain()
{
    const Response first = exchange(m_port, "GET /data.js HTTP/1.1");
    QCOMPARE(first.status, 200);
    // Kept just as received, quotes included, so that it can be put back into request headers
    // unchanged.
    const QByteArray tag = first.headers.value("etag");
    const QByteArray modified = first.headers.value("last-modified");

    struct Case
    {
        QByteArray headers;
        int status;
    };
    // A 304 is due when the tag is in the list, also behind the weak mark W/, when * stands for
    // whatever is there, or when the date is the file's own. An older date or an unreadable one
    // brings the whole file.
    const QList<Case> cases{
        {"If-None-Match: " + tag + "\r\n", 304},
        {"If-None-Match: \"other\", W/" + tag + "\r\n", 304},
        {"If-None-Match: *\r\n", 304},
        {"If-None-Match: \"other\"\r\n", 200},
        {"If-Modified-Since: " + modified + "\r\n", 304},
        {"If-Modified-Since: Thu, 01 Jan 2004 00:00:00 GMT\r\n", 200},
        {"If-Modified-Since: not a date\r\n", 200},
        // The tag decides when both are sent.
        {"If-None-Match: \"other\"\r\nIf-Modified-Since: " + modified + "\r\n", 200},
    };
    for (const Case& c : cases) {
        const Response response = exchange(m_port, "GET /data.js HTTP/1.1", false, c.headers);
        // The headers are the message on failure, as they tell which case it was.
        QVERIFY2(response.status == c.status, c.headers.constData());
        if (c.status == 304) {
            QVERIFY(response.body.isEmpty());
            QCOMPARE(response.headers.value("etag"), tag);
            QCOMPARE(response.headers.value("cache-control"), QByteArray("no-cache"));
        } else {
            QCOMPARE(response.body, first.body);
        }
    }

    // QSaveFile writes a new file and renames it over the old one at commit(), so data.js is
    // replaced rather than changed in place.
    QSaveFile edited(m_site + u"/data.js"_s);
    QVERIFY(edited.open(QIODevice::WriteOnly));
    edited.write(first.body + "// edited\r\n");
    QVERIFY(edited.commit());
    // The old tag must no longer match. The date could not show this: Last-Modified counts whole
    // seconds, and the edit may fall in the same one.
    const Response after = exchange(m_port, "GET /data.js HTTP/1.1", false, "If-None-Match: " + tag + "\r\n");
    QCOMPARE(after.status, 200);
    QCOMPARE(after.body, first.body + "// edited\r\n");
    QVERIFY(after.headers.value("etag") != tag);
}

void TestPreviewServer::answersHeadWithoutBody()
{
    const Response response = exchange(m_port, "HEAD /index.html HTTP/1.1", true);
    QCOMPARE(response.status, 200);
    // The size of the index.html fixture that init() copies; a changed fixture needs a new number
    // here.
    QCOMPARE(response.headers.value("content-length"), QByteArray("374"));
    QVERIFY(response.body.isEmpty());
}

// Ways of naming something that must not be served: climbing out with "..", absolute paths, a
// link, folders, hidden names and a missing file. Many come percent-encoded as well, since a check
// made before decoding would miss them.
void TestPreviewServer::servesNothingOutsideTheFolder_data()
{
    QTest::addColumn<QByteArray>("path");

    QTest::newRow("dot dot") << QByteArray("/../secret.txt");
    QTest::newRow("encoded dot dot") << QByteArray("/%2e%2e/secret.txt");
    QTest::newRow("upper-case encoded") << QByteArray("/%2E%2E/secret.txt");
    QTest::newRow("encoded slash") << QByteArray("/..%2fsecret.txt");
    // %5c is a backslash, which separates folders on Windows.
    QTest::newRow("encoded backslash") << QByteArray("/..%5csecret.txt");
    QTest::newRow("absolute path") << QByteArray("//etc/passwd");
    QTest::newRow("absolute path encoded") << QByteArray("/%2fetc%2fpasswd");
    QTest::newRow("absolute URL form") << QByteArray("http://127.0.0.1/../secret.txt");
    QTest::newRow("link to outside") << QByteArray("/link.txt");
    QTest::newRow("folder") << QByteArray("/sub");
    QTest::newRow("folder with slash") << QByteArray("/sub/");
    QTest::newRow("missing file") << QByteArray("/nothing.html");
    QTest::newRow("a hidden file") << QByteArray("/.data.js.Ab12Cd");
    QTest::newRow("a hidden file, encoded") << QByteArray("/%2edata.js.Ab12Cd");
    QTest::newRow("inside a hidden folder") << QByteArray("/.git/config");
    // A name handed on as a C string would end at the NUL and open index.html, although the
    // request asks for something else.
    QTest::newRow("NUL byte") << QByteArray("/index.html%00.gif");
}

void TestPreviewServer::servesNothingOutsideTheFolder()
{
    QFETCH(QByteArray, path);
    if (path == "/link.txt" && !m_linked)
        QSKIP("this system makes no symbolic links here");
    const Response response = exchange(m_port, "GET " + path + " HTTP/1.1");
    // Either refusal will do: 400 for a path turned down as such, 404 for one that leads to
    // nothing.
    QVERIFY2(response.status == 404 || response.status == 400, qPrintable(QString::number(response.status)));
    QVERIFY(!response.body.contains("outside"));
    // Entries like "root:" are what /etc/passwd holds on Unix; this catches the two rows that ask
    // for it.
    QVERIFY(!response.body.contains("root:"));
}

void TestPreviewServer::theFolderLeadsToItsStartPage()
{
    const Response response = exchange(m_port, "GET / HTTP/1.1");
    QCOMPARE(response.status, 302);
    QCOMPARE(response.headers.value("location"), QByteArray("/index.html"));
    QVERIFY(response.body.isEmpty());
}

// A browser asks for a page's script and images on the connection the page
// came on; each request there is answered, and the connection stays open.
void TestPreviewServer::keepsTheConnectionForTheNextRequest()
{
    // One socket for the three requests. Each exchangeOn() reads its answer to the end before the
    // next request goes out, so the answers cannot mix.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    QVERIFY(socket.waitForConnected(5000));
    const Response page = exchangeOn(socket, "GET /index.html HTTP/1.1");
    QCOMPARE(page.status, 200);
    // HTTP/1.1 keeps a connection unless told otherwise, so a missing header, which reads as empty
    // here, passes too.
    QVERIFY(page.headers.value("connection").toLower() != "close");
    const Response missing = exchangeOn(socket, "GET /nothing.html HTTP/1.1");
    QCOMPARE(missing.status, 404);
    // After the 404, this shows that an error does not end the connection either. The last
    // argument is needed, or the helper would wait for the body.
    const Response again = exchangeOn(socket, "HEAD /index.html HTTP/1.1", true);
    QCOMPARE(again.status, 200);
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
}

void TestPreviewServer::refusesOtherMethods()
{
    for (const QByteArray method : {"POST", "PUT", "DELETE"}) {
        const Response response = exchange(m_port, method + " /index.html HTTP/1.1");
        QCOMPARE(response.status, 405);
    }
    // The refusals must also have had no effect: DELETE was among them.
    QVERIFY(QFile::exists(m_site + u"/index.html"_s));
}

void TestPreviewServer::listensOnLoopbackOnly()
{
    int tried = 0;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        // Skips loopback, where the server does listen, and addresses other than IPv4.
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        QTcpSocket socket;
        socket.connectToHost(address, m_port);
        // A server bound to all interfaces would accept a connection on the machine's own outer
        // address; one bound to loopback leaves it without a listener.
        QVERIFY2(!socket.waitForConnected(2000), qPrintable(address.toString()));
        ++tried;
    }
    // With no address tried the loop has shown nothing, so the test is skipped and does not count
    // as passed.
    if (tried == 0)
        QSKIP("this machine has no address but loopback");
}

void TestPreviewServer::closesIdleConnections()
{
    // Idle time 1 s, request time 10 s: a close within the 5 s waited for below must come from the
    // idle limit.
    PreviewServer server(m_site, limits(1, 10));
    const quint16 port = server.start();
    QVERIFY(port != 0);
    const std::unique_ptr<QTcpSocket> connection = connectedTo(port);
    QTcpSocket& socket = *connection;
    QVERIFY(socket.state() == QAbstractSocket::ConnectedState);
    QElapsedTimer waited;
    waited.start();
    QVERIFY(closedWithin(socket, 5000));
    // It must not close at once either. Half of the 1 s leaves room, as the timer starts a little
    // after the server may have begun to count.
    QVERIFY2(waited.elapsed() >= 500, qPrintable(QString::number(waited.elapsed())));
}

void TestPreviewServer::refusesHugeHeaders()
{
    const QByteArray huge =
        "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + QByteArray(20000, 'x') + "\r\n\r\n";
    QCOMPARE(statusAfter(m_port, huge), 431);
    // 16 MB of one header line is cut off just as soon.
    const std::unique_ptr<QTcpSocket> connection = connectedTo(m_port);
    QTcpSocket& socket = *connection;
    QVERIFY(socket.state() == QAbstractSocket::ConnectedState);
    // Neither this header line nor the head is ever ended, so the server has to give up by size,
    // without seeing a complete request.
    socket.write("GET /index.html HTTP/1.1\r\nX-Big: ");
    const QByteArray block(64 * 1024, 'x');
    // 256 blocks of 64 KiB make 16 MiB; the loop stops early once the socket is seen to be closed.
    for (int i = 0; i < 256 && socket.state() == QAbstractSocket::ConnectedState; ++i) {
        socket.write(block);
        // Drives the socket without an event loop: it pushes the block out and lets a close by the
        // server be noticed.
        socket.waitForBytesWritten(100);
    }
    QVERIFY(closedWithin(socket, 5000));
    // A request of ordinary size still passes.
    QCOMPARE(exchange(m_port, "GET /index.html HTTP/1.1\r\nX-Small: " + QByteArray(4000, 'x')).status, 200);
}

void TestPreviewServer::neverReadsABody_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("status");
    // The stated length is 1 GiB, but just the head is sent. The method is turned down with 405
    // whatever its body.
    QTest::newRow("POST of a gigabyte")
        << QByteArray("POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\n") << 405;
    // A GET that is fine but for its body gets 413, whether the body is announced by length or, in
    // the next row, as chunked.
    QTest::newRow("GET with a body") << QByteArray(
                                            "GET /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\n")
                                     << 413;
    QTest::newRow("GET with a chunked body")
        << QByteArray("GET /index.html HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n") << 413;
}

// The answer comes at once, before any of the body was sent.
void TestPreviewServer::neverReadsABody()
{
    QFETCH(QByteArray, head);
    QFETCH(int, status);
    // A server that waited for the body would send nothing within the 3 s, and the status would be
    // -1.
    QCOMPARE(statusAfter(m_port, head, 3000), status);
}

// As many requests as are answered at once: one more is refused with 503
// while they last, and served once they are done.
void TestPreviewServer::capsConnectionsWithAClearRefusal()
{
    // A download that its client does not read stays being answered.
    TestFiles::write(m_site + u"/big.bin"_s, QByteArray(64 * 1024 * 1024, 'x'));
    // A limit of 1, so that a single unfinished download takes the whole capacity.
    PreviewServer server(m_site, limits(10, 10, 1));
    const quint16 port = server.start();
    QVERIFY(port != 0);
    auto stalled = connectedTo(port);
    // Qt stops reading after 1 KiB. The system's socket buffers then fill up, and the 64 MiB file
    // cannot all be sent.
    stalled->setReadBufferSize(1024);
    stalled->write("GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n");
    // The first bytes show that the download is under way; without this wait the next request
    // might be taken before it.
    QVERIFY(stalled->waitForReadyRead(5000));
    QCOMPARE(statusAfter(port, "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n"), 503);
    // Destroying the socket drops the connection and so ends the download.
    stalled.reset();
    // The server needs a moment to notice the broken download, so the request is repeated, each
    // time on a new connection, until it is served or 5 s are over.
    QTRY_COMPARE_WITH_TIMEOUT(statusAfter(port, "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n"), 200, 5000);
}

// Connections that bring no request do not keep out one that does: the
// request is answered, and the crowd is thinned, the oldest first.
void TestPreviewServer::aCrowdOfIdleConnectionsMakesRoom()
{
    // Room for 4 while 8 connections are opened. The times of 10 s are longer than each of the
    // waits below, so that room is made by the limit and not by the clock.
    PreviewServer server(m_site, limits(10, 10, 4));
    const quint16 port = server.start();
    QVERIFY(port != 0);
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 8; ++i) {
        held.push_back(connectedTo(port));
        QVERIFY(held.back()->state() == QAbstractSocket::ConnectedState);
    }
    // The ninth connection is the first to bring a request, and it must get its page although the
    // others were there before it.
    QCOMPARE(statusAfter(port, "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n"), 200);
    // The front of the list was opened first, so it is the one that has to go.
    QTRY_VERIFY_WITH_TIMEOUT(closedWithin(*held.front(), 100), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(
        std::count_if(held.begin(), held.end(),
                      [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; }) <= 4,
        5000);
}

// A slow-headers attack from 300 connections, each sending a byte now and
// then and reconnecting when cut, while a browser asks for pages: each page
// is served, and at once again when the attack ends.
void TestPreviewServer::servesABrowserThrough300SlowConnections()
{
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    // Starts connecting without waiting. The new socket object replaces the old one and has no
    // "began" property yet, so a reopened connection gets a first line of its own.
    auto open = [&](std::unique_ptr<QTcpSocket>& socket) {
        socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, m_port);
    };
    // Wine serves a socket call at a time through its server; half as
    // many slow connections there keep the test about the program.
    slow.resize(runningUnderWine() ? 150 : 300);
    for (auto& socket : slow)
        open(socket);
    QElapsedTimer attack;
    attack.start();
    int served = 0;
    int reconnects = 0;
    qint64 slowest = 0;
    // Six seconds and at least ten pages: under Wine one round of the slow
    // connections alone takes most of a second.
    while ((attack.elapsed() < 6000 || served < 10) && attack.elapsed() < 60000) {
        for (auto& socket : slow) {
            if (socket->state() == QAbstractSocket::ConnectedState) {
                // One more header line in each round, but never the blank line that would end the
                // head, so these requests stay unfinished.
                socket->write("X-a: b\r\n");
                socket->readAll();
            } else if (socket->state() == QAbstractSocket::UnconnectedState) {
                // Cut by the server, so it comes straight back. Sockets still connecting fit
                // neither branch and are left to finish.
                open(socket);
                ++reconnects;
            }
        }
        // The first line of each slow request, once its connection is up.
        for (auto& socket : slow) {
            if (socket->state() == QAbstractSocket::ConnectedState && !socket->property("began").toBool()) {
                socket->write("GET /index.html HTTP/1.1\r\nHost: x\r\n");
                // The mark lives on the socket itself and goes with it, so no separate list has to
                // be kept in step with the reconnects.
                socket->setProperty("began", true);
            }
        }
        QElapsedTimer page;
        page.start();
        // A new connection each time, as from a browser that has to get in past the crowd. The
        // waiting inside also runs the event loop on which the slow sockets depend.
        const Response response = exchange(m_port, "GET /Quiz.html HTTP/1.1");
        slowest = std::max(slowest, page.elapsed());
        QVERIFY2(
            response.status == 200,
            qPrintable(u"page %1 after %2 ms: status %3"_s.arg(served + 1).arg(page.elapsed()).arg(response.status)));
        ++served;
        QTest::qWait(300);
    }
    qInfo("%d pages served during the attack, the slowest in %lld ms; %d slow connections reopened", served, slowest,
          reconnects);
    // The loop gives up after 60 s even with fewer pages, and this check then fails.
    QVERIFY(served >= 10);
    // Destroys the slow sockets and so closes their connections together.
    slow.clear();
    // The answer has just 1 s to arrive here, where statusAfter() would otherwise wait 5 s.
    QCOMPARE(statusAfter(m_port, "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n", 1000), 200);
}

void TestPreviewServer::answersOrClosesMalformedRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("HTTP/0.9") << QByteArray("GET /index.html\r\n\r\n");
    QTest::newRow("space in the path") << QByteArray("GET /index .html HTTP/1.1\r\nHost: x\r\n\r\n");
    QTest::newRow("no version") << QByteArray("GET\r\n\r\n");
    // The length is given because the text starts with a NUL, at which a plain C string would end:
    // four bytes and two line ends make 8.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\r\n\r\n", 8);
    QTest::newRow("unknown version") << QByteArray("GET / HTTP/9.9\r\nHost: x\r\n\r\n");
    QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nHost x\r\n\r\n");
    QTest::newRow("negative length") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n");
}

void TestPreviewServer::answersOrClosesMalformedRequests()
{
    QFETCH(QByteArray, request);
    // With 1 s of idle time, a request that the server takes for unfinished is closed well within
    // the 5 s waited for below.
    PreviewServer server(m_site, limits(1, 10));
    const quint16 port = server.start();
    QVERIFY(port != 0);
    const int status = statusAfter(port, request, 5000);
    // -1 means that the server left the client hanging. 0, closed without an answer, is accepted.
    QVERIFY2(status >= 0, "neither answered nor closed");
    QVERIFY2(status != 200, "a malformed request was served");
}

void TestPreviewServer::refusesRequestsThatTrickleIn()
{
    // Idle time 3 s, request time 2 s: the lines sent below come often enough that just the
    // request's deadline can run out.
    PreviewServer server(m_site, limits(3, 2));
    const quint16 port = server.start();
    QVERIFY(port != 0);
    const std::unique_ptr<QTcpSocket> connection = connectedTo(port);
    QTcpSocket& socket = *connection;
    QVERIFY(socket.state() == QAbstractSocket::ConnectedState);
    socket.write("GET /index.html HTTP/1.1\r\nHost: x\r\n");
    // Done after the deadline of 2 s, long before twice it.
    for (int i = 0; i < 6; ++i) {
        // Six waits of 420 ms make about 2.5 s, past the deadline of 2 s, while each gap stays far
        // below the 3 s of idle time.
        QTest::qWait(420);
        socket.write("X-Slow: y\r\n");
    }
    // Ends the head properly, so the refusal is due to the time it took and not to its form.
    socket.write("\r\n");
    QByteArray data;
    QVERIFY(QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            return data.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000));
    QVERIFY2(data.startsWith("HTTP/1.1 408"), data.left(40).constData());
}

// A client that is never idle but never finishes its request is cut off.
void TestPreviewServer::cutsRequestsThatNeverEnd()
{
    // Here the idle time of 5 s is the longer one, and the request has 1 s.
    PreviewServer server(m_site, limits(5, 1));
    const quint16 port = server.start();
    QVERIFY(port != 0);
    const std::unique_ptr<QTcpSocket> connection = connectedTo(port);
    QTcpSocket& socket = *connection;
    QVERIFY(socket.state() == QAbstractSocket::ConnectedState);
    socket.write("GET /index.html HTTP/1.1\r\n");
    QElapsedTimer waited;
    waited.start();
    // A byte goes out every 100 to 200 ms, so the connection does not count as idle. The bound of
    // 8 s ends the loop if the server does not cut it.
    while (socket.state() == QAbstractSocket::ConnectedState && waited.elapsed() < 8000) {
        socket.write("X");
        socket.waitForBytesWritten(100);
        QTest::qWait(100);
    }
    // 4 s is less than the idle time, so a close by that limit would not pass.
    QVERIFY2(waited.elapsed() < 4000, qPrintable(QString::number(waited.elapsed())));
}

// With the process's descriptors used up the server waits for one to come
// free instead of trying to accept again and again.
void TestPreviewServer::doesNotSpinWithoutFileDescriptors()
{
    if (!QFile::exists(u"/proc/self/stat"_s) || QStandardPaths::findExecutable(u"prlimit"_s).isEmpty())
        QSKIP("the limit on open files is set with prlimit and the server's processor time read from /proc");
    QProcess serve;
    // prlimit sets both the soft and the hard limit to 24 and then becomes the program itself, so
    // serve.processId() is the server's own number.
    serve.start(u"prlimit"_s, {u"--nofile=24:24"_s, QStringLiteral(MONDORA_CLI), u"serve"_s, m_site});
    QVERIFY(serve.waitForStarted(5000));
    // The first line that the program prints is its address, and the port is taken from there.
    QVERIFY(QTest::qWaitFor([&] { return serve.canReadLine(); }, 10000));
    const QUrl url(QString::fromUtf8(serve.readLine().trimmed()));
    const quint16 port = quint16(url.port());
    QVERIFY2(port != 0, qPrintable(url.toString()));

    std::vector<std::unique_ptr<QTcpSocket>> held;
    // 40 connections are more than 24 descriptors can hold. Their state is not checked: the system
    // completes a connection before the server accepts it, so being connected would prove nothing.
    for (int i = 0; i < 40; ++i)
        held.push_back(connectedTo(port));
    // The processor time the server has used so far, in user and system mode together, or -1 if it
    // cannot be read.
    auto cpuTicks = [&] {
        QFile stat(u"/proc/%1/stat"_s.arg(serve.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1LL;
        // The program's name stands in brackets and may hold spaces, so fields are counted after
        // the bracket. There the state is number 0, which puts user time at 11 and system time at
        // 12.
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
        return fields.value(11).toLongLong() + fields.value(12).toLongLong();
    };
    // Lets the server take what it can and run out of descriptors before the measuring starts.
    QTest::qWait(500);
    const long long before = cpuTicks();
    QTest::qWait(2000);
    const long long spent = cpuTicks() - before;
    // /proc counts in USER_HZ, which Linux fixes at 100 for every program.
    const long long perSecond = 100;
    // A server trying again without pause would use about 200 ticks in the 2 s; fewer than 50 are
    // allowed, a quarter of one processor.
    QVERIFY2(before >= 0 && spent < perSecond / 2, qPrintable(u"%1 ticks in 2 s"_s.arg(spent)));
    // Closing the clients lets the server free its descriptors; it must then accept again by
    // itself, which the next line gives it 15 s to do.
    held.clear();
    QTRY_COMPARE_WITH_TIMEOUT(statusAfter(port, "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n"), 200, 15000);
    serve.kill();
    // Waits for the killed process to end, so that it is not still running when the QProcess is
    // destroyed.
    serve.waitForFinished();
}

QTEST_GUILESS_MAIN(TestPreviewServer)
#include "tst_PreviewServer.moc"

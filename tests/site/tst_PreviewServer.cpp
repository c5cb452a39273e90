/*
 * Runs a preview server on a folder built afresh for each test and talks to it over a plain TCP
 * socket, so that a path reaches it exactly as the test spells it. init() lays out the site, puts
 * a file beside it that must stay out of reach, and keeps the port start() returns. exchange()
 * sends one request to that port and splits the answer into status, headers and body. The tests
 * compare these with the files on disk or with the expected refusal.
 */
#include "Fixtures.h"
#include "PreviewServer.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A status of 0 means that no whole response came in time. Header names are kept in lower case, so
// look them up that way; of a repeated header the last value stays.
struct Response
{
    int status = 0;
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

// Sends one request exactly as written and reads the whole response.
Response exchange(quint16 port, const QByteArray& requestLine, bool head = false)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // qWaitFor keeps the event loop turning, which a server object living in this same thread
    // needs in order to answer.
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000))
        return {};
    socket.write(requestLine + "\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray data;
    Response response;
    // The check runs again and again until it returns true, and parses everything received so far
    // from the start each time.
    const bool complete = QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            const qsizetype end = data.indexOf("\r\n\r\n");
            if (end < 0)
                return false;
            const QList<QByteArray> lines = data.left(end).split('\n');
            // "HTTP/1.1 404 Not Found" split at spaces gives "404" at index 1; a line without a
            // second word gives 0.
            response.status = lines.first().split(' ').value(1).toInt();
            for (const QByteArray& line : lines.mid(1)) {
                // Splitting at the line feed leaves a carriage return on each line, which
                // trimmed() removes. The first colon divides, so a value may hold more of them.
                const qsizetype colon = line.indexOf(':');
                response.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
            }
            // A HEAD response states a length but sends no body, so waiting for that many bytes
            // would last until the timeout. A response without the header counts as complete once
            // its headers end.
            const qsizetype length = head ? 0 : response.headers.value("content-length").toLongLong();
            response.body = data.mid(end + 4);
            return response.body.size() >= length;
        },
        5000);
    return complete ? response : Response{};
}

} // namespace

class TestPreviewServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void servesFilesByteForByte_data();
    void servesFilesByteForByte();
    void answersHeadWithoutBody();
    void servesNothingOutsideTheFolder_data();
    void servesNothingOutsideTheFolder();
    void refusesOtherMethods();
    void listensOnLoopbackOnly();

private:
    std::unique_ptr<QTemporaryDir> m_outside;
    QString m_site;
    std::unique_ptr<PreviewServer> m_server;
    quint16 m_port = 0;
};

void TestPreviewServer::init()
{
    m_outside = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/ﾌﾟﾚﾋﾞｭｰ-XXXXXX"_s);
    QVERIFY(QDir(m_outside->path()).mkdir(u"site"_s));
    m_site = m_outside->filePath(u"site"_s);
    // The word in this file is what servesNothingOutsideTheFolder() looks for in the bodies.
    TestFiles::write(m_outside->filePath(u"secret.txt"_s), "outside");
    for (const QString& page : {u"index.html"_s, u"Quiz.html"_s})
        TestFiles::write(m_site + u'/' + page, Fixtures::read(u"site/expected/"_s + page));
    TestFiles::write(m_site + u"/data.js"_s, Fixtures::read(u"data-js/one-question/data.js"_s));
    TestFiles::write(m_site + u"/ct1.gif"_s, "GIF89a\x01");
    TestFiles::write(m_site + u"/日本語.html"_s, "ja");
    QVERIFY(QDir(m_site).mkdir(u"sub"_s));
    TestFiles::write(m_site + u"/sub/page.html"_s, "sub");
    // The link's own path lies inside the site, so a comparison of names alone would let it
    // through.
    QVERIFY(QFile::link(m_outside->filePath(u"secret.txt"_s), m_site + u"/link.txt"_s));
    m_server = std::make_unique<PreviewServer>(m_site);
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
    // The escapes are the UTF-8 bytes of the name: E6 97 A5 is 日, E6 9C AC is 本 and E8 AA 9E is 語.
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
    QFile expected(m_site + u'/' + file);
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(response.body, expected.readAll());
    // No character set: the browser finds Shift_JIS as on any plain server.
    QCOMPARE(response.headers.value("content-type"), type);
    QCOMPARE(response.headers.value("cache-control"), QByteArray("no-store"));
}

void TestPreviewServer::answersHeadWithoutBody()
{
    const Response response = exchange(m_port, "HEAD /index.html HTTP/1.1", true);
    QCOMPARE(response.status, 200);
    // HEAD must give the length a GET would give. The number is tied to the fixture index.html
    // that init() copies and changes with it.
    QCOMPARE(response.headers.value("content-length"), QByteArray("374"));
    QVERIFY(response.body.isEmpty());
}

void TestPreviewServer::servesNothingOutsideTheFolder_data()
{
    QTest::addColumn<QByteArray>("path");

    QTest::newRow("dot dot") << QByteArray("/../secret.txt");
    QTest::newRow("encoded dot dot") << QByteArray("/%2e%2e/secret.txt");
    QTest::newRow("upper-case encoded") << QByteArray("/%2E%2E/secret.txt");
    // Before decoding, this is a single path segment; it climbs out of the folder only once %2f
    // has become a slash.
    QTest::newRow("encoded slash") << QByteArray("/..%2fsecret.txt");
    QTest::newRow("encoded backslash") << QByteArray("/..%5csecret.txt");
    QTest::newRow("absolute path") << QByteArray("//etc/passwd");
    QTest::newRow("absolute path encoded") << QByteArray("/%2fetc%2fpasswd");
    QTest::newRow("absolute URL form") << QByteArray("http://127.0.0.1/../secret.txt");
    QTest::newRow("link to outside") << QByteArray("/link.txt");
    QTest::newRow("folder") << QByteArray("/sub");
    QTest::newRow("folder with slash") << QByteArray("/sub/");
    // index.html exists, yet the bare root is expected to be refused and not led to it.
    QTest::newRow("root listing") << QByteArray("/");
    QTest::newRow("missing file") << QByteArray("/nothing.html");
    // Code that ends a string at the zero byte would open index.html although the name ends in
    // .gif.
    QTest::newRow("NUL byte") << QByteArray("/index.html%00.gif");
}

void TestPreviewServer::servesNothingOutsideTheFolder()
{
    QFETCH(QByteArray, path);
    const Response response = exchange(m_port, "GET " + path + " HTTP/1.1");
    // Either refusal will do, but a timeout, with its status of 0, fails here.
    QVERIFY2(response.status == 404 || response.status == 400, qPrintable(QString::number(response.status)));
    QVERIFY(!response.body.contains("outside"));
    QVERIFY(!response.body.contains("root:"));
}

void TestPreviewServer::refusesOtherMethods()
{
    for (const QByteArray method : {"POST", "PUT", "DELETE"}) {
        const Response response = exchange(m_port, method + " /index.html HTTP/1.1");
        QCOMPARE(response.status, 405);
    }
    // A DELETE that was answered with 405 but carried out all the same would show here.
    QVERIFY(QFile::exists(m_site + u"/index.html"_s));
}

void TestPreviewServer::listensOnLoopbackOnly()
{
    int tried = 0;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        QTcpSocket socket;
        socket.connectToHost(address, m_port);
        // The system itself completes a connection to a listening port, so this blocking wait
        // would notice an open one even while no events run.
        QVERIFY2(!socket.waitForConnected(2000), qPrintable(address.toString()));
        ++tried;
    }
    // With no other address tried nothing has been shown, so the test is skipped and does not
    // pass.
    if (tried == 0)
        QSKIP("this machine has no address but loopback");
}

QTEST_GUILESS_MAIN(TestPreviewServer)
#include "tst_PreviewServer.moc"

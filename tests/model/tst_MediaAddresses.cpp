/*
 * Checks how media addresses are taken out of a question's HTML and what each one points to.
 * HtmlAddresses gives them in two ways: in() returns the decoded addresses in the order of the
 * text, and found() returns where each is written, so that it can be replaced in place.
 * MediaAddress then sorts an address into a file of the quiz's own, one that is not carried along,
 * or one that leads outside the folder. Each test method runs over a table of short samples.
 */
#include "HtmlAddresses.h"
#include "MediaAddress.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The files a question's HTML shows or links to, found as a browser finds
// them, and what each address names.
class TestMediaAddresses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsTheAddressesATextRefersTo_data();
    void findsTheAddressesATextRefersTo();
    void knowsWhereEachAddressIsWritten_data();
    void knowsWhereEachAddressIsWritten();
    void readsEachAddressAsABrowserDoes_data();
    void readsEachAddressAsABrowserDoes();
};

void TestMediaAddresses::findsTheAddressesATextRefersTo_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("addresses");

    // clang-format off
    QTest::newRow("plain text")           << u"1+1は?"_s << QStringList{};
    // A less-than sign followed by a space opens no tag, so the text after it is still read as
    // text and the b tag as a tag.
    QTest::newRow("a less-than sign")     << u"a < b で <b>太字</b>"_s << QStringList{};
    QTest::newRow("IMG SRC in capitals")  << u"<IMG SRC=\"images/q1.png\">"_s << QStringList{u"images/q1.png"_s};
    QTest::newRow("single quotes")        << u"<img alt='地図' src='map.gif'>"_s << QStringList{u"map.gif"_s};
    // Without quotes the value ends at the first space, so width=100 is not part of it.
    QTest::newRow("no quotes")            << u"<img src=q.png width=100>"_s << QStringList{u"q.png"_s};
    QTest::newRow("spaces around =")      << u"<img src = \"q.png\" >"_s << QStringList{u"q.png"_s};
    QTest::newRow("self-closing")         << u"<img src=\"q.png\"/>"_s << QStringList{u"q.png"_s};
    // Entities are decoded in the result: &amp; becomes & and &#x2E; becomes a full stop, which
    // gives a&b.png.
    QTest::newRow("entities")             << u"<img src=\"a&amp;b&#x2E;png\">"_s << QStringList{u"a&b.png"_s};
    // A > within quotes does not close the tag; if it did, the src after it would be lost.
    QTest::newRow("a > inside quotes")    << u"<img alt=\"1 > 0\" src=\"q.png\">"_s << QStringList{u"q.png"_s};
    QTest::newRow("attribute alone")      << u"<audio controls src=\"se.mp3\">"_s << QStringList{u"se.mp3"_s};
    // One video can name several files: its poster, its source and its track each count, in the
    // order written.
    QTest::newRow("sources of a video")   << u"<video poster=\"p.jpg\"><source src=\"v.mp4\"><track src=\"ja.vtt\"></video>"_s
                                          << QStringList{u"p.jpg"_s, u"v.mp4"_s, u"ja.vtt"_s};
    QTest::newRow("a link")               << u"<a href=\"資料.pdf\">資料</a>"_s << QStringList{u"資料.pdf"_s};
    // The url() form is found with quotes or without and in capitals, and more than once in the
    // same style.
    QTest::newRow("a style's url()")      << u"<div style=\"background: url('bg.png') no-repeat; list-style: URL(dot.gif)\">"_s
                                          << QStringList{u"bg.png"_s, u"dot.gif"_s};
    // The element decides whether src counts: script and iframe have one too, but give no address
    // here.
    QTest::newRow("src of another element") << u"<script src=\"x.js\"></script><iframe src=\"y.html\">"_s << QStringList{};
    QTest::newRow("inside a comment")     << u"<!-- <img src=\"old.png\"> --><img src=\"new.png\">"_s << QStringList{u"new.png"_s};
    // What a script holds is text to the browser and not markup, so the img in its string is not a
    // tag.
    QTest::newRow("inside a script")      << u"<script>document.write('<img src=\"s.png\">')</script>"_s << QStringList{};
    QTest::newRow("an end tag")           << u"</img src=\"x.png\">"_s << QStringList{};
    QTest::newRow("several")              << u"<img src=\"a.png\"><br><IMG src=b.png>"_s << QStringList{u"a.png"_s, u"b.png"_s};
    // The missing quote and bracket do not lose the address; it runs to the end of the text.
    QTest::newRow("a tag never closed")   << u"<img src=\"q.png"_s << QStringList{u"q.png"_s};
    // clang-format on
}

void TestMediaAddresses::findsTheAddressesATextRefersTo()
{
    QFETCH(QString, html);
    QFETCH(QStringList, addresses);
    QCOMPARE(HtmlAddresses::in(html), addresses);
}

void TestMediaAddresses::knowsWhereEachAddressIsWritten_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("written");

    // clang-format off
    QTest::newRow("quoted")           << u"<IMG SRC=\"q.png\">"_s << QStringList{u"q.png"_s};
    // The spaces inside the quotes lie outside the span, so a replacement leaves them standing.
    QTest::newRow("spaces inside")    << u"<img src=' q.png '>"_s << QStringList{u"q.png"_s};
    QTest::newRow("unquoted")         << u"<img src=q.png>"_s << QStringList{u"q.png"_s};
    // The span covers the text as written, eleven characters with the entity, while the decoded
    // address a&b.pdf has only seven.
    QTest::newRow("an entity")        << u"<a href=\"a&amp;b.pdf\">"_s << QStringList{u"a&amp;b.pdf"_s};
    QTest::newRow("in a style")       << u"<p style=\"background:url( 'bg.png' )\"><img src=x.gif>"_s
                                      << QStringList{u"bg.png"_s, u"x.gif"_s};
    // clang-format on
}

// What the one-file quiz replaces with the file's own data.
void TestMediaAddresses::knowsWhereEachAddressIsWritten()
{
    QFETCH(QString, html);
    QFETCH(QStringList, written);
    QStringList spans;
    // Start and length must count in the original html. Offsets into a decoded text would slip
    // after the first entity and cut the wrong piece.
    for (const HtmlAddresses::Found& found : HtmlAddresses::found(html))
        spans << html.mid(found.start, found.length);
    QCOMPARE(spans, written);
}

void TestMediaAddresses::readsEachAddressAsABrowserDoes_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");

    // Only an own file has a path, given relative and in plain form; the rows of the other two
    // kinds expect an empty one.
    const int own = int(MediaAddress::Kind::OwnFile);
    const int notCarried = int(MediaAddress::Kind::NotCarried);
    const int outside = int(MediaAddress::Kind::Outside);
    // clang-format off
    QTest::newRow("plain")             << u"images/q1.png"_s << own << u"images/q1.png"_s;
    QTest::newRow("./")                << u"./images/q1.png"_s << own << u"images/q1.png"_s;
    QTest::newRow("Japanese name")     << u"画像/地図 1.png"_s << own << u"画像/地図 1.png"_s;
    // The percent codes are UTF-8 bytes: E7 94 BB is 画, and %20 is the space in the file's name.
    QTest::newRow("percent-encoded")   << u"%E7%94%BB%E5%83%8F/%E5%9C%B0%E5%9B%B3%201.png"_s << own << u"画像/地図 1.png"_s;
    QTest::newRow("a space around")    << u" q.png "_s << own << u"q.png"_s;
    // The query and the fragment are not part of the file's name and are cut off.
    QTest::newRow("query and fragment") << u"q.png?v=2#top"_s << own << u"q.png"_s;
    QTest::newRow("backslashes")       << u"images\\q1.png"_s << own << u"images/q1.png"_s;
    // The .. only takes back the step into images, so the address never leaves the folder and is
    // shortened to q.png.
    QTest::newRow(".. that stays inside") << u"images/../q.png"_s << own << u"q.png"_s;
    QTest::newRow("https:")            << u"https://example.com/q.png"_s << notCarried << QString();
    QTest::newRow("data:")             << u"data:image/png;base64,iVBORw0KGgo="_s << notCarried << QString();
    QTest::newRow("absolute path")     << u"/images/q.png"_s << notCarried << QString();
    QTest::newRow("a drive")           << u"C:\\画像\\q.png"_s << notCarried << QString();
    QTest::newRow("a fragment alone")  << u"#answer"_s << notCarried << QString();
    QTest::newRow("nothing")           << u""_s << notCarried << QString();
    QTest::newRow(".. outside")        << u"../q.png"_s << outside << QString();
    // The %2e codes must be decoded before the steps are counted: one step into images, one back,
    // and one more that leaves the folder.
    QTest::newRow(".. encoded")        << u"images/%2e%2e/%2e%2e/q.png"_s << outside << QString();
    // clang-format on
}

void TestMediaAddresses::readsEachAddressAsABrowserDoes()
{
    QFETCH(QString, written);
    QFETCH(int, kind);
    QFETCH(QString, path);
    const MediaAddress address = MediaAddress::of(written);
    QCOMPARE(int(address.kind()), kind);
    QCOMPARE(address.path(), path);
}

QTEST_GUILESS_MAIN(TestMediaAddresses)
#include "tst_MediaAddresses.moc"

/*
 * Checks XmlPartScanner by reading the same XML with it and with QXmlStreamReader and comparing
 * the results. Both go through one template, trace, which turns tokens into lines of text, so that
 * two readings compare as string lists. The scanner gets its bytes through TrickleDevice in steps
 * of several sizes, while Qt's reader is handed the whole document. The _data functions fill
 * tables of documents with the outcome each must have, and their namesakes run once for each row.
 * The refusal of a DTD and the lookup of attributes by name are tested without a trace.
 */
#include "XmlPartScanner.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives its bytes a few at a time, so that every token is cut somewhere.
class TrickleDevice : public QIODevice
{
public:
    // Unbuffered hands each read on to readData, with no buffer of QIODevice's own between the
    // scanner and the short pieces.
    TrickleDevice(QByteArray bytes, int step) : m_bytes(std::move(bytes)), m_step(step) { open(ReadOnly | Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // With step 3, seven bytes come as 3, 3 and 1; after that n is 0, which stands for the end
        // of the data.
        const qint64 n = std::min<qint64>({maxSize, m_step, m_bytes.size() - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_step;
    qint64 m_at = 0;
};

// Elements with their attributes, and texts (adjacent ones joined), as
// lines; "error" ends a document that is not well formed.
template <typename Reader, typename Attributes>
QStringList trace(Reader& xml, const std::function<QStringList(const Attributes&)>& attributesOf)
{
    QStringList lines;
    QString text;
    // Text is held back until a tag or the end of the input, and no line is written for an empty
    // one.
    auto flush = [&] {
        if (!text.isEmpty())
            lines << u"T:"_s + text;
        text.clear();
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            flush();
            // The element goes by its local name and the attributes by their qualified names: <x:b
            // r:id="rId1"/> gives "S:b r:id=rId1". Without attributes the line still ends in the
            // space.
            lines << u"S:"_s + xml.name().toString() + u' ' + attributesOf(xml.attributes()).join(u' ');
            break;
        case QXmlStreamReader::EndElement:
            flush();
            lines << u"E:"_s + xml.name().toString();
            break;
        case QXmlStreamReader::Characters:
            // A reader may hand over one text in several pieces, depending on where its input was
            // cut. Joining them here keeps the lines the same for every step size.
            text += xml.text();
            break;
        // Comments and instructions do not flush, so the texts on both sides of one become a
        // single line.
        default:
            break;
        }
    }
    // A stretch such as "abc" has no tag after its text, so its line is written here.
    flush();
    // The error goes last, after any text read before it; the tests look for it at the end of the
    // list.
    if (xml.hasError())
        lines << u"error"_s;
    return lines;
}

QStringList ours(const QByteArray& document, int step, XmlPartScanner::Start start = XmlPartScanner::Start::Part,
                 bool* endedWhereItBegan = nullptr)
{
    TrickleDevice device(document, step);
    XmlPartScanner xml(device, start);
    // Declared after xml, the guard runs before xml is destroyed and after trace has read
    // everything, so the flag tells how the finished reading ended.
    const auto done = qScopeGuard([&] {
        if (endedWhereItBegan)
            *endedWhereItBegan = xml.endedWhereItBegan();
    });
    return trace<XmlPartScanner, XmlPartScanner::Attributes>(xml, [](const XmlPartScanner::Attributes& a) {
        QStringList list;
        for (qsizetype i = 0; i < a.size(); ++i) {
            // QXmlStreamReader reports namespace declarations apart from the attributes, so they
            // are dropped here to make the two lists comparable.
            if (!a.qualifiedName(i).startsWith(u"xmlns"))
                list << a.qualifiedName(i).toString() + u'=' + a.value(i).toString();
        }
        return list;
    });
}

QStringList qts(const QByteArray& document)
{
    QXmlStreamReader xml(document);
    return trace<QXmlStreamReader, QXmlStreamAttributes>(xml, [](const QXmlStreamAttributes& a) {
        QStringList list;
        for (const QXmlStreamAttribute& attribute : a)
            list << attribute.qualifiedName().toString() + u'=' + attribute.value().toString();
        return list;
    });
}

} // namespace

// The scanner reads what Qt's own XML reader reads, and refuses what it
// refuses, however the bytes come.
class TestXmlPartScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAsQtReads_data();
    void readsAsQtReads();
    void readsAStretchAsInsideAnElement_data();
    void readsAStretchAsInsideAnElement();
    void refusesADtd();
    void givesAttributesByName();
};

void TestXmlPartScanner::readsAsQtReads_data()
{
    QTest::addColumn<QByteArray>("document");
    // What both readers must say of the document: readsAsQtReads holds Qt's own reading against
    // this flag too.
    QTest::addColumn<bool>("wellFormed");
    // clang-format off
    QTest::newRow("sheet") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>問題</t></is></c><c r=\"B1\" s=\"1\"><v>3.5</v></c></row>"
        "</sheetData></worksheet>") << true;
    QTest::newRow("prefixes") << QByteArray("<x:a xmlns:x=\"u\" xmlns:r=\"v\"><x:b r:id=\"rId1\"/></x:a>") << true;
    // References are resolved once: &amp;amp; is read as the five characters &amp; and not as a
    // lone ampersand.
    QTest::newRow("entities") << QByteArray("<a v=\"&lt;&amp;&quot;&apos;&gt;\">&#21839;&#x984C;&lt;b&gt;&amp;amp;</a>") << true;
    // The same character twice, by reference and as four UTF-8 bytes. It takes two QChars, and
    // small steps cut between its bytes.
    QTest::newRow("beyond the plane") << QByteArray("<a>&#x1F600;\xF0\x9F\x98\x80</a>") << true;
    // In text, \r\n and a lone \r are both read as \n; in an attribute value, line ends and tabs
    // become spaces.
    QTest::newRow("line ends") << QByteArray("<a v=\"1\r\n2\t3\n4\r5\">x\r\ny\rz\n</a>") << true;
    // Characters given by reference are exempt from that: the \r stays a \r.
    QTest::newRow("line end by reference") << QByteArray("<a v=\"&#13;&#10;\">&#13;</a>") << true;
    // Markup and references are plain text inside the section, and "]] >" does not close it. The
    // tail joins the same text line.
    QTest::newRow("CDATA") << QByteArray("<a><![CDATA[&amp; <b> ]] >\r\n]]>tail</a>") << true;
    QTest::newRow("comments and instructions") << QByteArray("<!-- x --><a><!-- <b> --><?pi x?>t</a><!-- y -->\n") << true;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF<a>t</a>") << true;
    QTest::newRow("quote marks inside") << QByteArray("<a v='say \"hi\" >' w=\"it's\"/>") << true;
    QTest::newRow("spaces in tags") << QByteArray("<a  v = \"1\"\n w='2' ></a >") << true;
    QTest::newRow("empty elements") << QByteArray("<a><b/><c></c><d /></a>") << true;
    QTest::newRow("long text") << "<a>" + QByteArray(200000, 'x') + "</a>" << true;
    // 12354 is U+3042, a five-digit reference; the four-digit and six-digit ones break the run,
    // and 65533 is the last value below the forbidden U+FFFE.
    QTest::newRow("runs of five-digit references")
        << QByteArray("<a v=\"&#12354;&#12356;\">&#12354;&#12356;&#12358;x&#12354;&#1234;&#123456;&#65533;</a>")
        << true;
    QTest::newRow("a run of references to the text's end") << QByteArray("<a>&#12354;&#12356;</a>") << true;
    // 65536 is U+10000: still five digits, but already two QChars.
    QTest::newRow("five digits beyond the plane in a run") << QByteArray("<a>&#12354;&#65536;&#12354;</a>") << true;
    QTest::newRow("five digits for a surrogate in a run") << QByteArray("<a>&#12354;&#55296;</a>") << false;
    QTest::newRow("five digits for U+FFFE in a run") << QByteArray("<a>&#12354;&#65534;</a>") << false;
    QTest::newRow("a letter among five digits") << QByteArray("<a>&#12354;&#1235a;</a>") << false;
    // The colon follows 9 in ASCII. Taken as a digit worth 10, "1235:" would come to 12360, a
    // valid character, so the range of each digit has to be checked.
    QTest::newRow("a colon for a digit") << QByteArray("<a>&#12354;&#1235:;</a>") << false;
    QTest::newRow("five digits for a control character") << QByteArray("<a>&#00001;&#12354;</a>") << false;
    QTest::newRow("five digits for a tab in a run") << QByteArray("<a>&#12354;&#00009;&#00013;&#00065;</a>") << true;
    // clang-format on
    // A part of more names than are kept: each name and its end tag still
    // read as written, those kept, those not, and names not in ASCII among them.
    QByteArray manyNames;
    // Opens 120 elements, each inside the one before, with names that differ: e0 has a0 and b119,
    // e1 has a1 and b118. The elements e0, e40 and e80 also get a child with a name and an
    // attribute not in ASCII.
    for (int k = 0; k < 120; ++k)
        manyNames += "<e" + QByteArray::number(k) + " a" + QByteArray::number(k) + "=\"1\" b" +
                     QByteArray::number(119 - k) + "=\"2\">" +
                     (k % 40 == 0 ? "<\xE5\x90\x8D \xE5\xB1\x9E=\"3\"/>" : "");
    // Closes them from the inside out. Each end tag comes after an empty element named from the
    // other end of the count, so e0 is met again just before </e119>.
    for (int k = 119; k >= 0; --k)
        manyNames += "<e" + QByteArray::number(119 - k) + " b0=\"x\"/></e" + QByteArray::number(k) + ">";
    QTest::newRow("more names than are kept") << manyNames << true;
    // Runs of references are read two at a time: a reference of each
    // other kind at every place of runs of either parity.
    const QList<std::pair<const char*, bool>> others{{"&#55296;", false}, {"&#65534;", false}, {"&#1235:;", false},
                                                     {"&#1235/;", false}, {"&#00031;", false}, {"&#12354x", false},
                                                     {"&#65536;", true},  {"&#123456;", true}, {"&#00010;", true},
                                                     {"&#x3042;", true},  {"&amp;", true},     {"\xE3\x81\x82", true}};
    for (const int length : {2, 3, 4, 5, 8, 9}) {
        for (qsizetype k = 0; k < others.size(); ++k) {
            for (int place = 0; place < length; ++place) {
                QByteArray text;
                // The other references run from 12345 up to 46913 at i = 8: all five digits and
                // all below the surrogates at 55296. So the one at place alone decides whether the
                // document is well formed. For length 3 and place 1 the first of others gives
                // &#12345;&#55296;&#20987;.
                for (int i = 0; i < length; ++i)
                    text +=
                        i == place ? QByteArray(others.at(k).first) : "&#" + QByteArray::number(12345 + 4321 * i) + ';';
                QTest::addRow("run of %d, other %lld at %d", length, qlonglong(k), place)
                    << "<a>" + text + "</a>" << others.at(k).second;
            }
        }
    }
    // clang-format off
    QTest::newRow("mismatched end") << QByteArray("<a><b></a></b>") << false;
    QTest::newRow("cut short") << QByteArray("<a><b>text") << false;
    QTest::newRow("cut in a tag") << QByteArray("<a><b v=\"1") << false;
    // A document needs a root element, so no bytes at all is an error here, though not for a
    // stretch inside an element.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("two roots") << QByteArray("<a/><b/>") << false;
    QTest::newRow("text after the root") << QByteArray("<a/>x") << false;
    QTest::newRow("unknown entity") << QByteArray("<a>&nbsp;</a>") << false;
    QTest::newRow("bare ampersand") << QByteArray("<a>a & b</a>") << false;
    QTest::newRow("reference to nothing") << QByteArray("<a>&#0;</a>") << false;
    QTest::newRow("reference to a surrogate") << QByteArray("<a>&#xD800;</a>") << false;
    QTest::newRow("control character") << QByteArray("<a>\x01</a>") << false;
    QTest::newRow("U+FFFF as it stands") << QByteArray("<a>\xEF\xBF\xBF</a>") << false;
    // Nine kana stand before the forbidden character, so looking at the first eight characters of
    // a text is not enough to find it.
    QTest::newRow("U+FFFE past eight kana") << QByteArray("<a>あいうえおかきくけ\xEF\xBF\xBE</a>") << false;
    QTest::newRow("U+FFFE in a value") << QByteArray("<a v=\"\xEF\xBF\xBE\"/>") << false;
    // The neighbour just below U+FFFE is allowed, which pins the limit from the other side.
    QTest::newRow("U+FFFD as it stands") << QByteArray("<a>\xEF\xBF\xBD</a>") << true;
    // 0x96 can only continue a UTF-8 sequence, not begin one.
    QTest::newRow("not UTF-8") << QByteArray("<a>\x96\xE2</a>") << false;
    QTest::newRow("unquoted attribute") << QByteArray("<a v=1/>") << false;
    QTest::newRow("attribute twice") << QByteArray("<a v=\"1\" v=\"2\"/>") << false;
    QTest::newRow("attributes not parted") << QByteArray("<a v=\"1\"w=\"2\"/>") << false;
    QTest::newRow("< in a value") << QByteArray("<a v=\"<\"/>") << false;
    QTest::newRow("name from a digit") << QByteArray("<1a/>") << false;
    // clang-format on
}

void TestXmlPartScanner::readsAsQtReads()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, wellFormed);
    const QStringList expected = qts(document);
    // Holds the table against Qt first, so a wrong flag shows up as such and not as a failure of
    // the scanner.
    QCOMPARE(!expected.endsWith(u"error"_s), wellFormed);
    // Step 1 cuts between all bytes, the small steps move the cuts about, and 1 << 20 is more than
    // the longest document here, about 200,000 bytes.
    for (const int step : {1, 2, 3, 7, 4096, 1 << 20}) {
        const QStringList read = ours(document, step);
        if (wellFormed)
            QCOMPARE(read, expected);
        else
            QCOMPARE(read.value(read.size() - 1), u"error"_s);
    }
}

void TestXmlPartScanner::readsAStretchAsInsideAnElement_data()
{
    QTest::addColumn<QByteArray>("stretch");
    // True if the stretch is free of errors and closes each element it opens, and no other.
    QTest::addColumn<bool>("whole");
    // clang-format off
    QTest::newRow("items, spaces after")     << QByteArray("<si><t>a</t></si><si/>\r\n  ") << true;
    QTest::newRow("a text alone")            << QByteArray("abc&#12354;") << true;
    // Unlike an empty document, an empty stretch is whole: it began and ended in the same place.
    QTest::newRow("nothing")                 << QByteArray() << true;
    QTest::newRow("comments and instructions") << QByteArray("<!-- <si> --><si><?pi x?></si>") << true;
    QTest::newRow("an element left open")    << QByteArray("<si><t>a</t>") << false;
    // The stretch did not open sst, so it must not close it.
    QTest::newRow("the end of the element it lies in") << QByteArray("<si/></sst>") << false;
    QTest::newRow("an end tag of no name")   << QByteArray("<si/></>") << false;
    QTest::newRow("cut in a tag")            << QByteArray("<si><t") << false;
    QTest::newRow("cut in a comment")        << QByteArray("<!-- <si>") << false;
    QTest::newRow("cut in a CDATA section")  << QByteArray("<t><![CDATA[<si>") << false;
    QTest::newRow("not well formed")         << QByteArray("<si><t></si></t>") << false;
    // clang-format on
}

// A stretch of a part reads as it would inside the element it lies in, and
// tells whether it ended between two tokens with its own elements closed.
void TestXmlPartScanner::readsAStretchAsInsideAnElement()
{
    QFETCH(QByteArray, stretch);
    QFETCH(bool, whole);
    // Qt's reader needs a root, so the stretch is wrapped in one and the lines "S:x " and "E:x"
    // are taken off again. For "abc&#12354;" that leaves the text line alone.
    QStringList inside = qts("<x>" + stretch + "</x>");
    inside.removeFirst();
    inside.removeLast();
    for (const int step : {1, 3, 4096}) {
        bool ended = false;
        const QStringList read = ours(stretch, step, XmlPartScanner::Start::InsideElement, &ended);
        // Both conditions count: no error reported, and the end reached at the depth where the
        // reading began.
        QCOMPARE(ended && !read.endsWith(u"error"_s), whole);
        if (whole)
            QCOMPARE(read, inside);
    }
}

// Qt's reader accepts a DTD and expands its entities, so this case does not fit the shared table:
// here the scanner has to part from it.
void TestXmlPartScanner::refusesADtd()
{
    QBuffer device;
    // The data is set before the buffer is opened, since QBuffer ignores setData while open.
    device.setData("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"xxxxxxxx\">]><a>&e;&e;</a>");
    device.open(QIODevice::ReadOnly);
    XmlPartScanner xml(device);
    // An error also ends the document, so the loop stops at the refusal.
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY(xml.hasError());
    QCOMPARE(xml.errorString(), u"DTD は使えません"_s);
}

void TestXmlPartScanner::givesAttributesByName()
{
    QBuffer device;
    device.setData("<sheet xmlns:r=\"urn:r\" name=\"問題\" r:id=\"rId7\" sheetId=\"1\"/>");
    device.open(QIODevice::ReadOnly);
    XmlPartScanner xml(device);
    QCOMPARE(xml.readNext(), QXmlStreamReader::StartElement);
    // value finds names without a prefix, and prefixedValue finds the local part of names with
    // one.
    QCOMPARE(xml.attributes().value(QLatin1StringView("name")), u"問題");
    QCOMPARE(xml.attributes().prefixedValue(QLatin1StringView("id")), u"rId7");
    // Each lookup has to miss what belongs to the other: id exists only as r:id, and r only in the
    // declaration xmlns:r, which does not count as a prefixed attribute.
    QVERIFY(xml.attributes().value(QLatin1StringView("id")).isNull());
    QVERIFY(xml.attributes().prefixedValue(QLatin1StringView("r")).isNull());
}

QTEST_GUILESS_MAIN(TestXmlPartScanner)
#include "tst_XmlPartScanner.moc"

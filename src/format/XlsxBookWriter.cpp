#include "XlsxBookWriter.h"

#include "ControlCharacters.h"
#include "UnitSearch.h"
#include "Utf8Encoder.h"
#include "ZipStream.h"
#include "ZipWriter.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
const QByteArray mainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray packageRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";

QByteArray contentTypes()
{
    const QByteArray office = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    return declaration +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
           "relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" +
           office + "sheet.main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + office +
           "worksheet+xml\"/><Override PartName=\"/xl/styles.xml\" ContentType=\"" + office +
           "styles+xml\"/><Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + office +
           "sharedStrings+xml\"/></Types>";
}

QByteArray relationship(const char* id, const char* type, const char* target)
{
    return QByteArray("<Relationship Id=\"") + id + "\" Type=\"" + relationships + '/' + type + "\" Target=\"" +
           target + "\"/>";
}

QByteArray packageLinks()
{
    return declaration + "<Relationships xmlns=\"" + packageRelationships + "\">" +
           relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>";
}

QByteArray workbookLinks()
{
    return declaration + "<Relationships xmlns=\"" + packageRelationships + "\">" +
           relationship("rId1", "worksheet", "worksheets/sheet1.xml") + relationship("rId2", "styles", "styles.xml") +
           relationship("rId3", "sharedStrings", "sharedStrings.xml") + "</Relationships>";
}

// A part's bytes, each piece copied once into room made for what is
// expected and doubled when that falls short; room never used is never
// touched. A long part is handed on to the archive as it is made, a chunk
// at a time, to be deflated while the rest is made.
class PartBytes
{
public:
    explicit PartBytes(qsizetype expected) : m_bytes(std::max<qsizetype>(expected, 64), Qt::Uninitialized) {}
    PartBytes(qsizetype expected, ZipStream& zip, qsizetype entry)
        : m_bytes(std::clamp<qsizetype>(expected, 64, chunk + chunk / 4), Qt::Uninitialized), m_zip(&zip),
          m_entry(entry)
    {}

    // Hands what was made on once it fills a chunk.
    void handOnWhenFull()
    {
        if (m_used >= chunk) {
            m_zip->add(m_entry, take());
            m_bytes = QByteArray(chunk + chunk / 4, Qt::Uninitialized);
            m_used = 0;
        }
    }
    // Hands the rest on.
    void handOnAll() { m_zip->add(m_entry, take()); }

    PartBytes& operator<<(QByteArrayView bytes)
    {
        std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
        m_used += bytes.size();
        return *this;
    }
    PartBytes& operator<<(qsizetype number)
    {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, number);
        return *this << QByteArrayView(digits, written.ptr - digits);
    }
    // Room for n bytes at the end; commit says how many were written.
    char* room(qsizetype n)
    {
        if (m_bytes.size() - m_used < n)
            m_bytes.resize(std::max(m_bytes.size() * 2, m_used + n));
        return m_bytes.data() + m_used;
    }
    void commit(const char* end) { m_used = end - m_bytes.constData(); }
    QByteArray take()
    {
        m_bytes.truncate(m_used);
        return std::move(m_bytes);
    }

private:
    // A piece of deflate's, so each chunk is deflated on its own helper.
    static constexpr qsizetype chunk = 128 * 1024;

    QByteArray m_bytes;
    qsizetype m_used = 0;
    ZipStream* m_zip = nullptr;
    qsizetype m_entry = -1;
};

// XML's five are escaped in texts and in attribute values alike; a text
// without any, nearly every one, is written straight into the part.
void appendEscaped(PartBytes& out, const QString& text)
{
    if (UnitSearch::findAny<4>(text, 0, {u'&', u'<', u'>', u'"'}) < 0) {
        out.commit(Utf8Encoder::write(text, out.room(Utf8Encoder::roomFor(text.size()))));
        return;
    }
    const QByteArray utf8 = Utf8Encoder::encode(text);
    const char* p = utf8.constData();
    const char* const end = p + utf8.size();
    while (p < end) {
        // The ordinary bytes up to the next one to escape, at once.
        const char* run = p;
        while (p < end && *p != '&' && *p != '<' && *p != '>' && *p != '"')
            ++p;
        out << QByteArrayView(run, p - run);
        if (p == end)
            break;
        switch (*p++) {
        case '&':
            out << "&amp;";
            break;
        case '<':
            out << "&lt;";
            break;
        case '>':
            out << "&gt;";
            break;
        default:
            out << "&quot;";
        }
    }
}

QByteArray workbook(const QString& sheetName)
{
    PartBytes out(1024);
    out << declaration << "<workbook xmlns=\"" << mainNamespace << "\" xmlns:r=\"" << relationships
        << "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"";
    appendEscaped(out, sheetName);
    out << "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    return out.take();
}

QByteArray styles()
{
    return declaration + "<styleSheet xmlns=\"" + mainNamespace +
           "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "<scheme val=\"minor\"/></font></fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/>"
           "</fill><fill><patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border>"
           "<left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\">"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"1\">"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
}

// A text as Office stores it: characters XML cannot hold, and a carriage
// return, which XML reads as a line feed, as _xHHHH_; text that already
// looks so gets its underscore escaped, so every text reads back as it was.
bool isUnheld(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF;
}

QString officeEscaped(const QString& text)
{
    // Most texts hold neither and are kept as they are: one look for an
    // underscore and the two noncharacters, a quick one for units below a
    // space, and only a text with a unit below a space is looked at unit by
    // unit.
    if (UnitSearch::findAny<3>(text, 0, {u'_', 0xFFFE, 0xFFFF}) < 0 &&
        (!ControlCharacters::mayHoldOne(text) ||
         std::none_of(text.begin(), text.end(), [](QChar c) { return isUnheld(c.unicode()); })))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool looksEscaped = c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_' &&
                                  std::all_of(text.begin() + i + 2, text.begin() + i + 6, [](QChar h) {
                                      return h.isDigit() || (h.toLower() >= u'a' && h.toLower() <= u'f');
                                  });
        if (isUnheld(c) || looksEscaped)
            out += u"_x"_s + QString::number(c, 16).toUpper().rightJustified(4, u'0') + u'_';
        else
            out += QChar(c);
    }
    return out;
}

QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// The texts, each once, and the sheet that places them by number, handed
// to the archive as they are made. Two passes: the first numbers each text
// where it first stands, so that both parts can be written from their
// start, counts and all, in the second.
void writeSheetParts(const QList<QStringList>& rows, ZipStream& zip, qsizetype stringsEntry, qsizetype sheetEntry)
{
    // Each text's number, and each cell's in order: the second pass takes
    // them from the list without hashing a text again.
    QHash<QString, int> numbers;
    qsizetype cells = 0;
    for (const QStringList& row : rows)
        cells += row.size();
    numbers.reserve(cells);
    QList<int> cellNumbers;
    cellNumbers.reserve(cells);
    qsizetype references = 0;
    qsizetype widest = 1;
    qsizetype textUnits = 0;
    for (const QStringList& row : rows) {
        widest = std::max(widest, row.size());
        for (const QString& text : row) {
            if (text.isEmpty())
                continue;
            ++references;
            const qsizetype known = numbers.size();
            int& number = numbers[text];
            if (numbers.size() > known) {
                number = int(known);
                textUnits += text.size();
            }
            cellNumbers.append(number);
        }
    }
    const qsizetype uniqueTexts = numbers.size();
    numbers = {};
    QList<QByteArray> columns;
    for (qsizetype c = 0; c < widest; ++c)
        columns << columnName(int(c)).toLatin1();

    PartBytes strings(Utf8Encoder::roomFor(textUnits) + uniqueTexts * 40 + 512, zip, stringsEntry);
    strings << declaration << "<sst xmlns=\"" << mainNamespace << "\" count=\"" << references << "\" uniqueCount=\""
            << uniqueTexts << "\">";
    PartBytes sheet(references * 48 + rows.size() * 24 + 1024, zip, sheetEntry);
    // The question wide, the answers narrower, as the editor's list shows
    // them (40 and 16 characters, stored as Excel stores those widths).
    sheet << declaration << "<worksheet xmlns=\"" << mainNamespace << "\" xmlns:r=\"" << relationships
          << "\"><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>"
          << "<cols><col min=\"1\" max=\"1\" width=\"40.7109375\" customWidth=\"1\"/>";
    if (widest > 1)
        sheet << "<col min=\"2\" max=\"" << widest << "\" width=\"16.7109375\" customWidth=\"1\"/>";
    sheet << "</cols><sheetData>";
    int written = 0;
    qsizetype cell = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        // A row of empty texts is no row at all.
        if (std::all_of(row.begin(), row.end(), [](const QString& text) { return text.isEmpty(); }))
            continue;
        const qsizetype rowNumber = r + 1;
        sheet << "<row r=\"" << rowNumber << "\">";
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QString& text = row[c];
            if (text.isEmpty())
                continue;
            const int number = cellNumbers[cell++];
            if (number == written) {
                ++written;
                const QString stored = officeEscaped(text);
                const bool spaced = stored.front().isSpace() || stored.back().isSpace();
                strings << (spaced ? "<si><t xml:space=\"preserve\">" : "<si><t>");
                appendEscaped(strings, stored);
                strings << "</t></si>";
                strings.handOnWhenFull();
            }
            sheet << "<c r=\"" << columns[c] << rowNumber << "\" t=\"s\"><v>" << qsizetype(number) << "</v></c>";
        }
        sheet << "</row>";
        sheet.handOnWhenFull();
    }
    sheet << "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
             "footer=\"0.3\"/></worksheet>";
    strings << "</sst>";
    strings.handOnAll();
    sheet.handOnAll();
}

} // namespace

XlsxBookWriter::Result XlsxBookWriter::write(const QString& sheetName, const QList<QStringList>& rows)
{
    Result result;
    for (int r = 0; r < rows.size(); ++r) {
        for (const QString& cell : rows[r]) {
            if (cell.size() > CellLimit) {
                result.tooLong << r + 1;
                break;
            }
        }
    }
    if (!result.tooLong.isEmpty())
        return result;
    // The book is built in memory, written to the disk in one save by the
    // caller: nothing of it is ever half written.
    ZipStream zip;
    zip.add(zip.entry(u"[Content_Types].xml"_s), contentTypes());
    zip.add(zip.entry(u"_rels/.rels"_s), packageLinks());
    zip.add(zip.entry(u"xl/workbook.xml"_s), workbook(sheetName));
    zip.add(zip.entry(u"xl/_rels/workbook.xml.rels"_s), workbookLinks());
    zip.add(zip.entry(u"xl/styles.xml"_s), styles());
    const qsizetype strings = zip.entry(u"xl/sharedStrings.xml"_s);
    writeSheetParts(rows, zip, strings, zip.entry(u"xl/worksheets/sheet1.xml"_s));
    const ZipWriter::Result archive = zip.finish();
    if (!archive.ok())
        return {{}, {}, archive.error};
    result.bytes = archive.bytes;
    return result;
}

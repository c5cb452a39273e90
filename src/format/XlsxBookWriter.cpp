#include "XlsxBookWriter.h"

#include "Utf8Encoder.h"
#include "ZipWriter.h"

#include <QHash>

#include <algorithm>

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

bool isXmlSpecial(QChar c)
{
    return c == u'&' || c == u'<' || c == u'>' || c == u'"';
}

// XML's five are escaped in texts and in attribute values alike; a text
// without any, nearly every one, is written straight into the part.
void appendEscaped(QByteArray& out, const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), isXmlSpecial)) {
        const qsizetype at = out.size();
        // The part grows by doubling, not by each text.
        if (out.capacity() < at + Utf8Encoder::roomFor(text.size()))
            out.reserve(std::max(out.capacity() * 2, at + Utf8Encoder::roomFor(text.size())));
        out.resize(at + Utf8Encoder::roomFor(text.size()));
        out.truncate(Utf8Encoder::write(text, out.data() + at) - out.constData());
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
        out.append(run, p - run);
        if (p == end)
            break;
        switch (*p++) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += "&quot;";
        }
    }
}

QByteArray workbook(const QString& sheetName)
{
    QByteArray out = declaration + "<workbook xmlns=\"" + mainNamespace + "\" xmlns:r=\"" + relationships +
                     "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"";
    appendEscaped(out, sheetName);
    return out + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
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
    // Most texts hold neither and are kept as they are.
    if (!text.contains(u'_') && std::none_of(text.begin(), text.end(), [](QChar c) { return isUnheld(c.unicode()); }))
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

// The texts, each once, and the sheet that places them by number.
struct SheetParts
{
    QByteArray sheet;
    QByteArray strings;
};

QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

SheetParts sheetParts(const QList<QStringList>& rows)
{
    QHash<QString, int> numbers;
    QByteArray items;
    qsizetype references = 0;
    qsizetype widest = 1;
    QByteArray data;
    QList<QByteArray> columns;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        widest = std::max(widest, rows[r].size());
        while (columns.size() < widest)
            columns << columnName(int(columns.size())).toLatin1();
        const QByteArray rowNumber = QByteArray::number(r + 1);
        const qsizetype rowStart = data.size();
        data += "<row r=\"";
        data += rowNumber;
        data += "\">";
        bool filled = false;
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QString& text = rows[r][c];
            if (text.isEmpty())
                continue;
            auto found = numbers.constFind(text);
            if (found == numbers.constEnd()) {
                found = numbers.insert(text, int(numbers.size()));
                const QString stored = officeEscaped(text);
                const bool spaced = stored.front().isSpace() || stored.back().isSpace();
                items += spaced ? "<si><t xml:space=\"preserve\">" : "<si><t>";
                appendEscaped(items, stored);
                items += "</t></si>";
            }
            ++references;
            filled = true;
            data += "<c r=\"";
            data += columns[c];
            data += rowNumber;
            data += "\" t=\"s\"><v>";
            data += QByteArray::number(*found);
            data += "</v></c>";
        }
        // A row of empty texts is no row at all.
        if (filled)
            data += "</row>";
        else
            data.truncate(rowStart);
    }
    SheetParts parts;
    // The question wide, the answers narrower, as the editor's list shows
    // them (40 and 16 characters, stored as Excel stores those widths).
    QByteArray widths = "<cols><col min=\"1\" max=\"1\" width=\"40.7109375\" customWidth=\"1\"/>";
    if (widest > 1)
        widths += "<col min=\"2\" max=\"" + QByteArray::number(widest) + "\" width=\"16.7109375\" customWidth=\"1\"/>";
    widths += "</cols>";
    parts.sheet =
        declaration + "<worksheet xmlns=\"" + mainNamespace + "\" xmlns:r=\"" + relationships +
        "\"><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>" +
        widths + "<sheetData>" + data +
        "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
        "footer=\"0.3\"/></worksheet>";
    parts.strings = declaration + "<sst xmlns=\"" + mainNamespace + "\" count=\"" + QByteArray::number(references) +
                    "\" uniqueCount=\"" + QByteArray::number(numbers.size()) + "\">" + items + "</sst>";
    return parts;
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
    const SheetParts parts = sheetParts(rows);
    const ZipWriter::Result zip = ZipWriter::archive({
        {u"[Content_Types].xml"_s, contentTypes()},
        {u"_rels/.rels"_s, packageLinks()},
        {u"xl/workbook.xml"_s, workbook(sheetName)},
        {u"xl/_rels/workbook.xml.rels"_s, workbookLinks()},
        {u"xl/styles.xml"_s, styles()},
        {u"xl/sharedStrings.xml"_s, parts.strings},
        {u"xl/worksheets/sheet1.xml"_s, parts.sheet},
    });
    if (!zip.ok())
        return {{}, {}, zip.error};
    result.bytes = zip.bytes;
    return result;
}

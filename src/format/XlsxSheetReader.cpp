#include "XlsxSheetReader.h"

#include "ExcelNumberFormat.h"
#include "PartDevice.h"
#include "QuizDocument.h"
#include "XmlPartScanner.h"
#include "ZipArchive.h"

#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <any>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// A question, ten answers and one more to tell that a row has too many.
constexpr int keptCells = 1 + QuizDocument::ChoiceCapacity + 1;

const QString notAWorkbook = u"Excel ﾌﾞｯｸ (.xlsx) として読めません"_s;

// The workbook's zip archive, read from memory.
class Archive
{
public:
    explicit Archive(const QByteArray& bytes) : m_zip(bytes) {}

    bool isOpen() const { return m_zip.isOpen(); }

    // The part, to be read as it unpacks; nothing when it is missing, or
    // damaged or too large already by the archive's directory.
    std::unique_ptr<PartDevice> open(const QString& name, QString& problem) const
    {
        const qsizetype index = m_zip.find(name);
        if (index < 0)
            return nullptr;
        if (m_zip.sizeOf(index) > quint64(XlsxSheetReader::PartLimit)) {
            problem = notAWorkbook + u" (%1 が大きすぎます)"_s.arg(name);
            return nullptr;
        }
        const std::optional<ZipArchive::Member> member = m_zip.member(index);
        if (!member) {
            problem = notAWorkbook + u" (%1 が壊れています)"_s.arg(name);
            return nullptr;
        }
        return std::make_unique<PartDevice>(*member);
    }

private:
    ZipArchive m_zip;
};

// A part's XML, and what became of its device.
class PartReader : public XmlPartScanner
{
public:
    explicit PartReader(PartDevice& device) : XmlPartScanner(device), m_device(device) {}

    // Why the part could not be read, with its name, or nothing.
    QString problemIn(const QString& part) const
    {
        if (m_device.tooLarge())
            return notAWorkbook + u" (%1 が大きすぎます)"_s.arg(part);
        if (m_device.broken())
            return notAWorkbook + u" (%1 が壊れています)"_s.arg(part);
        return hasError() ? notAWorkbook + u" (%1: %2)"_s.arg(part, errorString()) : QString();
    }

    PartDevice& device() { return m_device; }

    // What a helper read of the stretch that begins here, its bytes passed
    // over; nothing when the reading goes on here.
    std::optional<PartDevice::ReadStretch> readStretchHere()
    {
        if (!betweenTokens())
            return std::nullopt;
        std::optional<PartDevice::ReadStretch> read = m_device.takeStretch(position());
        if (read)
            skip(read->length);
        return read;
    }

private:
    PartDevice& m_device;
};

// Reads the stretches of a part while the part is read, and lets them be
// at the end of the reading: what they use lasts only as long as that.
class PartStretches
{
public:
    PartStretches(PartReader& xml, XlsxSheetReader::Helpers helpers, const QByteArray& element,
                  PartDevice::StretchReader reader)
        : m_device(xml.device())
    {
        if (helpers == XlsxSheetReader::Helpers::Stretches)
            m_device.readStretches(element, std::move(reader));
    }
    ~PartStretches() { m_device.endStretches(); }
    PartStretches(const PartStretches&) = delete;
    PartStretches& operator=(const PartStretches&) = delete;

private:
    PartDevice& m_device;
};

// Office writes characters XML cannot hold as _xHHHH_.
bool holdsEscape(const QString& text)
{
    // The underscore by the library's vector search, then its x.
    for (qsizetype at = text.indexOf(u'_'); at >= 0; at = text.indexOf(u'_', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == u'x')
            return true;
    }
    return false;
}

QString withoutEscapes(const QString& text)
{
    if (!holdsEscape(text))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).sliced(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

// The id attribute of the relationships namespace, whichever edition of it.
QString relationshipId(const XmlPartScanner::Attributes& attributes)
{
    return attributes.prefixedValue(QLatin1StringView("id")).toString();
}

// The text of a string item: its runs, without the phonetic readings.
// The element's local name, which the caller has matched, is given as it
// stands in the program rather than copied from the part for every cell.
QString stringItem(XmlPartScanner& xml, QStringView end)
{
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.isNamed(u"rPh"))
                ++phonetic;
            else if (xml.isNamed(u"t") && phonetic == 0)
                text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.isNamed(u"rPh"))
                --phonetic;
            else if (xml.isNamed(end))
                break;
        }
    }
    return withoutEscapes(text);
}

// The shared strings are the one part kept whole. A workbook holds as many
// as its size can carry; more, from a part that unpacks to far more than
// its archive, is refused before it fills the memory.
QStringList sharedStrings(PartReader& xml, qsizetype archiveSize, XlsxSheetReader::Helpers helpers)
{
    const qsizetype mostStrings = std::max<qsizetype>(262144, archiveSize / 8);
    const qsizetype mostCharacters = std::max<qsizetype>(8 * 1024 * 1024, archiveSize * 2);
    const PartStretches stretches(xml, helpers, "si", [](QIODevice& device) -> std::any {
        XmlPartScanner stretch(device, XmlPartScanner::Start::InsideElement);
        QStringList items;
        while (!stretch.atEnd()) {
            if (stretch.readNext() == QXmlStreamReader::StartElement && stretch.isNamed(u"si"))
                items << stringItem(stretch, u"si");
        }
        if (stretch.hasError() || !stretch.endedWhereItBegan())
            return {};
        return items;
    });
    QStringList strings;
    qsizetype characters = 0;
    const auto add = [&](QString&& item) {
        characters += item.size();
        strings << std::move(item);
        if (strings.size() > mostStrings || characters > mostCharacters) {
            xml.raiseError(u"共有文字列がﾌﾞｯｸの大きさに比べて多すぎます"_s);
            return false;
        }
        return true;
    };
    while (!xml.atEnd()) {
        if (std::optional<PartDevice::ReadStretch> read = xml.readStretchHere()) {
            for (QString& item : std::any_cast<QStringList&>(read->result)) {
                if (!add(std::move(item)))
                    return strings;
            }
            continue;
        }
        if (xml.readNext() != QXmlStreamReader::StartElement || !xml.isNamed(u"si"))
            continue;
        if (!add(stringItem(xml, u"si")))
            break;
    }
    return strings;
}

// What the cells' styles say of their numbers: the format code of each
// style, by its place in the style sheet, and the workbook's date system.
struct NumberStyles
{
    QStringList codes;
    bool date1904 = false;

    // The style's place, as a cell's "s" gives it, or -1.
    static qsizetype indexOf(QStringView style)
    {
        bool ok = false;
        const qsizetype index = style.isEmpty() ? -1 : style.toLongLong(&ok);
        return ok ? index : -1;
    }
    QString shown(double value, qsizetype style) const
    {
        const QString code = style >= 0 && style < codes.size() ? codes[style] : QString();
        return ExcelNumberFormat::shown(value, code, date1904);
    }
};

// The style sheet's cell formats, each by its number format: a built-in
// one by its id, or the workbook's own.
QStringList formatCodes(PartReader& xml)
{
    QHash<int, QString> own;
    QStringList codes;
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.isNamed(u"cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const XmlPartScanner::Attributes& a = xml.attributes();
        if (xml.isNamed(u"numFmt")) {
            own.insert(a.value(QLatin1StringView("numFmtId")).toInt(),
                       a.value(QLatin1StringView("formatCode")).toString());
        } else if (xml.isNamed(u"cellXfs")) {
            inCellFormats = true;
        } else if (inCellFormats && xml.isNamed(u"xf")) {
            const int id = a.value(QLatin1StringView("numFmtId")).toInt();
            codes << own.value(id, ExcelNumberFormat::builtIn(id));
        }
    }
    return codes;
}

bool isTrue(QStringView attribute)
{
    return attribute == u"1" || attribute == u"true";
}

// Excel's last cell is XFD1048576.
constexpr int lastColumn = 16384;
constexpr int lastRow = 1048576;

// A cell reference's column, from 0, and its row, from 1; nothing when it
// names no cell of a sheet (letters past XFD, a row past 1048576).
struct CellReference
{
    int column = -1;
    int row = 0;
};

// A row's number, from 1 to the last row. Every writer writes a few plain
// digits, read without a call; anything else is read as Qt reads a number.
std::optional<int> rowNumberOf(QStringView text)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qlonglong number = 0;
    if (!text.isEmpty() && text.size() <= 7 && std::all_of(text.begin(), text.end(), isDigit)) {
        for (const QChar c : text)
            number = number * 10 + (c.unicode() - u'0');
    } else {
        bool ok = false;
        number = text.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return number >= 1 && number <= lastRow ? std::optional<int>(int(number)) : std::nullopt;
}

std::optional<CellReference> referenceOf(QStringView text)
{
    CellReference cell;
    int column = 0;
    qsizetype i = 0;
    for (; i < text.size() && text[i] >= u'A' && text[i] <= u'Z'; ++i) {
        column = column * 26 + (text[i].unicode() - u'A' + 1);
        if (column > lastColumn)
            return std::nullopt;
    }
    cell.column = column - 1;
    const QStringView digits = text.sliced(i);
    if (!digits.isEmpty()) {
        const std::optional<int> row = rowNumberOf(digits);
        if (!row)
            return std::nullopt;
        cell.row = *row;
    }
    return cell;
}

QString outOfRange(QStringView what)
{
    return u"ｾﾙの位置 %1 が Excel の範囲 (XFD1048576) を超えています"_s.arg(what.left(20));
}

// The shared strings part, read on a thread of its own. Asking for the
// strings or the problem waits for the reading to end.
class SharedStrings
{
public:
    SharedStrings() = default;
    SharedStrings(const SharedStrings&) = delete;
    SharedStrings& operator=(const SharedStrings&) = delete;
    ~SharedStrings() { wait(); }

    // The part is opened on the thread too: the archive is only read. A
    // part that is missing leaves no strings and no problem.
    void start(const Archive& archive, const QString& name, qsizetype archiveSize, XlsxSheetReader::Helpers helpers)
    {
        m_ready = false;
        m_reader = std::thread([this, &archive, name, archiveSize, helpers] {
            if (const std::unique_ptr<PartDevice> part = archive.open(name, m_problem)) {
                // A string cut short by a broken part would shift every
                // choice after it; the part is read whole or not at all.
                PartReader xml(*part);
                m_strings = sharedStrings(xml, archiveSize, helpers);
                m_problem = xml.problemIn(name);
            }
            m_ready = true;
        });
    }
    // Whether the reading has ended (or never began): asking then does not wait.
    bool ready() const { return m_ready; }
    const QString& problem()
    {
        wait();
        return m_problem;
    }
    const QStringList& strings()
    {
        wait();
        return m_strings;
    }

private:
    void wait()
    {
        if (m_reader.joinable())
            m_reader.join();
    }

    std::thread m_reader;
    std::atomic<bool> m_ready{true};
    QStringList m_strings;
    QString m_problem;
};

// The sheet's rows, read while the shared strings may still be: a cell
// keeps its own text or the place of its shared string, and rows wait for
// the strings, a bounded number of cells and characters of them, then reach
// the sink as they are read. A problem with the strings ends the reading of
// the sheet, and no row reaches the sink.
class SheetRows
{
public:
    SheetRows(const NumberStyles& styles, SharedStrings& strings, const std::function<void(CsvTable::Record&&)>& sink,
              XlsxSheetReader::Helpers helpers)
        : m_styles(styles), m_strings(strings), m_sink(sink), m_helpers(helpers)
    {}

    void read(PartReader& xml);

private:
    static constexpr qsizetype cellsAhead = 65536;
    static constexpr qsizetype charactersAhead = 4 * 1024 * 1024;

    struct Cell
    {
        int column = 0;
        QString text;
        // The place of the cell's shared string, or -1: its text is its own.
        qsizetype shared = -1;
    };
    struct Row
    {
        int number = 0;
        std::vector<Cell> cells;
    };
    // The rows of a stretch, each numbered by its own r, and the number
    // of a row after them that has none.
    struct StretchRows
    {
        std::vector<Row> rows;
        int nextRow = 0;
    };

    // A row's cells, up to its end tag.
    void cells(XmlPartScanner& xml, Row& row) const;
    void cell(XmlPartScanner& xml, int& nextColumn, Row& row) const;
    // A stretch's rows, read on a helper; nothing when a row is numbered by
    // the rows before it, or the stretch cannot be read on its own.
    std::any readStretch(QIODevice& device) const;
    // What a cell's "t" says its value is; anything else is a number.
    enum class Type {
        Number,
        Shared,
        Inline,
        Boolean,
        Date,
        Text,
    };
    static Type typeOf(QStringView type);
    Cell value(XmlPartScanner& xml, Type type, qsizetype style) const;
    // False once the strings have a problem.
    bool add(Row&& row);
    bool deliver();

    const NumberStyles& m_styles;
    SharedStrings& m_strings;
    const std::function<void(CsvTable::Record&&)>& m_sink;
    const XlsxSheetReader::Helpers m_helpers;
    std::vector<Row> m_waiting;
    qsizetype m_waitingCells = 0;
    qsizetype m_waitingCharacters = 0;
};

void SheetRows::read(PartReader& xml)
{
    const PartStretches stretches(xml, m_helpers, "row", [this](QIODevice& device) { return readStretch(device); });
    int nextRow = 1;
    while (!xml.atEnd()) {
        if (std::optional<PartDevice::ReadStretch> read = xml.readStretchHere()) {
            StretchRows& rows = std::any_cast<StretchRows&>(read->result);
            for (Row& row : rows.rows) {
                if (!add(std::move(row)))
                    return;
            }
            if (!rows.rows.empty())
                nextRow = rows.nextRow;
            continue;
        }
        if (xml.readNext() != QXmlStreamReader::StartElement || !xml.isNamed(u"row"))
            continue;
        const QStringView r = xml.attributes().value(QLatin1StringView("r"));
        int number = nextRow;
        if (!r.isEmpty()) {
            const std::optional<int> given = rowNumberOf(r);
            if (!given) {
                xml.raiseError(outOfRange(r));
                break;
            }
            number = *given;
        }
        if (number > lastRow) {
            xml.raiseError(outOfRange(QString::number(number)));
            break;
        }
        Row row{number, {}};
        nextRow = row.number + 1;
        cells(xml, row);
        // A row cut short by an error is kept as far as it was read.
        if (!add(std::move(row)))
            return;
    }
    // The rows before an error reach the sink, as they would have as read.
    deliver();
}

void SheetRows::cells(XmlPartScanner& xml, Row& row) const
{
    int nextColumn = 0;
    while (xml.readNextStartElement()) {
        if (xml.isNamed(u"c"))
            cell(xml, nextColumn, row);
        else
            xml.skipCurrentElement();
    }
}

std::any SheetRows::readStretch(QIODevice& device) const
{
    XmlPartScanner xml(device, XmlPartScanner::Start::InsideElement);
    StretchRows read;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || !xml.isNamed(u"row"))
            continue;
        const QStringView r = xml.attributes().value(QLatin1StringView("r"));
        const std::optional<int> number = r.isEmpty() ? std::nullopt : rowNumberOf(r);
        if (!number)
            return {};
        Row row{*number, {}};
        read.nextRow = row.number + 1;
        cells(xml, row);
        read.rows.push_back(std::move(row));
    }
    if (xml.hasError() || !xml.endedWhereItBegan())
        return {};
    return read;
}

bool SheetRows::add(Row&& row)
{
    m_waitingCells += qsizetype(row.cells.size());
    for (const Cell& cell : row.cells)
        m_waitingCharacters += cell.text.size();
    m_waiting.push_back(std::move(row));
    if (m_strings.ready() || m_waitingCells > cellsAhead || m_waitingCharacters > charactersAhead)
        return deliver();
    return true;
}

void SheetRows::cell(XmlPartScanner& xml, int& nextColumn, Row& row) const
{
    const QStringView reference = xml.attributes().value(QLatin1StringView("r"));
    int column = nextColumn;
    if (!reference.isEmpty()) {
        const std::optional<CellReference> cell = referenceOf(reference);
        if (!cell)
            return xml.raiseError(outOfRange(reference));
        column = cell->column;
        if (cell->row > 0)
            row.number = cell->row;
    }
    if (column >= lastColumn)
        return xml.raiseError(outOfRange(QString::number(column + 1)));
    nextColumn = column + 1;
    // Both are taken before the cell's children are read over them.
    const Type type = typeOf(xml.attributes().value(QLatin1StringView("t")));
    const qsizetype style = NumberStyles::indexOf(xml.attributes().value(QLatin1StringView("s")));
    Cell read = value(xml, type, style);
    if (column < 0 || (read.shared < 0 && read.text.isEmpty()))
        return;
    read.column = column;
    row.cells.push_back(std::move(read));
}

SheetRows::Type SheetRows::typeOf(QStringView type)
{
    if (type == u"s")
        return Type::Shared;
    if (type == u"inlineStr")
        return Type::Inline;
    if (type == u"b")
        return Type::Boolean;
    if (type == u"d")
        return Type::Date;
    if (type == u"str" || type == u"e")
        return Type::Text;
    return Type::Number;
}

// A shared string's place: a few digits, read without a call, as every
// writer writes it; anything else as Qt reads a number.
std::optional<int> sharedIndexOf(const QString& raw)
{
    if (!raw.isEmpty() && raw.size() <= 9 &&
        std::all_of(raw.begin(), raw.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        int index = 0;
        for (const QChar c : raw)
            index = index * 10 + (c.unicode() - u'0');
        return index;
    }
    bool ok = false;
    const int index = raw.toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}

SheetRows::Cell SheetRows::value(XmlPartScanner& xml, Type type, qsizetype style) const
{
    QString raw;
    QString inline_;
    while (xml.readNextStartElement()) {
        if (xml.isNamed(u"v"))
            raw = xml.readElementText();
        else if (xml.isNamed(u"is"))
            inline_ = stringItem(xml, u"is");
        else
            xml.skipCurrentElement();
    }
    switch (type) {
    case Type::Shared: {
        const std::optional<int> index = sharedIndexOf(raw);
        return index && *index >= 0 ? Cell{0, {}, *index} : Cell{};
    }
    case Type::Inline:
        return {0, inline_};
    case Type::Boolean:
        return {0, raw == u"1"_s ? u"TRUE"_s : u"FALSE"_s};
    case Type::Date: {
        // Strict workbooks keep dates as ISO text; shown as the cell's
        // format shows the serial number, the noise past the milliseconds
        // goes.
        double serial = 0;
        return {0, ExcelNumberFormat::serialOf(raw, m_styles.date1904, serial) ? m_styles.shown(serial, style) : raw};
    }
    case Type::Text:
        return {0, withoutEscapes(raw)};
    case Type::Number:
        break;
    }
    if (raw.isEmpty())
        return {};
    bool ok = false;
    const double number = raw.toDouble(&ok);
    return {0, ok ? m_styles.shown(number, style) : raw};
}

bool SheetRows::deliver()
{
    if (!m_strings.problem().isEmpty()) {
        m_waiting.clear();
        return false;
    }
    const QStringList& strings = m_strings.strings();
    for (Row& row : m_waiting) {
        CsvTable::Record record{row.number, {}, false};
        for (Cell& cell : row.cells) {
            QString text = cell.shared >= 0 ? strings.value(cell.shared) : std::move(cell.text);
            if (text.isEmpty())
                continue;
            if (cell.column >= keptCells) {
                record.overflow = true;
                continue;
            }
            while (record.cells.size() <= cell.column)
                record.cells.append(QString());
            record.cells[cell.column] = std::move(text);
        }
        bool blank = true;
        for (const QString& c : record.cells)
            blank = blank && c.isEmpty();
        if (!blank || record.overflow)
            m_sink(std::move(record));
    }
    m_waiting.clear();
    m_waitingCells = 0;
    m_waitingCharacters = 0;
    return true;
}

// Where a relationship's target lies inside the archive.
QString resolved(const QString& folder, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.sliced(1);
    QStringList parts = folder.isEmpty() ? QStringList() : folder.split(u'/');
    for (const QString& step : target.split(u'/')) {
        if (step == u".."_s && !parts.isEmpty())
            parts.removeLast();
        else if (step != u"."_s && !step.isEmpty())
            parts << step;
    }
    return parts.join(u'/');
}

struct Relationships
{
    QHash<QString, QString> targets;
    QString officeDocument;
    QString sharedStrings;
    QString styles;
};

Relationships relationships(PartReader& xml, const QString& folder)
{
    Relationships r;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || !xml.isNamed(u"Relationship"))
            continue;
        const XmlPartScanner::Attributes& a = xml.attributes();
        const QString target = resolved(folder, a.value(QLatin1StringView("Target")).toString());
        const QStringView type = a.value(QLatin1StringView("Type"));
        r.targets.insert(a.value(QLatin1StringView("Id")).toString(), target);
        if (type.endsWith(u"/officeDocument"))
            r.officeDocument = target;
        else if (type.endsWith(u"/sharedStrings"))
            r.sharedStrings = target;
        else if (type.endsWith(u"/styles"))
            r.styles = target;
    }
    return r;
}

// The first sheet's relationship and the workbook's date system.
QString firstSheetId(PartReader& xml, bool& date1904)
{
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.isNamed(u"workbookPr"))
            date1904 = isTrue(xml.attributes().value(QLatin1StringView("date1904")));
        else if (xml.isNamed(u"sheet"))
            return relationshipId(xml.attributes());
    }
    return {};
}

QString folderOf(const QString& path)
{
    return path.contains(u'/') ? path.section(u'/', 0, -2) : QString();
}

QString relationshipsOf(const QString& path)
{
    const QString folder = folderOf(path);
    return (folder.isEmpty() ? QString() : folder + u'/') + u"_rels/"_s + path.section(u'/', -1) + u".rels"_s;
}

} // namespace

QString XlsxSheetReader::read(const QByteArray& bytes, const std::function<void(CsvTable::Record&&)>& sink,
                              Helpers helpers)
{
    Archive archive(bytes);
    if (!archive.isOpen())
        return notAWorkbook;
    QString problem;
    QString workbookPath = u"xl/workbook.xml"_s;
    if (const std::unique_ptr<PartDevice> root = archive.open(u"_rels/.rels"_s, problem)) {
        PartReader xml(*root);
        const QString document = relationships(xml, {}).officeDocument;
        if (const QString p = xml.problemIn(u"_rels/.rels"_s); !p.isEmpty())
            return p;
        if (!document.isEmpty())
            workbookPath = document;
    }
    const QString linksPath = relationshipsOf(workbookPath);
    Relationships r;
    NumberStyles styles;
    QString sheetId;
    {
        const std::unique_ptr<PartDevice> links = archive.open(linksPath, problem);
        const std::unique_ptr<PartDevice> workbook = archive.open(workbookPath, problem);
        if (!workbook || !links)
            return problem.isEmpty() ? notAWorkbook : problem;
        PartReader linksXml(*links);
        r = relationships(linksXml, folderOf(workbookPath));
        if (const QString p = linksXml.problemIn(linksPath); !p.isEmpty())
            return p;
        PartReader workbookXml(*workbook);
        sheetId = firstSheetId(workbookXml, styles.date1904);
        if (const QString p = workbookXml.problemIn(workbookPath); !p.isEmpty())
            return p;
    }
    const QString sheetPath = r.targets.value(sheetId);
    // The shared strings are read on a thread of their own while the sheet
    // is read here; a problem with them is told before one with the sheet,
    // as if they had been read first.
    SharedStrings strings;
    if (!r.sharedStrings.isEmpty())
        strings.start(archive, r.sharedStrings, bytes.size(), helpers);
    if (!r.styles.isEmpty()) {
        if (const std::unique_ptr<PartDevice> part = archive.open(r.styles, problem)) {
            PartReader xml(*part);
            styles.codes = formatCodes(xml);
            if (const QString p = xml.problemIn(r.styles); !p.isEmpty())
                return strings.problem().isEmpty() ? p : strings.problem();
        } else if (!problem.isEmpty()) {
            return strings.problem().isEmpty() ? problem : strings.problem();
        }
    }
    const std::unique_ptr<PartDevice> sheet = sheetPath.isEmpty() ? nullptr : archive.open(sheetPath, problem);
    if (!sheet) {
        const QString own = problem.isEmpty() ? notAWorkbook + u" (ｼｰﾄがありません)"_s : problem;
        return strings.problem().isEmpty() ? own : strings.problem();
    }
    PartReader xml(*sheet);
    SheetRows(styles, strings, sink, helpers).read(xml);
    return strings.problem().isEmpty() ? xml.problemIn(sheetPath) : strings.problem();
}

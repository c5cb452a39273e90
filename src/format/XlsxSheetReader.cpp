#include "XlsxSheetReader.h"

#include "QuizDocument.h"

#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A question, ten answers and one more to tell that a row has too many.
constexpr int keptCells = 1 + QuizDocument::ChoiceCapacity + 1;

const QString notAWorkbook = u"Excel ﾌﾞｯｸ (.xlsx) として読めません"_s;

// The workbook's zip archive, read from memory.
class Archive
{
public:
    explicit Archive(const QByteArray& bytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        if (zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error)) {
            m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
            if (!m_zip)
                zip_source_free(source);
        }
        zip_error_fini(&error);
    }
    ~Archive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // The part's bytes; nothing when it is missing, damaged or too large.
    std::optional<QByteArray> part(const QString& name, QString& problem)
    {
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_stat_t stat;
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            stat.size > zip_uint64_t(XlsxSheetReader::PartLimit)) {
            problem = notAWorkbook + u" (%1 が大きすぎます)"_s.arg(name);
            return std::nullopt;
        }
        zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file) {
            problem = notAWorkbook + u" (%1 が壊れています)"_s.arg(name);
            return std::nullopt;
        }
        // The size in the archive's directory may lie; the limit holds anyway.
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        char extra = 0;
        const bool more = read == zip_int64_t(stat.size) && zip_fread(file, &extra, 1) > 0;
        zip_fclose(file);
        if (read != zip_int64_t(stat.size) || more) {
            problem = notAWorkbook + u" (%1 が壊れています)"_s.arg(name);
            return std::nullopt;
        }
        return bytes;
    }

private:
    zip_t* m_zip = nullptr;
};

// Office writes characters XML cannot hold as _xHHHH_.
QString withoutEscapes(const QString& text)
{
    if (!text.contains(u"_x"_s))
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
QString relationshipId(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return {};
}

// The text of a string item: its runs, without the phonetic readings.
QString stringItem(QXmlStreamReader& xml)
{
    QString text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return withoutEscapes(text);
}

QStringList sharedStrings(const QByteArray& part)
{
    QStringList strings;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings << stringItem(xml);
    }
    return strings;
}

// A number as Excel's general format shows it: fifteen digits at most, no
// trailing zeros, whole numbers without a point.
QString generalNumber(const QString& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    if (number == std::floor(number) && std::abs(number) < 1e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', 15).replace(u'e', u'E');
}

int columnOf(QStringView reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

int rowOf(QStringView reference)
{
    qsizetype i = 0;
    while (i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z')
        ++i;
    return reference.sliced(i).toInt();
}

class SheetRows
{
public:
    SheetRows(const QStringList& strings, const std::function<void(CsvTable::Record&&)>& sink)
        : m_strings(strings), m_sink(sink)
    {}

    void read(QXmlStreamReader& xml);

private:
    void cell(QXmlStreamReader& xml, int& nextColumn, CsvTable::Record& record);
    QString value(QXmlStreamReader& xml, QStringView type);

    const QStringList& m_strings;
    const std::function<void(CsvTable::Record&&)>& m_sink;
};

void SheetRows::read(QXmlStreamReader& xml)
{
    int nextRow = 1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"row")
            continue;
        const int number = xml.attributes().value(QLatin1StringView("r")).toInt();
        CsvTable::Record record{number > 0 ? number : nextRow, {}, false};
        nextRow = record.row + 1;
        int nextColumn = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"c")
                cell(xml, nextColumn, record);
            else
                xml.skipCurrentElement();
        }
        bool blank = true;
        for (const QString& c : record.cells)
            blank = blank && c.isEmpty();
        if (!blank || record.overflow)
            m_sink(std::move(record));
    }
}

void SheetRows::cell(QXmlStreamReader& xml, int& nextColumn, CsvTable::Record& record)
{
    const QStringView reference = xml.attributes().value(QLatin1StringView("r"));
    const int column = reference.isEmpty() ? nextColumn : columnOf(reference);
    if (!reference.isEmpty() && rowOf(reference) > 0)
        record.row = rowOf(reference);
    nextColumn = column + 1;
    const QString type = xml.attributes().value(QLatin1StringView("t")).toString();
    const QString text = value(xml, type);
    if (column < 0 || text.isEmpty())
        return;
    if (column >= keptCells) {
        record.overflow = true;
        return;
    }
    while (record.cells.size() <= column)
        record.cells.append(QString());
    record.cells[column] = text;
}

QString SheetRows::value(QXmlStreamReader& xml, QStringView type)
{
    QString raw;
    QString inline_;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"v")
            raw = xml.readElementText();
        else if (xml.name() == u"is")
            inline_ = stringItem(xml);
        else
            xml.skipCurrentElement();
    }
    if (type == u"s") {
        bool ok = false;
        const int index = raw.toInt(&ok);
        return ok ? m_strings.value(index) : QString();
    }
    if (type == u"inlineStr")
        return inline_;
    if (type == u"b")
        return raw == u"1"_s ? u"TRUE"_s : u"FALSE"_s;
    if (type == u"str" || type == u"e" || type == u"d")
        return withoutEscapes(raw);
    return raw.isEmpty() ? QString() : generalNumber(raw);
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
};

Relationships relationships(const QByteArray& part, const QString& folder)
{
    Relationships r;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString target = resolved(folder, a.value(QLatin1StringView("Target")).toString());
        const QStringView type = a.value(QLatin1StringView("Type"));
        r.targets.insert(a.value(QLatin1StringView("Id")).toString(), target);
        if (type.endsWith(u"/officeDocument"))
            r.officeDocument = target;
        else if (type.endsWith(u"/sharedStrings"))
            r.sharedStrings = target;
    }
    return r;
}

QString firstSheetId(const QByteArray& workbook)
{
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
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

QString XlsxSheetReader::read(const QByteArray& bytes, const std::function<void(CsvTable::Record&&)>& sink)
{
    Archive archive(bytes);
    if (!archive.isOpen())
        return notAWorkbook;
    QString problem;
    const std::optional<QByteArray> root = archive.part(u"_rels/.rels"_s, problem);
    QString workbookPath = root ? relationships(*root, {}).officeDocument : QString();
    if (workbookPath.isEmpty())
        workbookPath = u"xl/workbook.xml"_s;
    const std::optional<QByteArray> workbook = archive.part(workbookPath, problem);
    const std::optional<QByteArray> links = archive.part(relationshipsOf(workbookPath), problem);
    if (!workbook || !links)
        return problem.isEmpty() ? notAWorkbook : problem;
    const Relationships r = relationships(*links, folderOf(workbookPath));
    const QString sheetPath = r.targets.value(firstSheetId(*workbook));
    const std::optional<QByteArray> sheet = sheetPath.isEmpty() ? std::nullopt : archive.part(sheetPath, problem);
    if (!sheet)
        return problem.isEmpty() ? notAWorkbook + u" (ｼｰﾄがありません)"_s : problem;
    QStringList strings;
    if (!r.sharedStrings.isEmpty()) {
        if (const std::optional<QByteArray> part = archive.part(r.sharedStrings, problem))
            strings = sharedStrings(*part);
        else if (!problem.isEmpty())
            return problem;
    }
    QXmlStreamReader xml(*sheet);
    SheetRows(strings, sink).read(xml);
    if (xml.hasError())
        return notAWorkbook + u" (%1: %2)"_s.arg(sheetPath, xml.errorString());
    return {};
}

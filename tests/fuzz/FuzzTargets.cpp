/*
 * Feeds arbitrary bytes to the readers of scripts, question files and workbooks, and aborts when a
 * result breaks a rule the rest of the program relies on. The script targets decode the bytes with
 * code page 932 first; the import targets go through read and then checkImported. For workbooks
 * there are two ways in: the bytes as the archive itself, or as the XML parts of an archive that
 * workbookOf builds around them.
 */
#include "FuzzTargets.h"

#include "EscapeScriptText.h"

#include "CodePage.h"
#include "DataJsText.h"
#include "QuestionFile.h"
#include "QuestionFormats.h"
#include "QuestionSectionReader.h"
#include "QuizDocument.h"
#include "SettingsSectionReader.h"
#include "UnicodeEscape.h"
#include "WorkbookFunctions.h"

#include <cstdlib>
#include <cstring>

#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The harnesses reach the workbook code directly, so its coverage is seen.
const bool workbookLinked = (WorkbookModule::useLinked(workbookFunctions()), true);

// Built on the first call and then shared by all targets; the reference stays good until the
// program exits.
const CodePage& codePage()
{
    static const std::unique_ptr<CodePage> cp = CodePage::cp932();
    return *cp;
}

DataJsText text(QByteArrayView bytes)
{
    return DataJsText::fromBytes(bytes.toByteArray(), u"data.js"_s, codePage());
}

// Unlike assert, this also works in builds with NDEBUG, and the abort is what a fuzzer records as
// a failure.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

void FuzzTargets::questionReader(QByteArrayView bytes)
{
    const QuestionSectionReader::Result result = QuestionSectionReader::parse(text(bytes).lines, 0);
    // Starting from 0, the counter must have moved on by one for each row: three rows leave it at
    // 3.
    check(result.rowKeyCounter == result.rows.size());
    for (const QuestionRow& row : result.rows)
        check(row.choices.size() <= QuizDocument::ChoiceCapacity);
}

// The result is not looked at, so a failure here is a crash or a hang in the parser itself.
void FuzzTargets::settingsReader(QByteArrayView bytes)
{
    SettingsSectionReader::parse(text(bytes).lines, QuizSettings::defaults());
}

void FuzzTargets::codePageDecoder(QByteArrayView bytes)
{
    const DecodedText decoded = codePage().decode(bytes);
    // Whatever was read can be stored and written again without losing a character.
    const QString stored = EscapeScriptText(decoded.text);
    // The escape function is called on for characters the code page cannot encode; the next line
    // has to undo exactly that. The comparison is with stored, not decoded.text, because
    // EscapeScriptText may already have changed the text.
    const QByteArray written = codePage().encode(stored, &UnicodeEscape::escape);
    check(UnicodeEscape::unescapeUnwritable(codePage().decode(written).text, codePage()) == stored);
}

namespace {

// What every importer promises of the questions it hands over: each can be
// stored, and they fit a quiz.
void checkImported(const ImportedQuestions& imported)
{
    check(imported.questions.size() <= QuizDocument::QuestionCapacity);
    // found may be larger than the number of questions handed over, but never smaller.
    check(imported.questions.size() <= imported.found);
    for (const ImportedQuestion& q : imported.questions) {
        // The test for an empty list comes first, as first() must not be called on one. The first
        // choice must have text; the others may be empty.
        check(!q.choices.isEmpty() && !q.choices.first().isEmpty());
        check(q.choices.size() <= QuizDocument::ChoiceCapacity);
    }
}

// The format has to be a name that QuestionFormats knows, since the result of the lookup is
// dereferenced at once.
ImportedQuestions read(const QByteArray& input, const QString& format)
{
    return QuestionFile::fromBytes(input, *QuestionFormats::named(format), {codePage()}, u"q"_s);
}

} // namespace

// The same bytes are read in both formats, so each input tries both.
void FuzzTargets::csvReader(QByteArrayView bytes)
{
    const QByteArray input = bytes.toByteArray();
    checkImported(read(input, u"csv"_s));
    checkImported(read(input, u"tsv"_s));
}

void FuzzTargets::giftReader(QByteArrayView bytes)
{
    checkImported(read(bytes.toByteArray(), u"gift"_s));
}

// The bytes are the archive itself. Few changed inputs remain readable archives, so this mostly
// tries the outer layers; xlsxParts reaches the XML behind them.
void FuzzTargets::xlsxReader(QByteArrayView bytes)
{
    checkImported(read(bytes.toByteArray(), u"xlsx"_s));
}

namespace {

// A zip archive of the named parts, made in memory.
QByteArray zipped(const QList<std::pair<const char*, QByteArray>>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* archive = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Opening the archive hands it one reference to the source, which zip_close gives up. This
    // second one keeps the buffer alive to be read afterwards.
    zip_source_keep(archive);
    zip_t* zip = zip_open_from_source(archive, ZIP_TRUNCATE, &error);
    check(zip != nullptr);
    for (const auto& [name, bytes] : parts) {
        // A part not given is not there, as in a book without shared strings.
        if (bytes.isEmpty())
            continue;
        // With 0 as the last argument libzip neither copies nor frees the bytes. They are read in
        // zip_close, so parts has to outlive that call.
        zip_source_t* part = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(zip, name, part, ZIP_FL_ENC_UTF_8);
        check(index >= 0);
        // The parts' XML is what is read; deflated at the fastest level, a
        // part of megabytes is zipped in a few milliseconds, not a quarter
        // of a second.
        check(zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) == 0);
    }
    // The archive is written into the buffer only here, so its size and contents can be read after
    // this and not before.
    check(zip_close(zip) == 0);
    QByteArray out;
    if (zip_source_open(archive) == 0) {
        // The position at the end gives the size; the reading then starts over from the front.
        zip_source_seek(archive, 0, SEEK_END);
        out.resize(qsizetype(zip_source_tell(archive)));
        zip_source_seek(archive, 0, SEEK_SET);
        zip_source_read(archive, out.data(), zip_uint64_t(out.size()));
        zip_source_close(archive);
    }
    zip_source_free(archive);
    zip_error_fini(&error);
    return out;
}

} // namespace

void FuzzTargets::xlsxParts(QByteArrayView bytes)
{
    checkImported(read(workbookOf(bytes), u"xlsx"_s));
}

// Cuts the input at partSeparator into sheet, shared strings, styles and workbook, in that order.
// Missing ones are filled up as empty: with one separator there is a sheet and shared strings, and
// the other two are empty.
QByteArray FuzzTargets::workbookOf(QByteArrayView bytes)
{
    QList<QByteArray> parts;
    QByteArray rest = bytes.toByteArray();
    // Three cuts make four parts; any further separator stays in the last one as data.
    for (int i = 0; i < 3; ++i) {
        const qsizetype at = rest.indexOf(partSeparator);
        if (at < 0)
            break;
        parts << rest.left(at);
        rest = rest.mid(at + qsizetype(std::strlen(partSeparator)));
    }
    parts << rest;
    while (parts.size() < 4)
        parts << QByteArray();
    // An empty workbook part is replaced by one with a single sheet, whose rId1 is the id that the
    // fixed relationships below give to sheet1.xml.
    const QByteArray workbook =
        parts[3].isEmpty()
            ? QByteArray("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                         "<sheets><sheet name=\"1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
            : parts[3];
    // The relationships name the shared strings and styles even when those parts are empty and so
    // left out by zipped; the importer then meets a target that is not there.
    return zipped({
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", workbook},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
         "Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", parts[0]},
        {"xl/sharedStrings.xml", parts[1]},
        {"xl/styles.xml", parts[2]},
    });
}

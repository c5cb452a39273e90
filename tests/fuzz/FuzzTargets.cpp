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

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

const CodePage& codePage()
{
    static const std::unique_ptr<CodePage> cp = CodePage::cp932();
    return *cp;
}

DataJsText text(QByteArrayView bytes)
{
    return DataJsText::fromBytes(bytes.toByteArray(), u"data.js"_s, codePage());
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

void FuzzTargets::questionReader(QByteArrayView bytes)
{
    const QuestionSectionReader::Result result = QuestionSectionReader::parse(text(bytes).lines, 0);
    check(result.rowKeyCounter == result.rows.size());
    for (const QuestionRow& row : result.rows)
        check(row.choices.size() <= QuizDocument::ChoiceCapacity);
}

void FuzzTargets::settingsReader(QByteArrayView bytes)
{
    SettingsSectionReader::parse(text(bytes).lines, QuizSettings::defaults());
}

void FuzzTargets::codePageDecoder(QByteArrayView bytes)
{
    const DecodedText decoded = codePage().decode(bytes);
    // Whatever was read can be stored and written again without losing a character.
    const QString stored = EscapeScriptText(decoded.text);
    const QByteArray written = codePage().encode(stored, &UnicodeEscape::escape);
    check(UnicodeEscape::unescapeUnwritable(codePage().decode(written).text, codePage()) == stored);
}

namespace {

// What every importer promises of the questions it hands over: each can be
// stored, and they fit a quiz.
void checkImported(const ImportedQuestions& imported)
{
    check(imported.questions.size() <= QuizDocument::QuestionCapacity);
    check(imported.questions.size() <= imported.found);
    for (const ImportedQuestion& q : imported.questions) {
        check(!q.choices.isEmpty() && !q.choices.first().isEmpty());
        check(q.choices.size() <= QuizDocument::ChoiceCapacity);
    }
}

ImportedQuestions read(const QByteArray& input, const QString& format)
{
    return QuestionFile::fromBytes(input, *QuestionFormats::named(format), {codePage()}, u"q"_s);
}

} // namespace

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

void FuzzTargets::xlsxReader(QByteArrayView bytes)
{
    checkImported(read(bytes.toByteArray(), u"xlsx"_s));
}

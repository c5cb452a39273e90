#include "QuestionFile.h"

#include <QRegularExpression>

#include "AtomicFileSaver.h"
#include "CsvFormat.h"
#include "InputFile.h"
#include "QuestionFormats.h"
#include "ShownText.h"

#include <QFileInfo>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Run this once per import: a second pass would double the backslashes again, so \" becomes \\"
// the first time and \\\\" the second.
void keptTexts(ImportedQuestions& imported, const QString& file)
{
    for (ImportedQuestion& q : imported.questions) {
        q.text = ShownText::kept(q.text);
        for (QString& choice : q.choices)
            choice = ShownText::kept(choice);
    }
    for (Problem& p : imported.problems)
        p.file = file;
}

// Spreadsheets of other kinds are named, with what to do about them.
QString unknownFormat(const QString& path)
{
    // The folder part is cut off first, so a dot in a folder's name is not taken for the start of
    // an ending.
    const QString ending = path.section(u'/', -1).section(u'.', -1).toLower();
    if (ending == u"xls"_s)
        return u"Excel 97-2003 形式 (.xls) は読めません。Excel で「Excel ﾌﾞｯｸ (*.xlsx)」として保存し直して下さい"_s;
    if (ending == u"ods"_s)
        return u"OpenDocument 形式 (.ods) は読めません。「Excel 2007-365 (.xlsx)」か CSV として保存し直して下さい"_s;
    return u"ﾌｧｲﾙの種類が分かりません (%1 のどれかにして下さい)"_s.arg(QuestionFormats::names(u", "_s));
}

} // namespace

const QuestionFormat* QuestionFile::formatOf(const QString& path, const QByteArray& bytes)
{
    const QuestionFormat* format = QuestionFormats::forPath(path);
    // Moodle's users keep GIFT and Aiken files as .txt too: a text without
    // a tab is read by what it holds.
    if (!format || format->name() != u"tsv"_s || !path.endsWith(u".txt"_s, Qt::CaseInsensitive) || bytes.contains('\t'))
        return format;
    // Braces are looked for before ANSWER: lines, so a text holding both is read as GIFT.
    if (bytes.contains('{') && bytes.contains('}'))
        return QuestionFormats::named(u"gift"_s);
    static const QRegularExpression answer(u"(^|\n)[ \t]*ANSWER:"_s);
    // Only the first 1,048,576 bytes are decoded and searched, which bounds the work on a huge
    // file. A first ANSWER: line beyond them leaves the text a table.
    if (answer.match(QString::fromUtf8(bytes.left(1 << 20))).hasMatch())
        return QuestionFormats::named(u"aiken"_s);
    return format;
}

ImportedQuestions QuestionFile::read(const QString& path, const QuestionFormat* format,
                                     const QuestionFormat::ReadOptions& options)
{
    InputFile::Result input = InputFile::read(path);
    if (!input.ok()) {
        ImportedQuestions refused;
        refused.problems.append({path, 0, input.error});
        return refused;
    }
    // A format given by the caller wins over both the ending and the contents.
    if (!format)
        format = formatOf(path, input.bytes);
    if (!format) {
        ImportedQuestions refused;
        refused.problems.append({path, 0, unknownFormat(path)});
        return refused;
    }
    return fromBytes(std::exchange(input.bytes, {}), *format, options, path);
}

ImportedQuestions QuestionFile::fromBytes(const QByteArray& bytes, const QuestionFormat& format,
                                          const QuestionFormat::ReadOptions& options, const QString& file)
{
    ImportedQuestions imported = format.read(bytes, options);
    keptTexts(imported, file);
    return imported;
}

ImportedQuestions QuestionFile::fromClipboard(const QString& text)
{
    // There is no file to name here, so the problems keep an empty file name.
    ImportedQuestions imported = CsvFormat(CsvFormat::Separator::Tab).readText(text, QuestionFormat::Header::Detect);
    keptTexts(imported, {});
    return imported;
}

WrittenQuestions QuestionFile::bytesOf(const QuestionFormat& format, const QList<ImportedQuestion>& questions,
                                       const QuestionFormat::WriteContext& context)
{
    // Nearly every text holds no backslash and is shown as it is kept: the
    // list is copied only once a text changes, not question by question.
    QList<ImportedQuestion> shown = questions;
    // ShownText::of hands back the same shared string when there is no backslash, so equal data
    // pointers mean an unchanged text without comparing characters. The loop reads from questions
    // and writes to shown, so q stays valid when the first write detaches the copy.
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const ImportedQuestion& q = questions[i];
        if (QString text = ShownText::of(q.text); text.constData() != q.text.constData())
            shown[i].text = std::move(text);
        for (qsizetype j = 0; j < q.choices.size(); ++j) {
            if (QString choice = ShownText::of(q.choices[j]); choice.constData() != q.choices[j].constData())
                shown[i].choices[j] = std::move(choice);
        }
    }
    return format.writeFrom(shown, context);
}

QList<Problem> QuestionFile::write(const QString& path, const QuestionFormat& format,
                                   const QList<ImportedQuestion>& questions,
                                   const QuestionFormat::WriteContext& context)
{
    const QString ending = QFileInfo(path).suffix().toLower();
    // Only an ending the format reads but does not write is refused. An ending it does not know at
    // all passes, and the path is used as given.
    if (format.extensions().contains(ending) && !format.writtenExtensions().contains(ending))
        return {{path, 0,
                 u"%1は .%2 のﾌｧｲﾙとしては書き出せません (.%3 にして下さい)"_s.arg(
                     format.description(), ending, format.writtenExtensions().first())}};
    // Every problem of the format is known before the save starts, so a refused export leaves an
    // existing file as it was.
    WrittenQuestions written = bytesOf(format, questions, context);
    for (Problem& p : written.problems)
        p.file = path;
    if (!written.ok())
        return written.problems;
    const FileWriteResult saved = AtomicFileSaver::save(path, written.bytes);
    if (!saved.ok())
        return {{path, 0, saved.error}};
    return {};
}

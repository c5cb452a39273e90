#include "ExcelFormat.h"

#include "TableQuestions.h"
#include "WorkbookModule.h"

using namespace Qt::Literals::StringLiterals;

QString ExcelFormat::name() const
{
    return u"xlsx"_s;
}

QString ExcelFormat::description() const
{
    return u"Excel ﾌﾞｯｸ"_s;
}

QStringList ExcelFormat::extensions() const
{
    // Workbooks with macros and templates hold their sheets alike; the
    // macros are never run or read.
    return {u"xlsx"_s, u"xlsm"_s, u"xltx"_s, u"xltm"_s};
}

QStringList ExcelFormat::writtenExtensions() const
{
    // A book written with the ending of one with macros, or of a template,
    // is one Excel refuses to open.
    return {u"xlsx"_s};
}

ImportedQuestions ExcelFormat::read(const QByteArray& bytes, const ReadOptions& options) const
{
    TableQuestions table(options.header);
    const QString problem =
        WorkbookModule::read(bytes, [&](CsvTable::Record&& record) { table.add(std::move(record)); });
    ImportedQuestions result = table.finish();
    if (!problem.isEmpty()) {
        result.questions.clear();
        result.problems = {{{}, 0, problem}};
    }
    return result;
}

WrittenQuestions ExcelFormat::write(const QList<ImportedQuestion>& questions) const
{
    const WorkbookModule::Book book = WorkbookModule::write(u"問題"_s, TableQuestions::rowsOf(questions));
    WrittenQuestions written;
    // The header is row 1, so question n stands in row n + 1.
    for (const int row : book.tooLong)
        written.problems.append(
            {{}, 0, u"%1問目: "_s.arg(row - 1) + u"ｾﾙの文字数が Excel の上限 (32767文字) を超えています"_s});
    if (!book.error.isEmpty())
        written.problems.append({{}, 0, u"Excel ﾌﾞｯｸを書き出せません: "_s + book.error});
    if (written.ok())
        written.bytes = book.bytes;
    return written;
}

/*
 * Reads and writes questions as a table, with m_separator making the one class serve both commas
 * and tabs. Reading decodes the bytes, lets CsvTable cut them into records and collects these in
 * TableQuestions, which turns them into questions at the end. Writing goes the opposite way
 * through the same two classes.
 */
#include "CsvFormat.h"

#include "BankTextDecoder.h"
#include "CsvTable.h"
#include "TableQuestions.h"

using namespace Qt::Literals::StringLiterals;

QString CsvFormat::name() const
{
    return m_separator == Separator::Tab ? u"tsv"_s : u"csv"_s;
}

QString CsvFormat::description() const
{
    return m_separator == Separator::Tab ? u"ﾀﾌﾞ区切りの表 TSV"_s : u"ｶﾝﾏ区切りの表 CSV"_s;
}

QStringList CsvFormat::extensions() const
{
    return m_separator == Separator::Tab ? QStringList{u"tsv"_s, u"txt"_s} : QStringList{u"csv"_s};
}

QChar CsvFormat::separator() const
{
    return m_separator == Separator::Tab ? QChar(u'\t') : QChar(u',');
}

ImportedQuestions CsvFormat::read(const QByteArray& bytes, const ReadOptions& options) const
{
    ImportedQuestions refused;
    const std::optional<QString> text = BankTextDecoder::decode(bytes, options.codePage, refused);
    if (!text)
        return refused;
    return readText(*text, options.header);
}

ImportedQuestions CsvFormat::readText(const QString& text, Header header) const
{
    TableQuestions table(header);
    // Each record moves straight into the table as it is parsed. The result is above 0 when a
    // quote was left open.
    const int openQuote = CsvTable::parse(text, separator(), [&](CsvTable::Record&& record) {
        table.add(std::move(record));
        return true;
    });
    ImportedQuestions result = table.finish();
    if (openQuote > 0) {
        // An open quote swallows the separators and lines after it, so none of the questions is
        // kept. Problems the table found stay in the list before this one.
        result.questions.clear();
        result.problems.append({{}, openQuote, u"引用符 (\") が閉じられていません"_s});
    }
    return result;
}

WrittenQuestions CsvFormat::write(const QList<ImportedQuestion>& questions) const
{
    // UTF-8 with a byte order mark, encoded straight into the file's bytes.
    return {CsvTable::write(TableQuestions::rowsOf(questions), separator(), "\xEF\xBB\xBF"), {}};
}

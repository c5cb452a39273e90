/*
 * Converts between the bytes of a question file and a list of questions, passing the text to
 * GiftFormat or CsvTable according to the format. Reading decodes first and refuses the file if
 * any byte cannot be decoded.
 */
#include "QuestionFile.h"

#include "CsvTable.h"
#include "GiftFormat.h"
#include "QuizDocument.h"
#include "TextDecoding.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QChar separatorFor(QuestionFile::Format format)
{
    return format == QuestionFile::Format::Tsv ? QChar(u'\t') : QChar(u',');
}

// GIFT holds the texts as the author means them; data.js keeps a backslash
// before each quote and apostrophe.
QString withoutQuoteEscapes(QString text)
{
    // Only these two pairs are changed: \"hi\" becomes "hi", and other backslashes stay.
    text.replace(u"\\\""_s, u"\""_s);
    text.replace(u"\\'"_s, u"'"_s);
    return text;
}

} // namespace

std::optional<QuestionFile::Format> QuestionFile::formatFor(const QString& path, const QString& name)
{
    // A given name wins over the ending. Case is ignored, so Quiz.CSV counts as csv.
    const QString key = name.isEmpty() ? path.section(u'.', -1).toLower() : name.toLower();
    if (key == u"csv"_s)
        return Format::Csv;
    if (key == u"tsv"_s || key == u"txt"_s)
        return Format::Tsv;
    if (key == u"gift"_s)
        return Format::Gift;
    return std::nullopt;
}

ImportedQuestions QuestionFile::read(QByteArray bytes, Format format, const CodePage& codePage, CsvTable::Header header)
{
    const DecodedText decoded = TextDecoding::decode(bytes, codePage);
    // Releases this copy of the raw bytes before the questions are built from the text.
    bytes = {};
    if (decoded.hadUndecodableBytes)
        return {{}, u"ﾌｧｲﾙに読めない文字が含まれています (UTF-8 でも Shift_JIS でもありません)"_s};
    if (format == Format::Gift)
        return GiftFormat::read(decoded.text);
    return CsvTable::questions(decoded.text, separatorFor(format), header);
}

QByteArray QuestionFile::write(const QList<ImportedQuestion>& questions, Format format)
{
    if (format == Format::Gift) {
        // Works on a copy, as the caller's list is const; the table branch below writes the texts
        // unchanged.
        QList<ImportedQuestion> plain = questions;
        for (ImportedQuestion& q : plain) {
            q.text = withoutQuoteEscapes(q.text);
            for (QString& choice : q.choices)
                choice = withoutQuoteEscapes(choice);
        }
        return "\xEF\xBB\xBF" + GiftFormat::write(plain).toUtf8();
    }
    // The second title must stay equal to the one CsvTable::isExportHeader compares with, or an
    // exported table read back would yield its header as a question.
    QStringList header{u"問題"_s, u"選択肢1(正解)"_s};
    for (int i = 2; i <= QuizDocument::ChoiceCapacity; ++i)
        header << u"選択肢"_s + QString::number(i);
    QList<QStringList> rows{header};
    for (const ImportedQuestion& q : questions)
        rows << (QStringList{q.text} + q.choices);
    return "\xEF\xBB\xBF" + CsvTable::write(rows, separatorFor(format)).toUtf8();
}

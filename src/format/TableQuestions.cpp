/*
 * Takes a table's rows one at a time, sets a header aside, cleans the cells, and hands each
 * question or refusal to the collector, whose result finish returns. The object remembers whether
 * the first row has passed, so each table needs its own. For writing, rowsOf puts a header on top
 * that isHeader recognises, so an exported table can be read back.
 */
#include "TableQuestions.h"

#include "ControlCharacters.h"
#include "QuizDocument.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A row's answers, the empty ones at its end left out.
QStringList answersOf(const CsvTable::Record& record)
{
    // Empty answers between others stay, so the choices keep their places: A, empty, B, empty
    // becomes A, empty, B.
    QStringList answers = record.cells.mid(1);
    while (!answers.isEmpty() && answers.last().isEmpty())
        answers.removeLast();
    return answers;
}

// Line breaks and control characters are all below a space or DEL: a cell
// without such a character, nearly every cell, is looked at once.
QString withPageBreaks(QString cell)
{
    if (!cell.contains(u'\n') && !cell.contains(u'\r'))
        return cell;
    // The pair goes first; otherwise a CR LF would turn into two breaks.
    cell.replace(u"\r\n"_s, u"\n"_s);
    cell.replace(u'\r', u'\n');
    cell.replace(u"\n"_s, u"<BR>"_s);
    return cell;
}

} // namespace

void TableQuestions::add(CsvTable::Record&& record)
{
    if (m_first) {
        // Cleared whatever the row turns out to be, so a later row that looks like a header is
        // still read as a question.
        m_first = false;
        const bool header = m_header == QuestionFormat::Header::First ||
                            (m_header == QuestionFormat::Header::Detect && isHeader(record.cells));
        if (header) {
            m_collector.result().skippedHeader = true;
            return;
        }
    }
    for (QString& cell : record.cells) {
        if (!ControlCharacters::mayHoldOne(cell))
            continue;
        // Breaks are turned into <BR> before the search for control characters, so a cell with
        // several lines is not refused for them.
        cell = withPageBreaks(cell);
        if (const QString control = ControlCharacters::find(cell); !control.isEmpty()) {
            return m_collector.refuse(record.row, u"ｾﾙに制御文字 (%1) が含まれています"_s.arg(control));
        }
    }
    QStringList answers = answersOf(record);
    if (record.overflow || answers.size() > QuizDocument::ChoiceCapacity) {
        return m_collector.refuse(record.row, u"答えが10個を超えています"_s);
    }
    m_collector.add({record.cells.value(0), std::move(answers), record.row});
}

QStringList TableQuestions::headerRow()
{
    QStringList header{u"問題"_s, u"選択肢1(正解)"_s};
    for (int i = 2; i <= QuizDocument::ChoiceCapacity; ++i)
        header << u"選択肢"_s + QString::number(i);
    return header;
}

bool TableQuestions::isHeader(const QStringList& cells)
{
    // The export's own second title is enough by itself, whatever the other cells hold.
    if (cells.value(1) == u"選択肢1(正解)"_s)
        return true;
    // Whole cells, as a teacher titles the columns: full-width letters,
    // digits and brackets read as their ASCII forms, English in any case.
    static const QRegularExpression question(u"^(問題|問題文|設問|質問|question)$"_s);
    static const QRegularExpression answer(u"^(正解|答え|解答|選択肢1|選択肢1\\(正解\\)|answer|correct)$"_s);
    static const QRegularExpression wrong(u"^((誤答|選択肢|不正解) ?[0-9]+|(誤答|不正解)|wrong( ?[0-9]+)?)$"_s);
    // The patterns are matched against this folded form: a full-width "Ａｎｓｗｅｒ" becomes "answer",
    // and full-width brackets become ASCII ones.
    const auto title = [](const QString& cell) {
        return cell.normalized(QString::NormalizationForm_KC).trimmed().toCaseFolded();
    };
    QStringList titles;
    for (const QString& cell : cells)
        titles << title(cell);
    while (!titles.isEmpty() && titles.last().isEmpty())
        titles.removeLast();
    // The size is tested first, which makes titles[0] and titles[1] valid to read.
    if (titles.size() < 2 || !question.match(titles[0]).hasMatch() || !answer.match(titles[1]).hasMatch())
        return false;
    // With just two titles the range is empty and the row counts as a header; an untitled column
    // in between is allowed.
    return std::all_of(titles.begin() + 2, titles.end(),
                       [](const QString& t) { return t.isEmpty() || wrong.match(t).hasMatch(); });
}

QList<QStringList> TableQuestions::rowsOf(const QList<ImportedQuestion>& questions)
{
    QList<QStringList> rows{headerRow()};
    rows.reserve(questions.size() + 1);
    for (const ImportedQuestion& q : questions)
        rows << (QStringList{q.text} + q.choices);
    return rows;
}

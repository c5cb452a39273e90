/*
 * Reads delimited text into questions and turns rows back into such text. parse walks the text
 * once and hands each finished row to a sink, so one row is held at a time. questions supplies
 * that sink: it passes over a header, checks the row and collects it, and stops the walk at the
 * first bad row. A refusal discards the questions gathered so far, so a caller gets either the
 * whole table or a reason.
 */
#include "CsvTable.h"

#include "ControlCharacters.h"
#include "QuizAssembly.h"
#include "QuizDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// A row's answers, the empty ones at its end left out.
QStringList answersOf(const CsvTable::Record& record)
{
    // Cell 0 is the question. Only the tail is trimmed, so the cells Q, a, "", c, "" give a, "", c
    // and the last answer keeps its place.
    QStringList answers = record.cells.mid(1);
    while (!answers.isEmpty() && answers.last().isEmpty())
        answers.removeLast();
    return answers;
}

// Why a row cannot be a question, or nothing.
QString rowProblem(const CsvTable::Record& record, const QStringList& answers)
{
    for (const QString& cell : record.cells) {
        if (cell.contains(u'\r') || cell.contains(u'\n'))
            return u"ｾﾙに改行が含まれています"_s;
        if (const QString control = ControlCharacters::find(cell); !control.isEmpty())
            return u"ｾﾙに制御文字 (%1) が含まれています"_s.arg(control);
    }
    // Eleven filled answers still fit in the twelve kept cells and show up in the size; anything
    // further out shows up only as overflow.
    if (record.overflow || answers.size() > QuizDocument::ChoiceCapacity)
        return u"答えが10個を超えています"_s;
    if (answers.value(0).isEmpty())
        return u"正解が空です"_s;
    return {};
}

QString quoted(const QString& cell, QChar separator)
{
    const bool plain =
        !cell.contains(separator) && !cell.contains(u'"') && !cell.contains(u'\r') && !cell.contains(u'\n');
    if (plain)
        return cell;
    QString q = cell;
    // Doubling comes before the outer quotes are added: a"b becomes "a""b".
    q.replace(u'"', u"\"\""_s);
    return u'"' + q + u'"';
}

} // namespace

QString CsvTable::parse(const QString& text, QChar separator, const std::function<bool(Record&&)>& sink)
{
    // A question, ten answers and one more to tell that a row has too many.
    constexpr qsizetype kept = 1 + QuizDocument::ChoiceCapacity + 1;
    Record record{1, {}, false};
    QString cell;
    qsizetype cellCount = 0;
    bool inQuotes = false;
    int quoteRow = 0;
    int row = 1;
    bool blank = true;
    auto endCell = [&] {
        if (!cell.isEmpty())
            blank = false;
        if (cellCount < kept)
            record.cells.append(cell);
        else if (!cell.isEmpty())
            record.overflow = true;
        cell.clear();
        ++cellCount;
    };
    auto endRecord = [&] {
        endCell();
        // A row whose kept cells are all empty never reaches the sink and lets the walk go on, yet
        // its number is used up, so later messages still match the spreadsheet.
        const bool go = blank || sink(std::move(record));
        record = {++row, {}, false};
        cellCount = 0;
        blank = true;
        return go;
    };
    // Text past the kept cells is dropped here and leaves only the flag behind, which bounds the
    // memory a very wide row can take.
    auto append = [&](QChar c) {
        if (cellCount < kept)
            cell.append(c);
        else
            record.overflow = true;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                // Inside quotes, a doubled quote stands for one and its second half is skipped. A
                // single quote ends the quoting but not the cell, so "ab"c reads as abc.
                if (i + 1 < n && text[i + 1] == u'"') {
                    append(u'"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                append(c);
            }
            continue;
        }
        if (c == u'"' && cell.isEmpty()) {
            inQuotes = true;
            quoteRow = row;
        } else if (c == separator) {
            endCell();
        } else if (isLineEnd(c)) {
            // CR LF counts as one line end; taken as two it would add an empty row and shift every
            // later row number.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            // A stop by the sink returns the same empty string as success, so the sink has to
            // record its own reason.
            if (!endRecord())
                return {};
        } else {
            append(c);
        }
    }
    if (inQuotes)
        return u"%1行目: 引用符 (\") が閉じられていません"_s.arg(quoteRow);
    // Picks up a last row without a line end. After a final line end both tests fail, so no extra
    // row appears.
    if (!cell.isEmpty() || cellCount > 0)
        endRecord();
    return {};
}

bool CsvTable::isExportHeader(const QStringList& cells)
{
    return cells.value(1) == u"選択肢1(正解)"_s;
}

ImportedQuestions CsvTable::questions(const QString& text, QChar separator, Header header)
{
    ImportedQuestions result;
    qsizetype count = 0;
    bool first = true;
    const QString unreadable = parse(text, separator, [&](Record&& record) {
        // Blank rows are filtered out before this point, so first means the first row with
        // content, not necessarily row 1.
        if (first) {
            first = false;
            if (header == Header::First || (header == Header::Detect && isExportHeader(record.cells))) {
                result.skippedHeader = true;
                return true;
            }
        }
        const QStringList answers = answersOf(record);
        const QString problem = rowProblem(record, answers);
        if (!problem.isEmpty()) {
            // Assigning the refusal also throws away the questions collected before this row.
            result = ImportedQuestions::refused(record.row, u"行目"_s, problem);
            return false;
        }
        // Past the limit the questions are only counted.
        if (++count <= QuizDocument::QuestionCapacity)
            result.questions.append({record.cells.first(), answers, record.row});
        return true;
    });
    if (!unreadable.isEmpty())
        return {{}, unreadable, false};
    if (!result.ok())
        return result;
    if (count > QuizDocument::QuestionCapacity)
        return {{}, QuizAssembly::tooManyQuestions(count), false};
    return result;
}

QString CsvTable::write(const QList<QStringList>& rows, QChar separator)
{
    QString out;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& cell : row)
            cells << quoted(cell, separator);
        out += cells.join(separator) + u"\r\n"_s;
    }
    return out;
}

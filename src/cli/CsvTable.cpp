#include "CsvTable.h"

#include "QuizDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isBlank(const QStringList& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.isEmpty(); });
}

QString quoted(const QString& cell, QChar separator)
{
    const bool plain =
        !cell.contains(separator) && !cell.contains(u'"') && !cell.contains(u'\r') && !cell.contains(u'\n');
    if (plain)
        return cell;
    QString q = cell;
    q.replace(u'"', u"\"\""_s);
    return u'"' + q + u'"';
}

} // namespace

QList<CsvTable::Record> CsvTable::parse(const QString& text, QChar separator)
{
    QList<Record> records;
    QStringList cells;
    QString cell;
    bool inQuotes = false;
    int row = 1;
    const qsizetype n = text.size();
    auto endRecord = [&] {
        cells.append(cell);
        cell.clear();
        records.append({row++, cells});
        cells.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    cell.append(u'"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                cell.append(c);
            }
            continue;
        }
        if (c == u'"' && cell.isEmpty()) {
            inQuotes = true;
        } else if (c == separator) {
            cells.append(cell);
            cell.clear();
        } else if (isLineEnd(c)) {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRecord();
        } else {
            cell.append(c);
        }
    }
    if (!cell.isEmpty() || !cells.isEmpty() || inQuotes)
        endRecord();
    return records;
}

bool CsvTable::isExportHeader(const QStringList& cells)
{
    return cells.value(1) == u"選択肢1(正解)"_s;
}

ImportedQuestions CsvTable::questions(const QList<Record>& records, Header header)
{
    ImportedQuestions result;
    for (qsizetype r = 0; r < records.size(); ++r) {
        const Record& record = records[r];
        if (r == 0 && (header == Header::First || (header == Header::Detect && isExportHeader(record.cells)))) {
            result.skippedHeader = true;
            continue;
        }
        if (isBlank(record.cells))
            continue;
        for (const QString& cell : record.cells) {
            if (cell.contains(u'\r') || cell.contains(u'\n'))
                return ImportedQuestions::refused(record.row, u"行目"_s, u"ｾﾙに改行が含まれています"_s);
        }
        QStringList answers = record.cells.mid(1);
        while (!answers.isEmpty() && answers.last().isEmpty())
            answers.removeLast();
        if (answers.size() > QuizDocument::ChoiceCapacity)
            return ImportedQuestions::refused(record.row, u"行目"_s, u"答えが10個を超えています"_s);
        if (answers.value(0).isEmpty())
            return ImportedQuestions::refused(record.row, u"行目"_s, u"正解が空です"_s);
        result.questions.append({record.cells.first(), answers, record.row});
    }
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

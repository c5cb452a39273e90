#pragma once

#include "CsvTable.h"
#include "ImportedQuestion.h"
#include "QuestionCollector.h"
#include "QuestionFormat.h"

#include <QStringList>

// Turns the rows of a table or a workbook into questions: the first cell the
// question, then the correct answer and the other choices in their places.
// A line break in a cell (Alt+Enter in a spreadsheet) is kept as a break of
// the page, since a quiz text is one line of HTML.
class TableQuestions
{
public:
    explicit TableQuestions(QuestionFormat::Header header) : m_header(header) {}

    void add(CsvTable::Record&& record);
    void problem(int row, const QString& text) { m_collector.problem(row, text); }
    ImportedQuestions finish() { return m_collector.finish(); }

    // The export's first row.
    static QStringList headerRow();
    // Whether a first row is a header: the export's own, or one whose cells
    // are the column titles teachers write (問題, 正解, 誤答1, …, or
    // Question, Answer, Wrong), whole cells compared, so that a first
    // question that merely begins with 問題 stays a question.
    static bool isHeader(const QStringList& cells);
    // The rows written for the questions: the header, then each question
    // with its places.
    static QList<QStringList> rowsOf(const QList<ImportedQuestion>& questions);

private:
    QuestionFormat::Header m_header;
    bool m_first = true;
    QuestionCollector m_collector;
};

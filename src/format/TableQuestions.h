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
    static bool isExportHeader(const QStringList& cells);
    // The rows written for the questions: the header, then each question
    // with its places.
    static QList<QStringList> rowsOf(const QList<ImportedQuestion>& questions);

private:
    QuestionFormat::Header m_header;
    bool m_first = true;
    QuestionCollector m_collector;
};

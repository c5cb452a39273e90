#pragma once

#include "ImportedQuestion.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Tables of questions as spreadsheets save them: comma- or tab-separated
// cells, quoted as RFC 4180 says (a quoted cell may hold the separator,
// doubled quotes and line breaks), one question per row.
class CsvTable
{
public:
    struct Record
    {
        int row; // counted from 1, as a spreadsheet numbers its rows
        // The first cells of the row: a question and its ten answers, and
        // one more; what lies beyond is only looked at, not kept.
        QStringList cells;
        // A cell beyond those kept holds something.
        bool overflow = false;
    };

    // Whether the first row is a header: by default only when it is the
    // export's own (its second cell "選択肢1(正解)"), so a table that starts
    // with a question beginning with 問題 loses nothing.
    enum class Header { Detect, First, None };

    // Reads the rows one by one, passing each that is not blank to the sink
    // until it returns false; memory stays small whatever the table's shape.
    // Says why the table cannot be read (a quote left open), or nothing.
    static QString parse(const QString& text, QChar separator, const std::function<bool(Record&&)>& sink);
    static ImportedQuestions questions(const QString& text, QChar separator, Header header = Header::Detect);
    static bool isExportHeader(const QStringList& cells);
    static QString write(const QList<QStringList>& rows, QChar separator);
};

#pragma once

#include "ImportedQuestion.h"

#include <QList>
#include <QString>
#include <QStringList>

// Tables of questions as spreadsheets save them: comma- or tab-separated
// cells, quoted as RFC 4180 says (a quoted cell may hold the separator,
// doubled quotes and line breaks), one question per row.
class CsvTable
{
public:
    struct Record
    {
        int row; // counted from 1, as a spreadsheet numbers its rows
        QStringList cells;
    };

    // Whether the first row is a header: by default only when it is the
    // export's own (its second cell "選択肢1(正解)"), so a table that starts
    // with a question beginning with 問題 loses nothing.
    enum class Header { Detect, First, None };

    static QList<Record> parse(const QString& text, QChar separator);
    static ImportedQuestions questions(const QList<Record>& records, Header header = Header::Detect);
    static bool isExportHeader(const QStringList& cells);
    static QString write(const QList<QStringList>& rows, QChar separator);
};

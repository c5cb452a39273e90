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

    static QList<Record> parse(const QString& text, QChar separator);
    // The questions of the rows; a first row whose first cell begins with
    // "問題" is a header.
    static ImportedQuestions questions(const QList<Record>& records);
    static QString write(const QList<QStringList>& rows, QChar separator);
};

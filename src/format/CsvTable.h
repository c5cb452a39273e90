#pragma once

#include <QByteArray>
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

    // Reads the rows one by one, passing each that is not blank to the sink
    // until it returns false; memory stays small whatever the table's shape.
    // A cell that starts with a quote but does not end as a quoted cell
    // ends is taken as written, its quotes kept. Returns the row of a quote
    // left open, which keeps the rest of the table from being read, or 0.
    static int parse(const QString& text, QChar separator, const std::function<bool(Record&&)>& sink);
    // The table in UTF-8 after prefix (a byte order mark), each cell encoded
    // as it is put.
    static QByteArray write(const QList<QStringList>& rows, QChar separator, QByteArrayView prefix = {});
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Writes rows of text as the one sheet of an Excel workbook (.xlsx).
class XlsxBookWriter
{
public:
    struct Result
    {
        QByteArray bytes;
        // Rows (counted from 1) with a cell longer than Excel holds.
        QList<int> tooLong;
        // Why no workbook could be made, or nothing.
        QString error;
    };

    // Excel's limit for the text of one cell.
    static constexpr qsizetype CellLimit = 32767;

    static Result write(const QString& sheetName, const QList<QStringList>& rows);
};

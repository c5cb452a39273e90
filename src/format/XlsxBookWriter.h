#pragma once

#include "WorkbookModule.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Writes rows of text as the one sheet of an Excel workbook (.xlsx).
class XlsxBookWriter
{
public:
    using Result = WorkbookModule::Book;

    // Excel's limit for the text of one cell.
    static constexpr qsizetype CellLimit = 32767;

    static Result write(const QString& sheetName, const QList<QStringList>& rows);
};

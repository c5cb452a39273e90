#pragma once

#include "CsvTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Excel workbooks are read and written by the workbook module, loaded on
// first use: only a command that touches a workbook loads the zip and
// workbook libraries.
class WorkbookModule
{
public:
    struct Book
    {
        QByteArray bytes;
        // Rows (counted from 1) with a cell longer than Excel holds.
        QList<int> tooLong;
        // Why no workbook could be made, or nothing.
        QString error;
    };
    using RowSink = std::function<void(CsvTable::Record&&)>;
    // What the module provides.
    struct Functions
    {
        QString (*read)(const QByteArray& workbook, const RowSink& sink);
        Book (*write)(const QString& sheetName, const QList<QStringList>& rows);
    };

    // The first sheet's rows that are not blank, to the sink; why the
    // workbook cannot be read, or nothing.
    static QString read(const QByteArray& workbook, const RowSink& sink);
    // Rows of text as the one sheet of a workbook (.xlsx).
    static Book write(const QString& sheetName, const QList<QStringList>& rows);

    // For a program that links the workbook code in rather than loading it.
    static void useLinked(const Functions* functions);
};

#define MONDORA_WORKBOOK_ENTRY "mondora_workbook_functions"

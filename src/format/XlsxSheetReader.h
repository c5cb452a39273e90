#pragma once

#include "CsvTable.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Reads the first sheet of an Excel workbook (.xlsx): the cells' texts as
// Excel shows them, shared and inline strings (without the reading aids
// Japanese Excel keeps beside them), numbers in Excel's general form,
// TRUE and FALSE, formulas by their last value; empty cells and rows as
// gaps. Nothing of the archive is unpacked beyond a fixed limit.
class XlsxSheetReader
{
public:
    static constexpr qint64 PartLimit = 256 * 1024 * 1024;

    // How a long sheet or long shared strings are read: also in stretches
    // on helper threads, taken where the reading in order comes to them, or
    // in order alone. Both read the same.
    enum class Helpers { Stretches, None };

    // Passes each row that is not blank to the sink. Says why the workbook
    // cannot be read, or nothing.
    static QString read(const QByteArray& workbook, const std::function<void(CsvTable::Record&&)>& sink,
                        Helpers helpers = Helpers::Stretches);
};

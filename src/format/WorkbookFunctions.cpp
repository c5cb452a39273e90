/*
 * Gathers the workbook reader and writer into one static table of function pointers, so callers
 * can reach them through a single address that stays valid.
 */
#include "WorkbookFunctions.h"

#include "XlsxBookWriter.h"
#include "XlsxSheetReader.h"

namespace {

QString read(const QByteArray& workbook, const WorkbookModule::RowSink& sink)
{
    return XlsxSheetReader::read(workbook, sink);
}

WorkbookModule::Book write(const QString& sheetName, const QList<QStringList>& rows)
{
    return XlsxBookWriter::write(sheetName, rows);
}

} // namespace

const WorkbookModule::Functions* workbookFunctions()
{
    static const WorkbookModule::Functions functions{&read, &write};
    return &functions;
}

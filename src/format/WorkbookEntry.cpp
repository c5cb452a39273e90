// The workbook module: workbooks read with libzip and written with
// libxlsxwriter, so that only a command that touches one loads them.
#include "WorkbookFunctions.h"

extern "C" Q_DECL_EXPORT const WorkbookModule::Functions* mondora_workbook_functions()
{
    return workbookFunctions();
}

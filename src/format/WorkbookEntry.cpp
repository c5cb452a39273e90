// The workbook module: workbooks read and written with libzip, so that
// only a command that touches one loads it.
#include "WorkbookFunctions.h"

extern "C" Q_DECL_EXPORT const WorkbookModule::Functions* mondora_workbook_functions()
{
    return workbookFunctions();
}

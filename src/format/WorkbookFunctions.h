#pragma once

#include "WorkbookModule.h"

// The workbook module's functions, for the module's entry point and for the
// programs that link the workbook code in.
const WorkbookModule::Functions* workbookFunctions();

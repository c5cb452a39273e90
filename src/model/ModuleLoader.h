#pragma once

#include <QString>
#include <QStringList>

// Finds and loads the program's own modules (the preview server, workbooks,
// zip archives), each with the libraries only it needs, beside the program
// in the build tree and where the installation puts them. A module once
// loaded stays for the life of the process: what it made may still be in use.
class ModuleLoader
{
public:
    // The module's entry point, or nothing with the places looked at and
    // why each failed in problem.
    static QFunctionPointer resolve(const QString& module, const char* entry, QString& problem);
    // Where the module is looked for, in order.
    static QStringList pathsOf(const QString& module);
    // Where a helper program of the program's own lies.
    static QString helperPath(const QString& program);
};

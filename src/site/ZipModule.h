#pragma once

#include "ZipWriter.h"

class ZipStream;

// Zip archives are built by the zip module, loaded on first use: only a
// command that writes a package loads the zip library.
class ZipModule
{
public:
    using Entry = ZipWriter::Entry;
    using Result = ZipWriter::Result;
    // What the module provides: an archive of entries made beforehand, or
    // one built as its entries are made, each part deflated beside the
    // making (a ZipStream, which finish lets go of).
    struct Functions
    {
        Result (*archive)(const QList<Entry>& entries);
        ZipStream* (*openStream)();
        qsizetype (*entry)(ZipStream* stream, const QString& name);
        void (*add)(ZipStream* stream, qsizetype entry, const QByteArray& bytes);
        Result (*finish)(ZipStream* stream);
    };

    // An archive of the entries, built in memory, names stored as UTF-8.
    static Result archive(const QList<Entry>& entries);
    // The module's functions, or nothing and why not.
    static const Functions* functions(QString& problem);
};

#define MONDORA_ZIP_ENTRY "mondora_zip_functions"

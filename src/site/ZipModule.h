#pragma once

#include "ZipWriter.h"

// Zip archives are built by the zip module, loaded on first use: only a
// command that writes a package loads the zip library.
class ZipModule
{
public:
    using Entry = ZipWriter::Entry;
    using Result = ZipWriter::Result;
    // What the module provides.
    struct Functions
    {
        Result (*archive)(const QList<Entry>& entries);
    };

    // An archive of the entries, built in memory, names stored as UTF-8.
    static Result archive(const QList<Entry>& entries);
};

#define MONDORA_ZIP_ENTRY "mondora_zip_functions"

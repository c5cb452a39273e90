#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Zip archives are built by the zip module, loaded on first use: only a
// command that writes a package loads the zip library.
class ZipModule
{
public:
    struct Entry
    {
        QString name;
        QByteArray bytes;
    };
    struct Result
    {
        QByteArray bytes;
        // Why the archive could not be built, or nothing.
        QString error;
        bool ok() const { return error.isEmpty(); }
    };
    // What the module provides.
    struct Functions
    {
        Result (*archive)(const QList<Entry>& entries);
    };

    // An archive of the entries, built in memory, names stored as UTF-8.
    static Result archive(const QList<Entry>& entries);
};

#define MONDORA_ZIP_ENTRY "mondora_zip_functions"

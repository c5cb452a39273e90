#pragma once

#include "ZipModule.h"

// A zip archive built in memory with libzip, so it reaches the disk in one
// atomic save like every other file. Names are stored as UTF-8.
class ZipWriter
{
public:
    using Entry = ZipModule::Entry;
    using Result = ZipModule::Result;

    static Result archive(const QList<Entry>& entries);
};

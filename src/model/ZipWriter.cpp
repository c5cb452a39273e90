/*
 * Hands each entry whole to one ZipStream, then waits in finish.
 */
#include "ZipWriter.h"

#include "ZipStream.h"

ZipWriter::Result ZipWriter::archive(const QList<Entry>& entries)
{
    ZipStream zip;
    for (const Entry& entry : entries)
        zip.add(zip.entry(entry.name), entry.bytes);
    return zip.finish();
}

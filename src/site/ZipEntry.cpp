// The zip module: archives built with zlib, so that only a command that
// writes a package loads it.
#include "ZipModule.h"
#include "ZipWriter.h"

extern "C" Q_DECL_EXPORT const ZipModule::Functions* mondora_zip_functions()
{
    static const ZipModule::Functions functions{&ZipWriter::archive};
    return &functions;
}

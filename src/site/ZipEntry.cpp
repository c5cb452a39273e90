// The zip module: archives built with ISA-L or zlib, so that only a command
// that writes a package loads them.
#include "ZipModule.h"
#include "ZipStream.h"
#include "ZipWriter.h"

namespace {

ZipStream* openStream()
{
    return new ZipStream;
}

qsizetype entry(ZipStream* stream, const QString& name)
{
    return stream->entry(name);
}

void add(ZipStream* stream, qsizetype entry, const QByteArray& bytes)
{
    stream->add(entry, bytes);
}

ZipModule::Result finish(ZipStream* stream)
{
    const std::unique_ptr<ZipStream> owned(stream);
    return owned->finish();
}

} // namespace

extern "C" Q_DECL_EXPORT const ZipModule::Functions* mondora_zip_functions()
{
    static const ZipModule::Functions functions{&ZipWriter::archive, &openStream, &entry, &add, &finish};
    return &functions;
}

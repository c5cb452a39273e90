#include "ZipWriter.h"

#include <zip.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QString reasonOf(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

struct SourceFree
{
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

// Adds every entry, deflated; returns libzip's reason on failure.
QString addEntries(zip_t* archive, const QList<ZipWriter::Entry>& entries)
{
    for (const ZipWriter::Entry& entry : entries) {
        // The buffer is only read at zip_close, while entries still holds it.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
        if (!data)
            return reasonOf(zip_get_error(archive));
        const zip_int64_t index =
            zip_file_add(archive, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(data);
            return reasonOf(zip_get_error(archive));
        }
        // The fastest level: on a quiz's text it costs a fifth of the
        // default's time for a package a tenth larger.
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) < 0)
            return reasonOf(zip_get_error(archive));
    }
    return {};
}

ZipWriter::Result readBack(zip_source_t* source)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_open(source) < 0)
        return {{}, reasonOf(zip_source_error(source))};
    if (zip_source_stat(source, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        zip_source_close(source);
        return {{}, reasonOf(zip_source_error(source))};
    }
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    if (read != zip_int64_t(stat.size))
        return {{}, reasonOf(zip_source_error(source))};
    return {bytes, {}};
}

} // namespace

ZipWriter::Result ZipWriter::archive(const QList<Entry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    Source source(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!source) {
        const QString reason = reasonOf(&error);
        zip_error_fini(&error);
        return {{}, reason};
    }
    zip_t* archive = zip_open_from_source(source.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        const QString reason = reasonOf(&error);
        zip_error_fini(&error);
        return {{}, reason};
    }
    zip_error_fini(&error);
    // The archive would free the source on close; it is read after that.
    zip_source_keep(source.get());
    QString problem = addEntries(archive, entries);
    if (!problem.isEmpty()) {
        zip_discard(archive);
        return {{}, problem};
    }
    if (zip_close(archive) < 0) {
        problem = reasonOf(zip_get_error(archive));
        zip_discard(archive);
        return {{}, problem};
    }
    return readBack(source.get());
}

#include "ZipContents.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>

QList<ZipContents::Entry> ZipContents::read(const QByteArray& whole)
{
    QList<Entry> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(whole.constData(), zip_uint64_t(whole.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        // Strictly: a name without the UTF-8 flag would be read as code page 437.
        zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_STRICT, &stat);
        Entry entry{QString::fromUtf8(stat.name), {}, stat.comp_method == ZIP_CM_DEFLATE, false};
        if (zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            // One byte more than the entry holds shows a stream that runs on.
            QByteArray room(qsizetype(stat.size) + 1, Qt::Uninitialized);
            const zip_int64_t n = zip_fread(file, room.data(), zip_uint64_t(room.size()));
            entry.bytes = room.first(qsizetype(std::max<zip_int64_t>(n, 0)));
            // libzip tells a wrong checksum only at a read past the end, if
            // at all: the bytes are checked against the directory's here.
            const bool checksumRight =
                (stat.valid & ZIP_STAT_CRC) && quint32(crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.constData()),
                                                             uInt(entry.bytes.size()))) == stat.crc;
            entry.whole = n == zip_int64_t(stat.size) && checksumRight;
            zip_fclose(file);
        }
        entries.append(entry);
    }
    zip_close(archive);
    return entries;
}

QMap<QString, QByteArray> ZipContents::byName(const QByteArray& archive)
{
    QMap<QString, QByteArray> entries;
    for (const Entry& entry : read(archive))
        entries.insert(entry.name, entry.bytes);
    return entries;
}

#pragma once

#include "FileWriteResult.h"

#include <QString>

#include <functional>

class QIODevice;

// Replaces a file without ever leaving a half-written one: the body goes to a
// temporary file in the same folder, which is renamed over the target only
// once everything was written. On failure the old file stays as it was.
class AtomicFileSaver
{
public:
    // Writes the body; returns false and sets the device's error on failure.
    using Body = std::function<bool(QIODevice&)>;

    static FileWriteResult save(const QString& path, const Body& body);
    static FileWriteResult save(const QString& path, const QByteArray& bytes);

    // Writes all the bytes, or reports why not.
    static bool writeAll(QIODevice& device, const QByteArray& bytes);
};

#pragma once

#include <QString>

// What became of one file the program was asked to write.
struct FileWriteResult
{
    enum Status { Written, Skipped, Failed };

    Status status = Written;
    QString path;
    // For Failed: the message for the author, naming the file and the reason.
    QString error;

    static FileWriteResult written(const QString& path) { return {Written, path, {}}; }
    static FileWriteResult skipped(const QString& path) { return {Skipped, path, {}}; }
    static FileWriteResult failed(const QString& path, const QString& error) { return {Failed, path, error}; }

    bool ok() const { return status != Failed; }
};

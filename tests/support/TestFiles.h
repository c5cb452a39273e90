#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing whole files in tests.
class TestFiles
{
public:
    // The file's bytes; empty when it cannot be read.
    static QByteArray read(const QString& path);
    // Replaces the file's bytes; fails the test when it cannot.
    static void write(const QString& path, const QByteArray& bytes);
};

#pragma once

#include <QByteArray>
#include <QString>

// Reads the expected files kept under tests/fixtures.
class Fixtures
{
public:
    static QString path(const QString& relative);
    static QByteArray read(const QString& relative);
};

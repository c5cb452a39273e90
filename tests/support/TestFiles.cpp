/*
 * Whole-file reads and writes for tests, of which only the write reports a failure.
 */
#include "TestFiles.h"

#include <QFile>
#include <QTest>

QByteArray TestFiles::read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestFiles::write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY2 returns from this function alone: the calling test runs on after the failure.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

/*
 * Finds fixtures under a folder fixed at build time.
 */
#include "Fixtures.h"

#include <QFile>

QString Fixtures::path(const QString& relative)
{
    return QStringLiteral(MONDORA_FIXTURES_DIR) + u'/' + relative;
}

QByteArray Fixtures::read(const QString& relative)
{
    QFile file(path(relative));
    // Aborts the test program, so a missing fixture cannot pass for an empty one.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read fixture %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    return file.readAll();
}

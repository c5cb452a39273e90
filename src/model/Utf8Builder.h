#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// A file's UTF-8 bytes put together part by part, each part encoded as it is
// put: the file's text is never held whole beside its bytes, which for a
// bank of a thousand questions spares a megabyte of fresh memory.
class Utf8Builder
{
public:
    // Room for the prefix (a byte order mark) and about that many UTF-16
    // units is made at once; more is made when a part needs it.
    explicit Utf8Builder(QByteArrayView prefix = {}, qsizetype units = 0);

    // Each part is encoded alone: a surrogate pair split between two parts
    // would become two "?".
    void append(QStringView text);
    // The bytes put so far; the builder is left empty.
    QByteArray take();

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

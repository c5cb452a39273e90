#pragma once

#include <QIODevice>

// A device that accepts a given number of bytes and then fails every write,
// like a disk that fills up halfway through a file.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 bytesBeforeFailure);

    QByteArray written() const { return m_written; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    qint64 m_room;
    QByteArray m_written;
};

/*
 * Counts a byte allowance down over successive writes and refuses every read.
 */
#include "FailingDevice.h"

using namespace Qt::Literals::StringLiterals;

FailingDevice::FailingDevice(qint64 bytesBeforeFailure) : m_room(bytesBeforeFailure) {}

qint64 FailingDevice::readData(char*, qint64)
{
    return -1;
}

qint64 FailingDevice::writeData(const char* data, qint64 size)
{
    if (m_room <= 0) {
        setErrorString(u"No space left on device"_s);
        return -1;
    }
    // With 5 bytes left, a write of 8 stores and reports 5; the next one fails.
    const qint64 n = qMin(size, m_room);
    m_written.append(data, n);
    m_room -= n;
    return n;
}

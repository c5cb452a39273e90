#include "AtomicFileSaver.h"

#include "FileErrors.h"

#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

FileWriteResult AtomicFileSaver::save(const QString& path, const Body& body)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, file.errorString()));
    if (!body(file)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, reason));
    }
    if (!file.commit())
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, file.errorString()));
    return FileWriteResult::written(path);
}

FileWriteResult AtomicFileSaver::save(const QString& path, const QByteArray& bytes)
{
    return save(path, [&bytes](QIODevice& device) { return writeAll(device, bytes); });
}

bool AtomicFileSaver::writeAll(QIODevice& device, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

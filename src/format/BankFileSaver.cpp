#include "BankFileSaver.h"

#include "AtomicFileSaver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

QString pathOf(const QString& folder, const BankFile& file)
{
    return QDir(folder).filePath(file.path);
}

bool holdsAlready(const QString& path, const QByteArray& bytes)
{
    QFile existing(path);
    if (existing.size() != bytes.size() || !existing.open(QIODevice::ReadOnly))
        return false;
    return existing.readAll() == bytes;
}

} // namespace

QStringList BankFileSaver::replaced(const QList<BankFile>& files, const QString& folder)
{
    QStringList paths;
    for (const BankFile& file : files) {
        const QString path = pathOf(folder, file);
        if (QFileInfo::exists(path) && !holdsAlready(path, file.bytes))
            paths << path;
    }
    return paths;
}

FileWriteResult BankFileSaver::save(const QList<BankFile>& files, const QString& folder)
{
    for (const BankFile& file : files) {
        const QString path = pathOf(folder, file);
        if (holdsAlready(path, file.bytes))
            continue;
        const QString parent = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(parent))
            return FileWriteResult::failed(path,
                                           u"ﾌｫﾙﾀﾞ \"%1\" を作れませんでした"_s.arg(QDir::toNativeSeparators(parent)));
        if (FileWriteResult saved = AtomicFileSaver::save(path, file.bytes); !saved.ok())
            return saved;
    }
    return {};
}

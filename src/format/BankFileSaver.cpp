/*
 * Stores a bank's files below the quiz folder. replaced() lets the caller find out beforehand what
 * would be overwritten, since save() replaces without asking. Both build paths the same way and
 * pass over files whose bytes already match.
 */
#include "BankFileSaver.h"

#include "AtomicFileSaver.h"
#include "InputFile.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

QString pathOf(const QString& folder, const BankFile& file)
{
    return QDir(folder).filePath(file.path);
}

} // namespace

QStringList BankFileSaver::replaced(const QList<BankFile>& files, const QString& folder)
{
    QStringList paths;
    for (const BankFile& file : files) {
        const QString path = pathOf(folder, file);
        if (QFileInfo::exists(path) && !InputFile::holds(path, file.bytes))
            paths << path;
    }
    return paths;
}

FileWriteResult BankFileSaver::save(const QList<BankFile>& files, const QString& folder)
{
    for (const BankFile& file : files) {
        const QString path = pathOf(folder, file);
        if (InputFile::holds(path, file.bytes))
            continue;
        const QString parent = QFileInfo(path).absolutePath();
        // A file's path may name subfolders, which must exist before the save. mkpath() also
        // succeeds when they are already there.
        if (!QDir().mkpath(parent))
            return FileWriteResult::failed(path,
                                           u"ﾌｫﾙﾀﾞ \"%1\" を作れませんでした"_s.arg(QDir::toNativeSeparators(parent)));
        // The first failure ends the loop, so later files are not tried.
        if (FileWriteResult saved = AtomicFileSaver::save(path, file.bytes); !saved.ok())
            return saved;
    }
    return {};
}

#include "PreviewModule.h"

#include "PreviewModuleConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

using namespace Qt::Literals::StringLiterals;

namespace {

// The factory of the loaded module, or the reason there is none. A module
// is never unloaded: services it made may still be running.
PreviewServiceFactory loadFactory(QString& problem)
{
    static PreviewServiceFactory factory = nullptr;
    if (factory)
        return factory;
    QStringList reasons;
    for (const QString& path : PreviewModule::pathsLookedAt()) {
        if (!QFileInfo::exists(path)) {
            reasons << QDir::toNativeSeparators(path);
            continue;
        }
        auto* library = new QLibrary(path);
        factory = reinterpret_cast<PreviewServiceFactory>(library->resolve(MONDORA_PREVIEW_FACTORY));
        if (factory)
            return factory;
        reasons << QDir::toNativeSeparators(path) + u" ("_s + library->errorString() + u')';
        delete library;
    }
    problem = u"ﾌﾟﾚﾋﾞｭｰ用のﾓｼﾞｭｰﾙを読み込めませんでした。探した場所:\r\n"_s + reasons.join(u"\r\n"_s);
    return nullptr;
}

} // namespace

QStringList PreviewModule::pathsLookedAt()
{
    const QDir program(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(program.filePath(QStringLiteral(MONDORA_PREVIEW_MODULE_RELATIVE_PATH)))};
}

std::unique_ptr<PreviewService> PreviewModule::serve(const QString& folder, QString& problem)
{
    const PreviewServiceFactory factory = loadFactory(problem);
    if (!factory)
        return nullptr;
    return std::unique_ptr<PreviewService>(factory(folder));
}

/*
 * Resolves the preview module's factory through ModuleLoader and has it make the service for a
 * folder.
 */
#include "PreviewModule.h"

#include "ModuleLoader.h"

using namespace Qt::Literals::StringLiterals;

QStringList PreviewModule::pathsLookedAt()
{
    return ModuleLoader::pathsOf(u"mondora-preview"_s);
}

std::unique_ptr<PreviewService> PreviewModule::serve(const QString& folder, QString& problem)
{
    QString where;
    const auto factory = reinterpret_cast<PreviewServiceFactory>(
        ModuleLoader::resolve(u"mondora-preview"_s, MONDORA_PREVIEW_FACTORY, where));
    // The places searched go into the message, and problem is set only on this path.
    if (!factory) {
        problem = u"ﾌﾟﾚﾋﾞｭｰ用のﾓｼﾞｭｰﾙを読み込めませんでした。探した場所:\r\n"_s + where;
        return nullptr;
    }
    return std::unique_ptr<PreviewService>(factory(folder));
}

#include "ZipModule.h"

#include "ModuleLoader.h"

using namespace Qt::Literals::StringLiterals;

ZipModule::Result ZipModule::archive(const QList<Entry>& entries)
{
    using EntryPoint = const Functions* (*)();
    QString where;
    const auto entry = reinterpret_cast<EntryPoint>(ModuleLoader::resolve(u"mondora-zip"_s, MONDORA_ZIP_ENTRY, where));
    if (!entry)
        return {{}, u"zip 用のﾓｼﾞｭｰﾙを読み込めませんでした。探した場所:\r\n"_s + where};
    return entry()->archive(entries);
}

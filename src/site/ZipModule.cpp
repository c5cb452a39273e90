/*
 * Finds the zip module's entry function through the loader and passes calls on to the function
 * table it returns.
 */
#include "ZipModule.h"

#include "ModuleLoader.h"

using namespace Qt::Literals::StringLiterals;

const ZipModule::Functions* ZipModule::functions(QString& problem)
{
    using EntryPoint = const Functions* (*)();
    QString where;
    // The cast is unchecked, so the exported function must have exactly this signature. On
    // failure, where supplies the places listed in problem.
    const auto entry = reinterpret_cast<EntryPoint>(ModuleLoader::resolve(u"mondora-zip"_s, MONDORA_ZIP_ENTRY, where));
    if (!entry) {
        problem = u"zip 用のﾓｼﾞｭｰﾙを読み込めませんでした。探した場所:\r\n"_s + where;
        return nullptr;
    }
    return entry();
}

ZipModule::Result ZipModule::archive(const QList<Entry>& entries)
{
    QString problem;
    const Functions* zip = functions(problem);
    return zip ? zip->archive(entries) : Result{{}, problem};
}

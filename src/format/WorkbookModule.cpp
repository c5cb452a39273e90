/*
 * Passes workbook reads and writes on to a table of functions, either the one set by useLinked or
 * one resolved from the separate module. When neither is there, the caller gets a text listing the
 * places searched.
 */
#include "WorkbookModule.h"

#include "ModuleLoader.h"

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace {

std::atomic<const WorkbookModule::Functions*> linked{nullptr};

using Entry = const WorkbookModule::Functions* (*)();

const WorkbookModule::Functions* functions(QString& problem)
{
    // A linked table wins and the loader is never asked, so useLinked has to run before the first
    // read or write.
    if (const WorkbookModule::Functions* in = linked.load())
        return in;
    QString where;
    const auto entry =
        reinterpret_cast<Entry>(ModuleLoader::resolve(u"mondora-workbook"_s, MONDORA_WORKBOOK_ENTRY, where));
    if (entry)
        return entry();
    problem = u"Excel ﾌﾞｯｸ用のﾓｼﾞｭｰﾙを読み込めませんでした。探した場所:\r\n"_s + where;
    return nullptr;
}

} // namespace

QString WorkbookModule::read(const QByteArray& workbook, const RowSink& sink)
{
    QString problem;
    const Functions* module = functions(problem);
    return module ? module->read(workbook, sink) : problem;
}

WorkbookModule::Book WorkbookModule::write(const QString& sheetName, const QList<QStringList>& rows)
{
    QString problem;
    const Functions* module = functions(problem);
    // The problem goes into the book's error, with no bytes and no row numbers.
    if (!module)
        return {{}, {}, problem};
    return module->write(sheetName, rows);
}

void WorkbookModule::useLinked(const Functions* functions)
{
    linked.store(functions);
}

/*
 * Keeps one table of commands, each row pairing a syntax with a function that makes the command.
 * Look-up by name and the usage text both walk this table, so a row added to it appears in both.
 * The caller passes a row's own syntax back into make, and the command then refers to it.
 */
#include "CliCommands.h"

#include "CheckCommand.h"
#include "ExportCommand.h"
#include "ImportCommand.h"
#include "OfflineCommand.h"
#include "ScormCommand.h"
#include "SheetCommand.h"
#include "SiteCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Fits commands built from the syntax, the two streams and the code page. ServeCommand also takes
// the browser and the serving loop, so its row is written out by hand.
template <class Command>
CliCommands::Row row()
{
    return {Command::syntax(),
            [](const CommandSyntax& syntax, const CliCommands::Tools& t) -> std::unique_ptr<CliCommand> {
                return std::make_unique<Command>(syntax, t.out, t.err, t.codePage);
            }};
}

} // namespace

const QList<CliCommands::Row>& CliCommands::all()
{
    // Static, because named returns pointers into the list and commands keep references to a row's
    // syntax.
    static const QList<Row> rows{
        row<ImportCommand>(),
        row<ExportCommand>(),
        row<SiteCommand>(),
        row<OfflineCommand>(),
        row<ScormCommand>(),
        row<SheetCommand>(),
        row<CheckCommand>(),
        {ServeCommand::syntax(),
         [](const CommandSyntax& syntax, const Tools& t) -> std::unique_ptr<CliCommand> {
             return std::make_unique<ServeCommand>(syntax, t.out, t.err, t.codePage, t.browser, t.serving);
         }},
    };
    return rows;
}

const CliCommands::Row* CliCommands::named(const QString& name)
{
    for (const Row& row : all()) {
        if (row.syntax.name == name)
            return &row;
    }
    return nullptr;
}

QString CliCommands::usage()
{
    QString text = u"使い方: mondora-cli <ｺﾏﾝﾄﾞ> [引数]\n\nｺﾏﾝﾄﾞ:\n"_s;
    for (const Row& row : all()) {
        // Wrapped lines get the same two extra spaces as the first one, which keeps the synopsis's
        // own indentation intact.
        text += u"  "_s + row.syntax.synopsis(96).replace(u"\n"_s, u"\n  "_s) + u'\n';
        text += u"      "_s + row.syntax.summary + u'\n';
    }
    text += u"\n  ｺﾏﾝﾄﾞ --help  ｺﾏﾝﾄﾞの引数とｵﾌﾟｼｮﾝを説明します。\n"_s
            u"  -h, --help     この説明を表示します。\n"_s
            u"  -v, --version  ﾊﾞｰｼﾞｮﾝを表示します。\n"_s;
    return text;
}

/*
 * Checks a bash completion script, a manual page and the program's own help output against the
 * rows of CliCommands::all(). Most tests are data-driven: everyCommand_data supplies one row per
 * command, and the test compares that row's syntax with text from cli(), which runs CliApplication
 * in this process, or from sourceFile(), which reads the packaging files from the source tree. The
 * packaging files are picked apart with regular expressions, so their layout matters as well as
 * their words. A last test works the other way round and looks for commands the table does not
 * have.
 */
#include "CliApplication.h"
#include "CliCommands.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

QString sourceFile(const QString& path)
{
    // The path is fixed at build time, so the test reads the source tree and not an installed
    // copy. A file that cannot be opened gives the same empty string as an empty file; callers
    // notice it by isEmpty() or by a pattern that finds nothing.
    QFile file(QStringLiteral(MONDORA_SOURCE_DIR) + u'/' + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString dashed(const QString& name)
{
    // Option names carry no dashes in the table: "o" becomes "-o" and "output" becomes "--output".
    return (name.size() == 1 ? u"-"_s : u"--"_s) + name;
}

// Every name of every option of the command, dashed.
QSet<QString> optionNames(const CommandSyntax& syntax)
{
    QSet<QString> names;
    for (const CommandOption& option : syntax.options) {
        for (const QString& name : option.names)
            names << dashed(name);
    }
    return names;
}

QSet<QString> words(const QString& text)
{
    // Skipping empty parts keeps doubled or trailing spaces from adding an empty word. As a set,
    // the result ignores order and repetition.
    const QStringList list = text.split(u' ', Qt::SkipEmptyParts);
    return {list.begin(), list.end()};
}

// The manual page's words for an option: "\-\-per\-run" is "--per-run".
QString unescaped(QString text)
{
    return text.replace(u"\\-"_s, u"-"_s);
}

struct Run
{
    int code;
    QString out;
    QString err;
};

Run cli(const QStringList& arguments)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The program name goes first, as in argv, so the arguments given here start at index 1.
    const int code = CliApplication(outStream, errStream).execute(QStringList{u"mondora-cli"_s} + arguments);
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

} // namespace

Q_DECLARE_METATYPE(const CliCommands::Row*)

// The table of commands is the one list: the usage, each command's help, the
// shell completion and the manual page name the same commands and options.
class TestCommandTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test does not run a slot ending in _data as a test. Each test below finds its rows
    // through a slot of its own name plus _data, which forwards here.
    void everyCommand_data();
    void usageNamesTheCommandAndItsOptions();
    void usageNamesTheCommandAndItsOptions_data() { everyCommand_data(); }
    void helpOfTheCommand();
    void helpOfTheCommand_data() { everyCommand_data(); }
    void completionOffersTheCommandAndItsOptions();
    void completionOffersTheCommandAndItsOptions_data() { everyCommand_data(); }
    void manualPageListsTheCommandAndItsOptions();
    void manualPageListsTheCommandAndItsOptions_data() { everyCommand_data(); }
    void completionAndManualPageHaveNoOtherCommands();
};

void TestCommandTable::everyCommand_data()
{
    QTest::addColumn<const CliCommands::Row*>("row");
    // The column holds the address of the row, not a copy, so the list behind all() has to outlive
    // this loop.
    for (const CliCommands::Row& row : CliCommands::all())
        QTest::newRow(qPrintable(row.syntax.name)) << &row;
}

void TestCommandTable::usageNamesTheCommandAndItsOptions()
{
    QFETCH(const CliCommands::Row*, row);
    const Run run = cli({u"--help"_s});
    QCOMPARE(run.code, 0);
    const QString usage = run.out;
    // The line break, the indent and the closing space make this match a whole name at the start
    // of an entry, not the beginning of a longer name or a mention within a sentence.
    const qsizetype at = usage.indexOf(u"\n  "_s + row->syntax.name + u' ');
    // A command with nothing after its name ends its line there, so a line break is accepted in
    // place of the space.
    QVERIFY2(at >= 0 || usage.contains(u"\n  "_s + row->syntax.name + u'\n'), qPrintable(row->syntax.name));
    QVERIFY(usage.contains(row->syntax.summary));
    // Cuts out the text between the name and the summary, so that an option shown only for another
    // command does not count for this one.
    const QString entry = usage.mid(at, usage.indexOf(row->syntax.summary, at) - at);
    for (const CommandOption& option : row->syntax.options)
        QVERIFY2(entry.contains(option.synopsis()), qPrintable(option.synopsis()));
}

void TestCommandTable::helpOfTheCommand()
{
    QFETCH(const CliCommands::Row*, row);
    for (const QString& flag : {u"--help"_s, u"-h"_s}) {
        const Run run = cli({row->syntax.name, flag});
        // Help that was asked for is normal output: it goes to the output stream and leaves the
        // error stream empty.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
        QVERIFY(run.out.startsWith(u"使い方: mondora-cli "_s + row->syntax.name));
        for (const CommandSyntax::Argument& argument : row->syntax.arguments)
            QVERIFY2(run.out.contains(u"\n  "_s + argument.name + u' '), qPrintable(argument.name));
        for (const CommandOption& option : row->syntax.options) {
            QVERIFY2(run.out.contains(u"\n  "_s + option.shown() + u' '), qPrintable(option.shown()));
            QVERIFY(run.out.contains(option.description));
        }
    }
}

void TestCommandTable::completionOffersTheCommandAndItsOptions()
{
    QFETCH(const CliCommands::Row*, row);
    const QString script = sourceFile(u"packaging/mondora-cli.bash-completion"_s);
    QVERIFY(!script.isEmpty());

    // Matches the command's branch in a shell case statement, such as NAME) options="...", and
    // captures the list between the quotes. The name, the parenthesis and the assignment have to
    // stay on one line.
    const QRegularExpression commandLine(u"\\n\\s+"_s + row->syntax.name + u"\\) options=\"([^\"]*)\""_s);
    const QRegularExpressionMatch offered = commandLine.match(script);
    QVERIFY2(offered.hasMatch(), qPrintable(row->syntax.name));
    // The row's options are joined by --help, which helpOfTheCommand tries on each command.
    // Comparing sets fails both for an option the script lacks and for one the table no longer
    // has.
    const QSet<QString> expected = optionNames(row->syntax) + QSet<QString>{u"--help"_s};
    QCOMPARE(words(offered.captured(1)), expected);

    // What comes after each option that takes a value.
    for (const CommandOption& option : row->syntax.options) {
        if (option.value == CommandOption::Value::None)
            continue;
        // Finds the branch whose label includes the long name, alone or among alternatives: in
        // "-o|--output)" the first group takes "-o|". The third group is the body up to ";;", and
        // since it excludes semicolons, a body with a single one in it is not matched.
        const QRegularExpression branch(u"\\n\\s+([-|a-z]*[|\\s])?"_s +
                                        QRegularExpression::escape(dashed(option.longName())) +
                                        u"(\\|[-|a-z]*)?\\)\\n([^;]*);;"_s);
        const QRegularExpressionMatch found = branch.match(script);
        QVERIFY2(found.hasMatch(), qPrintable(option.longName()));
        const QString body = found.captured(3);
        switch (option.value) {
        case CommandOption::Value::Word: {
            // A fixed choice of words has to be offered in full and with nothing added.
            const QRegularExpressionMatch list = QRegularExpression(u"compgen -W \"([^\"]*)\""_s).match(body);
            QVERIFY2(list.hasMatch(), qPrintable(option.longName()));
            QCOMPARE(words(list.captured(1)), QSet<QString>(option.words.begin(), option.words.end()));
            break;
        }
        case CommandOption::Value::File:
            QVERIFY2(body.contains(u"compgen -f"_s), qPrintable(option.longName()));
            break;
        // Other kinds of value have no list to offer, so their branch must not call compgen.
        default:
            QVERIFY2(!body.contains(u"compgen"_s), qPrintable(option.longName()));
        }
    }
}

void TestCommandTable::manualPageListsTheCommandAndItsOptions()
{
    QFETCH(const CliCommands::Row*, row);
    const QString page = sourceFile(u"packaging/mondora-cli.1"_s);
    QVERIFY(!page.isEmpty());

    // The synopsis: from ".B mondora-cli NAME" to its ".br".
    const qsizetype start = page.indexOf(u"\n.B mondora-cli "_s + row->syntax.name + u'\n');
    QVERIFY2(start >= 0, qPrintable(row->syntax.name));
    // Unescaping comes first because the pattern below looks for plain dashes, while the page
    // writes them as "\-".
    const QString synopsis = unescaped(page.mid(start, page.indexOf(u"\n.br\n"_s, start) - start));
    QSet<QString> listed;
    // The lookbehind refuses a dash that follows a letter, digit or dash. So "--per-run" is taken
    // once and whole, without a second match at "-run", and the "-cli" of the program's name is
    // not taken for an option.
    QRegularExpressionMatchIterator dashes =
        QRegularExpression(u"(?<![\\w-])(--?[a-z][-a-z]*)"_s).globalMatch(synopsis);
    while (dashes.hasNext())
        listed << dashes.next().captured(1);
    QSet<QString> expected;
    // The synopsis shows an option under its first name only, unlike the completion, which has to
    // offer all of them.
    for (const CommandOption& option : row->syntax.options)
        expected << dashed(option.names.first());
    QCOMPARE(listed, expected);

    // Each option's entry names the commands that take it.
    const QString options = unescaped(page.mid(page.indexOf(u".SH OPTIONS"_s)));
    for (const CommandOption& option : row->syntax.options) {
        // An entry is a .TP line, a line in bold with the option's names, then a .RB line with the
        // commands in parentheses, which are captured. The lookahead stops "--out" from matching
        // the entry of "--output".
        const QRegularExpression entry(u"\\n\\.TP\\n\\.B[IR]? [^\\n]*"_s +
                                       QRegularExpression::escape(dashed(option.longName())) +
                                       u"(?![-a-z])[^\\n]*\\n\\.RB \\(([^)]*)\\)"_s);
        const QRegularExpressionMatch found = entry.match(options);
        QVERIFY2(found.hasMatch(), qPrintable(option.longName()));
        // The name has to be a whole word: between spaces, before a line break, or at either end
        // of the captured list.
        QVERIFY2(found.captured(1).contains(u' ' + row->syntax.name + u' ') ||
                     found.captured(1).contains(u' ' + row->syntax.name + u'\n') ||
                     QRegularExpression(u"(^| )"_s + row->syntax.name + u"( |$)"_s).match(found.captured(1)).hasMatch(),
                 qPrintable(option.longName() + u": "_s + found.captured(1)));
    }
}

void TestCommandTable::completionAndManualPageHaveNoOtherCommands()
{
    // The tests above go through the table row by row, so they cannot see a command that exists
    // only in the script or the page. Comparing whole sets can.
    QSet<QString> commands;
    for (const CliCommands::Row& row : CliCommands::all())
        commands << row.syntax.name;

    const QString script = sourceFile(u"packaging/mondora-cli.bash-completion"_s);
    const QRegularExpressionMatch first =
        QRegularExpression(u"COMP_CWORD\" -eq 1 \\]; then\\n\\s+COMPREPLY=\\(\\$\\(compgen -W \"([^\"]*)\""_s)
            .match(script);
    QVERIFY(first.hasMatch());
    // The first word may also be one of these two options, which are not commands and have no row.
    const QSet<QString> offered = commands + QSet<QString>{u"--help"_s, u"--version"_s};
    QCOMPARE(words(first.captured(1)), offered);

    const QString page = sourceFile(u"packaging/mondora-cli.1"_s);
    QSet<QString> inSynopsis;
    // Only word characters are captured, so a command name with a hyphen would be missed and fail
    // the comparison. A match takes the line breaks on both sides, so two such lines need another
    // line, such as .br, between them.
    QRegularExpressionMatchIterator named = QRegularExpression(u"\\n\\.B mondora-cli (\\w+)\\n"_s).globalMatch(page);
    while (named.hasNext())
        inSynopsis << named.next().captured(1);
    QCOMPARE(inSynopsis, commands);
}

QTEST_GUILESS_MAIN(TestCommandTable)
#include "tst_CommandTable.moc"

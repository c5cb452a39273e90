/*
 * Derives the usage line, the help text and the parser's set-up from one description of a command,
 * so they agree on names and values. When a command runs, addTo prepares the parser and
 * spreadValues rewrites the arguments into the form that parser takes.
 */
#include "CommandSyntax.h"

#include <QCommandLineParser>

using namespace Qt::Literals::StringLiterals;

namespace {

QString dashed(const QString& name)
{
    // The length decides: "o" becomes "-o" and "output" becomes "--output".
    return (name.size() == 1 ? u"-"_s : u"--"_s) + name;
}

QString valuesOf(const CommandOption& option)
{
    return option.value == CommandOption::Value::None ? QString() : u' ' + option.valueName;
}

} // namespace

QString CommandOption::shown() const
{
    QStringList all;
    for (const QString& name : names)
        all << dashed(name);
    return all.join(u", "_s) + valuesOf(*this);
}

QString CommandOption::synopsis() const
{
    // Takes the first name where longName() takes the last, so an option needs at least one name,
    // with the long one at the end.
    const QString text = dashed(names.first()) + valuesOf(*this);
    return required ? text : u'[' + text + u']';
}

const CommandOption* CommandSyntax::option(const QString& longName) const
{
    for (const CommandOption& o : options) {
        if (o.longName() == longName)
            return &o;
    }
    return nullptr;
}

QString CommandSyntax::synopsis(int width) const
{
    QStringList words{name};
    for (const Argument& argument : arguments)
        words << argument.name;
    for (const CommandOption& o : options)
        words << o.synopsis();
    // Lines up continuation lines with the first word after the name: six spaces for "check".
    const QString indent(name.size() + 1, u' ');
    QString text;
    qsizetype lineStart = 0;
    for (const QString& word : std::as_const(words)) {
        if (!text.isEmpty()) {
            // The 1 is the space before the word. With a width of 10, "check" and "data.js" give 5
            // + 1 + 7 = 13, so the line breaks. An option and its value are one word here and stay
            // together; a word wider than the line is not split.
            if (text.size() - lineStart + 1 + word.size() > width) {
                text += u'\n' + indent;
                // Set to where the indentation begins, so that the indentation counts towards the
                // width.
                lineStart = text.size() - indent.size();
            } else {
                text += u' ';
            }
        }
        text += word;
    }
    return text;
}

QString CommandSyntax::help() const
{
    QString text =
        u"使い方: mondora-cli "_s + synopsis(90).replace(u"\n"_s, u"\n             "_s) + u"\n"_s + summary + u"\n"_s;
    if (!arguments.isEmpty()) {
        text += u"\n引数:\n"_s;
        for (const Argument& argument : arguments)
            text += u"  "_s + argument.name.leftJustified(24) + u' ' + argument.description + u'\n';
    }
    text += u"\nｵﾌﾟｼｮﾝ:\n"_s;
    for (const CommandOption& o : options)
        text += u"  "_s + o.shown().leftJustified(24) + u' ' + o.description + u'\n';
    // Help is not among the options, so it is added by hand here and in addTo.
    text += u"  "_s + u"-h, --help"_s.leftJustified(24) + u" この説明を表示します。\n"_s;
    return text;
}

void CommandSyntax::addTo(QCommandLineParser& parser) const
{
    // The name comes first because the parser sees it as the first positional argument.
    parser.addPositionalArgument(name, summary);
    for (const Argument& argument : arguments)
        parser.addPositionalArgument(argument.name, argument.description);
    for (const CommandOption& o : options) {
        QCommandLineOption option(o.names, o.description);
        // A value name is what makes the parser expect a value; without one the option is a plain
        // switch.
        if (o.value != CommandOption::Value::None)
            option.setValueName(o.valueName);
        parser.addOption(option);
    }
    parser.addOption(QCommandLineOption({u"h"_s, u"help"_s}, u"この説明を表示します。"_s));
}

QStringList CommandSyntax::spreadValues(const QStringList& arguments) const
{
    QStringList spread;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const CommandOption* pair = nullptr;
        for (const CommandOption& o : options) {
            // Only the long name standing as a word of its own is matched; a short name or
            // "--name=A" passes through unchanged.
            if (o.valueCount == 2 && argument == dashed(o.longName()))
                pair = &o;
        }
        // Both values must follow. For "site --timer-images A B", i is 1 and 3 is still within the
        // four words, so the option is written once before each value, and i moves on past B. With
        // B absent the words stay as they are, and CliCommand::parse reports the wrong number of
        // values.
        if (pair && i + 2 < arguments.size()) {
            spread << argument << arguments[i + 1] << argument << arguments[i + 2];
            i += 2;
            continue;
        }
        spread << argument;
    }
    return spread;
}

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;

// One option of a mondora-cli command, as data: the parser, the usage text,
// the command's --help, the shell completion and the manual page all follow
// from it.
struct CommandOption
{
    // What the option's value is, for the completion: a file name, one of a
    // fixed list of words, or free text.
    enum class Value { None, File, Word, Text };

    QStringList names{}; // without dashes: {"o", "output"}
    QString description{};
    Value value = Value::None;
    QString valueName{}; // shown in the usage: "data.js", "N", "A B" for two values
    QStringList words{}; // the values a Word option takes
    // Options that take two values ("--timer-images A B") are given twice
    // to the parser, once for each.
    int valueCount = 1;
    bool required = false;

    QString longName() const { return names.last(); }
    QString shown() const;    // "-o, --output data.js"
    QString synopsis() const; // "-o data.js" or "[--settings data.js]"
};

// One command: its name, what it does, its arguments and its options.
struct CommandSyntax
{
    struct Argument
    {
        QString name{};
        QString description{};
    };

    QString name{};
    QString summary{};
    QList<Argument> arguments{};
    QList<CommandOption> options{};

    const CommandOption* option(const QString& longName) const;
    // "import QUESTIONS -o data.js [--settings data.js] …", wrapped after
    // `width` characters with the following lines indented.
    QString synopsis(int width = 100) const;
    // What `mondora-cli <command> --help` prints.
    QString help() const;
    // The parser for the command's options, --help among them.
    void addTo(QCommandLineParser& parser) const;
    // Two-valued options written as "--name A B" become "--name A --name B",
    // as the parser takes them.
    QStringList spreadValues(const QStringList& arguments) const;
};

#pragma once

#include "CommandSyntax.h"

#include <QString>

class QCommandLineParser;
struct QuizSettings;

// The quiz settings as options of mondora-cli import, held to the rules of
// the settings window: a run of 1 to 1000 questions, a time limit of 1 to
// 100 seconds or none, one of the three answer reports, addresses without
// the characters the pages cannot hold. Texts are given as the author would
// type them; they are escaped when the quiz is stored.
class SettingsOptions
{
public:
    static QList<CommandOption> options();
    // What is wrong with the options given, one line; empty when nothing is.
    static QString problem(const QCommandLineParser& parser);
    // Puts the options given into the fields; the options have no problem.
    static void apply(const QCommandLineParser& parser, QuizSettings& fields);
};

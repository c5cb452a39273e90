#pragma once

#include <QString>

// One question or message for the author, described fully enough that any
// prompter (a message box, the command line, a test script) can show it.
struct Prompt
{
    // ActionCancel: a button named by `action` (answered Yes) and Cancel (No);
    // ActionOk: the action's button and OK (answered Ok).
    enum class Buttons { Ok, YesNo, ActionCancel, ActionOk };
    enum class Icon { None, Question, Information, Warning };
    enum class Answer { Ok, Yes, No };

    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultAnswer = Answer::Ok;
    QString action;

    // Yes and No with the question icon, Yes the default unless told.
    static Prompt yesNo(const QString& title, const QString& text, Answer defaultAnswer = Answer::Yes);
    // The action's button and Cancel, with the warning icon, Cancel the default.
    static Prompt actionOrCancel(const QString& title, const QString& text, const QString& action);
    // The action's button and OK, with the information icon, OK the default.
    static Prompt actionOrOk(const QString& title, const QString& text, const QString& action);
    // An OK button only.
    static Prompt notice(const QString& title, const QString& text, Icon icon = Icon::None);

    bool operator==(const Prompt&) const = default;
};

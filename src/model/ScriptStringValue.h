#pragma once

#include <QString>

// The text a script sees for a string literal's contents as data.js holds
// them: \" \' \\ and the other escapes of JavaScript read as the characters
// they stand for (\n, \t, \xHH, \uXXXX, \u{...}); a backslash before any
// other character stands for that character.
class ScriptStringValue
{
public:
    static QString of(const QString& literal);
};

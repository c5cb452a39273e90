#pragma once

#include <QByteArray>
#include <QString>

class CodePage;

// Script escapes for characters that the code page cannot hold: \uXXXX with
// four upper-case hex digits, two of them (a surrogate pair) beyond the BMP.
// The browser turns them back into the character.
class UnicodeEscape
{
public:
    static QByteArray escape(char32_t c);
    // Turns back the escapes that escape() makes: those of characters the
    // code page cannot hold. Every other backslash stays as it stands.
    static QString unescapeUnwritable(const QString& text, const CodePage& codePage);
};

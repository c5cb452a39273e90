#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

class CodePage;

// The encoding the quiz's files are written in. Shift_JIS is what every
// quiz has always been written in and stays the default; UTF-8 with a byte
// order mark is for hosts that declare UTF-8 for every page, since only a
// byte order mark outranks what a server declares.
class SiteEncoding
{
public:
    enum Kind { ShiftJis, Utf8 };

    static QByteArray byteOrderMark();
    // A page's text; for UTF-8 with the byte order mark in front.
    static QByteArray encode(QStringView text, Kind kind, const CodePage& codePage);
    // A text in UTF-8 as the code page would show it: the characters that
    // look alike in the JIS and Microsoft tables in their Microsoft forms,
    // so both encodings of a file hold the same text.
    static QByteArray utf8(QStringView text);
    // The same at the end of out, in the room it has or grows to.
    static void appendUtf8(QStringView text, QByteArray& out);
    // The name given on the command line: "shift_jis" or "utf-8".
    static QString name(Kind kind);
    static std::optional<Kind> named(const QString& name);
    // What the author reads in the output folder step.
    static QString label(Kind kind);
};

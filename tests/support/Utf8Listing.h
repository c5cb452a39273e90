#pragma once

#include <QByteArray>

// The UTF-8 twin of an expected Shift_JIS file: the same text, line for line,
// with a byte order mark; the \uXXXX escapes that data.js needs in the code
// page stand as the characters they name.
class Utf8Listing
{
public:
    static QByteArray of(const QByteArray& shiftJis);
};

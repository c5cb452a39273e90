#pragma once

#include "ImportedQuestion.h"

#include <QByteArray>
#include <QString>

#include <optional>

class CodePage;

// The text of a table or a GIFT file: UTF-8 or code page 932 as the file
// tells, or UTF-16 after its byte order mark; nothing, with the problem
// noted, when it is none of them.
class BankTextDecoder
{
public:
    static std::optional<QString> decode(const QByteArray& bytes, const CodePage& codePage, ImportedQuestions& refused);
};

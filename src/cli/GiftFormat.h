#pragma once

#include "ImportedQuestion.h"

#include <QList>
#include <QString>

// Moodle's GIFT text format, for the two kinds of question the quiz knows:
// multiple choice {=right ~wrong …} and short answer {=answer}. Titles
// (::title::) and comment lines (//) are passed over on reading; the escapes
// \~ \= \# \{ \} \: are honoured both ways.
class GiftFormat
{
public:
    static ImportedQuestions read(const QString& text);
    // questions hold the texts as the author means them, quotes unescaped.
    static QString write(const QList<ImportedQuestion>& questions);
};

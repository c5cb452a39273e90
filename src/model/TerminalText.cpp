/*
 * Turns CR LF into LF before lone CR, avoiding doubled breaks.
 */
#include "TerminalText.h"

using namespace Qt::Literals::StringLiterals;

QString TerminalText::of(QString message)
{
    message.replace(u"\r\n"_s, u"\n"_s);
    message.replace(u'\r', u'\n');
    return message;
}

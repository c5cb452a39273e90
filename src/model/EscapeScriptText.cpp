#include "EscapeScriptText.h"

namespace {

// Only the character right before the quote counts, looked at after the
// backslashes already inserted to its left, which is the last one written.
QString escapeOne(const QString& text, QChar quote)
{
    QString w;
    w.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == quote && (w.isEmpty() || w.back() != u'\\'))
            w.append(u'\\');
        w.append(c);
    }
    return w;
}

} // namespace

QString EscapeScriptText(const QString& text)
{
    // Most texts hold neither character and are shared, not copied.
    if (!text.contains(u'"') && !text.contains(u'\''))
        return text;
    return escapeOne(escapeOne(text, u'"'), u'\'');
}

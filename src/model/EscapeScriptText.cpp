#include "EscapeScriptText.h"

namespace {

bool isEscapable(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'\\';
}

} // namespace

QString EscapeScriptText(const QString& text)
{
    // Most texts hold none of the three characters and are shared, not copied.
    if (!text.contains(u'"') && !text.contains(u'\'') && !text.contains(u'\\'))
        return text;
    QString w;
    w.reserve(text.size() + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            w.append(u'\\');
            // A pair the text already holds is kept; a backslash alone means itself.
            if (i + 1 < n && isEscapable(text[i + 1]))
                w.append(text[++i]);
            else
                w.append(u'\\');
        } else if (c == u'"' || c == u'\'') {
            w.append(u'\\');
            w.append(c);
        } else {
            w.append(c);
        }
    }
    return w;
}

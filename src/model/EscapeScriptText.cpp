#include "EscapeScriptText.h"

#include "UnitSearch.h"

namespace {

bool isEscapable(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'\\';
}

} // namespace

QString EscapeScriptText(const QString& text)
{
    // Most texts hold none of the three characters and are shared, not copied.
    if (UnitSearch::findAny(text, 0, std::array<char16_t, 3>{u'"', u'\'', u'\\'}) < 0)
        return text;
    // Every character becomes at most two.
    QString w(text.size() * 2, Qt::Uninitialized);
    QChar* out = w.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            *out++ = u'\\';
            // A pair the text already holds is kept; a backslash alone means itself.
            *out++ = i + 1 < n && isEscapable(text[i + 1]) ? text[++i] : QChar(u'\\');
        } else if (c == u'"' || c == u'\'') {
            *out++ = u'\\';
            *out++ = c;
        } else {
            *out++ = c;
        }
    }
    w.truncate(out - w.constData());
    // Texts are kept for as long as the quiz is open: no room held for nothing.
    if (w.capacity() - w.size() > 64)
        w.squeeze();
    return w;
}

#include "ShownText.h"

#include "EscapeScriptText.h"

namespace {

bool startsPair(QChar c)
{
    return c == u'\\' || c == u'"' || c == u'\'';
}

} // namespace

QString ShownText::of(const QString& kept)
{
    // The stored form holds only whole pairs, each showing its second character.
    const QString stored = EscapeScriptText(kept);
    if (!stored.contains(u'\\'))
        return stored;
    QString shown(stored.size(), Qt::Uninitialized);
    QChar* out = shown.data();
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == u'\\' && i + 1 < stored.size())
            ++i;
        *out++ = stored[i];
    }
    shown.truncate(out - shown.constData());
    // Texts are kept for as long as the quiz is open: no room held for nothing.
    if (shown.capacity() - shown.size() > 64)
        shown.squeeze();
    return shown;
}

QString ShownText::kept(const QString& shown)
{
    if (!shown.contains(u'\\'))
        return shown;
    QString kept;
    kept.reserve(shown.size() + 8);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        kept.append(shown[i]);
        if (shown[i] == u'\\' && i + 1 < shown.size() && startsPair(shown[i + 1]))
            kept.append(u'\\');
    }
    return kept;
}

#include "ShownText.h"

#include "UnitSearch.h"

namespace {

bool startsPair(QChar c)
{
    return c == u'\\' || c == u'"' || c == u'\'';
}

// Most texts hold no backslash and are shared as they are.
bool holdsBackslash(const QString& text)
{
    return UnitSearch::findAny(text, 0, std::array<char16_t, 1>{u'\\'}) >= 0;
}

} // namespace

QString ShownText::of(const QString& kept)
{
    // As the stored form shows it: a backslash before a backslash or a quote
    // makes a pair that shows the second character; any other backslash
    // shows itself.
    if (!holdsBackslash(kept))
        return kept;
    QString shown(kept.size(), Qt::Uninitialized);
    QChar* out = shown.data();
    const qsizetype n = kept.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (kept[i] == u'\\' && i + 1 < n && startsPair(kept[i + 1]))
            ++i;
        *out++ = kept[i];
    }
    shown.truncate(out - shown.constData());
    return shown;
}

QString ShownText::kept(const QString& shown)
{
    if (!holdsBackslash(shown))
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

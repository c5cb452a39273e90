#include "Excerpt.h"

QString Excerpt::of(const QString& text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    qsizetype cut = most;
    // A character beyond the BMP is never cut in half.
    if (text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut) + u'\u2026';
}

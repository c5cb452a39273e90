#include "ScriptStringScan.h"

using namespace Qt::Literals::StringLiterals;

qsizetype ScriptStringScan::find(QStringView line, QStringView needle, qsizetype from)
{
    if (needle.isEmpty())
        return from <= line.size() ? from : -1;
    const QChar first = needle.front();
    for (qsizetype p = line.indexOf(first, from); p >= 0; p = line.indexOf(first, p + 1)) {
        if (line.sliced(p).startsWith(needle))
            return p;
    }
    return -1;
}

qsizetype ScriptStringScan::findEnd(QStringView line, qsizetype from, QStringView end)
{
    const qsizetype n = line.size();
    for (qsizetype i = std::max<qsizetype>(from, 0); i < n; ++i) {
        const QChar c = line[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'"' && line.sliced(i).startsWith(end)) {
            return i;
        }
    }
    return -1;
}

qsizetype ScriptStringScan::splitList(QStringView line, qsizetype from, QStringView tail, QStringList& texts,
                                      qsizetype maxTexts)
{
    QStringList found;
    const qsizetype n = line.size();
    const char16_t* units = line.utf16();
    qsizetype start = from;
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = units[i];
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c != u'"')
            continue;
        if (line.sliced(i).startsWith(u"\",\"")) {
            if (found.size() < maxTexts)
                found.append(line.sliced(start, i - start).toString());
            start = i + 3;
            i += 2;
            continue;
        }
        // The first quote that is neither escaped nor a separator closes the list.
        if (!line.sliced(i).startsWith(tail))
            return -1;
        if (found.size() < maxTexts)
            found.append(line.sliced(start, i - start).toString());
        texts = std::move(found);
        return i;
    }
    return -1;
}

#include "ScriptStringScan.h"

using namespace Qt::Literals::StringLiterals;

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
    qsizetype start = from;
    for (qsizetype i = from; i < n; ++i) {
        const QChar c = line[i];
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

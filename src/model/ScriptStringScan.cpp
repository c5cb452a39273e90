#include "ScriptStringScan.h"

#include "UnitSearch.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A text ends at a quote, and a backslash takes the unit after it along.
constexpr std::array<char16_t, 2> quoteOrEscape{u'"', u'\\'};

} // namespace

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
    for (qsizetype i = UnitSearch::findAny(line, from, quoteOrEscape); i >= 0;
         i = UnitSearch::findAny(line, i + 1, quoteOrEscape)) {
        if (line[i] == u'\\')
            ++i;
        else if (line.sliced(i).startsWith(end))
            return i;
    }
    return -1;
}

qsizetype ScriptStringScan::splitList(QStringView line, qsizetype from, QStringView tail, QStringList& texts,
                                      qsizetype maxTexts)
{
    QStringList found;
    // A choice line's few texts without growing the list; a longer list grows.
    found.reserve(std::min<qsizetype>(maxTexts, 16));
    qsizetype start = from;
    for (qsizetype i = UnitSearch::findAny(line, from, quoteOrEscape); i >= 0;
         i = UnitSearch::findAny(line, i + 1, quoteOrEscape)) {
        if (line[i] == u'\\') {
            ++i;
            continue;
        }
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

#include "ScriptStringScan.h"

#include "UnitSearch.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A text ends at a quote, and a backslash takes the unit after it along.
constexpr std::array<char16_t, 2> quoteOrEscape{u'"', u'\\'};

// Whether what stands at p is what, compared in place: the marks looked for
// are a few units long, and a call into Qt would cost more than they do.
bool holdsAt(QStringView line, qsizetype p, QStringView what)
{
    if (line.size() - p < what.size())
        return false;
    for (qsizetype k = 0; k < what.size(); ++k) {
        if (line[p + k] != what[k])
            return false;
    }
    return true;
}

} // namespace

qsizetype ScriptStringScan::find(QStringView line, QStringView needle, qsizetype from)
{
    if (needle.isEmpty())
        return from <= line.size() ? from : -1;
    const QChar first = needle.front();
    for (qsizetype p = line.indexOf(first, from); p >= 0; p = line.indexOf(first, p + 1)) {
        if (holdsAt(line, p, needle))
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
        else if (holdsAt(line, i, end))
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
        if (holdsAt(line, i, u"\",\"")) {
            if (found.size() < maxTexts)
                found.append(line.sliced(start, i - start).toString());
            start = i + 3;
            i += 2;
            continue;
        }
        // The first quote that is neither escaped nor a separator closes the list.
        if (!holdsAt(line, i, tail))
            return -1;
        if (found.size() < maxTexts)
            found.append(line.sliced(start, i - start).toString());
        texts = std::move(found);
        return i;
    }
    return -1;
}

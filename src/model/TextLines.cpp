#include "TextLines.h"

#include "UnitSearch.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

TextLines::TextLines(QString text) : m_text(std::move(text))
{
    const QStringView all(m_text);
    const qsizetype n = all.size();
    // A line ends at the first line feed or carriage return, found by one
    // search of eight units at a time; a return is a break of its own
    // unless a feed follows it.
    static constexpr std::array<char16_t, 2> breaks{u'\n', u'\r'};
    qsizetype start = 0;
    for (qsizetype i = UnitSearch::findAny(all, 0, breaks); i >= 0; i = UnitSearch::findAny(all, start, breaks)) {
        const qsizetype end = all[i] == u'\r' && i + 1 < n && all[i + 1] == u'\n' ? i + 1 : i;
        m_starts.push_back(quint32(start));
        start = end + 1;
    }
    m_lastEndsInBreak = start == n;
    if (start < n)
        m_starts.push_back(quint32(start));
}

TextLines::TextLines(const QStringList& lines) : TextLines(lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n') {}

// A line ends where the next begins, less its line break; only the last line
// may have none.
QStringView TextLines::operator[](qsizetype i) const
{
    const qsizetype start = m_starts[size_t(i)];
    const bool last = i + 1 == size();
    const qsizetype next = last ? m_text.size() : qsizetype(m_starts[size_t(i + 1)]);
    qsizetype end = next;
    if (!last || m_lastEndsInBreak) {
        end = next - 1;
        if (m_text[end] == u'\n' && end - 1 >= start && m_text[end - 1] == u'\r')
            --end;
    }
    return QStringView(m_text).sliced(start, end - start);
}

QStringList TextLines::toList() const
{
    QStringList lines;
    lines.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        lines.append((*this)[i].toString());
    return lines;
}

#include "TextLines.h"

using namespace Qt::Literals::StringLiterals;

TextLines::TextLines(QString text) : m_text(std::move(text))
{
    const QStringView all(m_text);
    const qsizetype n = all.size();
    // Line feeds and carriage returns are found by the fast search for one
    // character; a return is a break of its own unless a feed follows it.
    qsizetype nextFeed = all.indexOf(u'\n');
    qsizetype nextReturn = all.indexOf(u'\r');
    qsizetype start = 0;
    while (start < n) {
        if (nextFeed >= 0 && nextFeed < start)
            nextFeed = all.indexOf(u'\n', start);
        if (nextReturn >= 0 && nextReturn < start)
            nextReturn = all.indexOf(u'\r', start);
        qsizetype end;
        if (nextReturn >= 0 && (nextFeed < 0 || nextReturn < nextFeed))
            end = nextReturn + 1 < n && all[nextReturn + 1] == u'\n' ? nextReturn + 1 : nextReturn;
        else if (nextFeed >= 0)
            end = nextFeed;
        else
            break;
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

#include "TextLines.h"

using namespace Qt::Literals::StringLiterals;

TextLines::TextLines(QString text) : m_text(std::move(text))
{
    const qsizetype n = m_text.size();
    const QChar* data = m_text.constData();
    // Counted first, so the starts take exactly the room they need.
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i] == u'\n' || (data[i] == u'\r' && (i + 1 == n || data[i + 1] != u'\n')))
            ++breaks;
    }
    m_starts.reserve(size_t(breaks + 1));
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (c != u'\r' && c != u'\n')
            continue;
        m_starts.push_back(quint32(start));
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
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

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// A text and where its lines start, without a copy of each line: a file of
// millions of short lines costs four bytes a line beyond its text (files
// are far below 4 GiB characters). CR LF, a lone CR and a lone LF each end
// a line; the line ends are not part of the lines.
class TextLines
{
public:
    TextLines() = default;
    explicit TextLines(QString text);
    // Lines given one by one, as tests and callers with a list have them.
    TextLines(const QStringList& lines);

    qsizetype size() const { return qsizetype(m_starts.size()); }
    bool isEmpty() const { return m_starts.empty(); }
    QStringView operator[](qsizetype i) const;
    QStringList toList() const;

    bool operator==(const TextLines& other) const { return toList() == other.toList(); }

private:
    QString m_text;
    std::vector<quint32> m_starts;
    bool m_lastEndsInBreak = true;
};

/*
 * Builds display text from problems, leaving out the parts of a place that are not known.
 */
#include "ProblemReport.h"

#include "TerminalText.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

QString ProblemReport::forTerminal(const QList<Problem>& problems)
{
    QString out;
    for (const Problem& p : problems) {
        QString place = p.file;
        if (p.line > 0)
            place += u':' + QString::number(p.line);
        // The line feed is added after TerminalText has handled the line, so it stays a real line
        // end.
        out += TerminalText::of(place.isEmpty() ? p.text : place + u": "_s + p.text) + u'\n';
    }
    return out;
}

QString ProblemReport::located(const Problem& problem)
{
    if (problem.line <= 0)
        return problem.text;
    // The text goes in last, so a "%1" within it is left alone.
    return u"%1行目: %2"_s.arg(problem.line).arg(problem.text);
}

QString ProblemReport::forMessage(const QList<Problem>& problems)
{
    QStringList lines;
    for (const Problem& p : problems)
        lines << located(p);
    return lines.join(u"\r\n"_s);
}

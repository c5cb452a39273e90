#include "GiftWriter.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// What Moodle takes for markup of its own: \ # = ~ { } : and line breaks.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\r')
            continue;
        if (c == u'\n') {
            out += u"\\n"_s;
            continue;
        }
        if (u"\\#=~{}:"_s.contains(c))
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

// A text that starts like a format marker gets Moodle's own marker first,
// which Moodle drops, so the rest stays text.
QString protectedText(const QString& text)
{
    static const QRegularExpression marker(u"^\\[(html|plain|moodle|markdown)\\]"_s);
    const QString out = escaped(text);
    return marker.match(text).hasMatch() ? u"[moodle]"_s + out : out;
}

bool startsWithWeight(const QString& text)
{
    static const QRegularExpression weight(u"^\\s*%-*[0-9]{1,2}\\.?[0-9]*%"_s);
    return weight.match(text).hasMatch();
}

// Why Moodle would read the question as another one, or nothing.
QString problemOf(const ImportedQuestion& q)
{
    const QString right = q.choices.value(0);
    bool anyWrong = false;
    for (qsizetype j = 1; j < q.choices.size(); ++j) {
        if (q.choices[j].isEmpty())
            continue;
        anyWrong = true;
        if (startsWithWeight(q.choices[j]))
            return u"選択肢「%1」は %…% で始まるため、Moodle は部分点として読みます"_s.arg(q.choices[j]);
    }
    if (anyWrong)
        return {};
    if (right.contains(u"->"_s))
        return u"正解に -> があるため、Moodle は組み合わせ問題として読みます"_s;
    if (startsWithWeight(right))
        return u"正解が %…% で始まるため、Moodle は部分点として読みます"_s;
    return {};
}

QString questionText(int number, const ImportedQuestion& q)
{
    QStringList parts{u'=' + protectedText(q.choices.value(0))};
    for (qsizetype j = 1; j < q.choices.size(); ++j) {
        if (!q.choices[j].isEmpty())
            parts << u'~' + protectedText(q.choices[j]);
    }
    return u"::Q%1::"_s.arg(number) + protectedText(q.text) + u" {"_s + parts.join(u' ') + u"}\n\n"_s;
}

} // namespace

WrittenQuestions GiftWriter::write(const QList<ImportedQuestion>& questions)
{
    WrittenQuestions written;
    QString out;
    int number = 1;
    for (const ImportedQuestion& q : questions) {
        if (const QString problem = problemOf(q); !problem.isEmpty())
            written.problems.append({{}, 0, u"%1問目: "_s.arg(number) + problem});
        else
            out += questionText(number, q);
        ++number;
    }
    if (written.ok())
        written.bytes = "\xEF\xBB\xBF" + out.toUtf8();
    return written;
}

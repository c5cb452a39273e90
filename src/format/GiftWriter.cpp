#include "GiftWriter.h"

#include "UnitSearch.h"
#include "Utf8Builder.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// What Moodle takes for markup of its own: \ # = ~ { } : and line breaks.
bool isMarkup(char16_t c)
{
    switch (c) {
    case u'\\':
    case u'#':
    case u'=':
    case u'~':
    case u'{':
    case u'}':
    case u':':
        return true;
    default:
        return false;
    }
}

// Written into room for the worst case, each character becoming two at most.
// Most texts hold none of the marks and are kept as they are, found so by a
// search of eight units at a time.
QString escaped(const QString& text)
{
    static constexpr std::array<char16_t, 9> marks{u'\\', u'#', u'=', u'~', u'{', u'}', u':', u'\r', u'\n'};
    const qsizetype first = UnitSearch::findAny(text, 0, marks);
    if (first < 0)
        return text;
    QString out(text.size() * 2, Qt::Uninitialized);
    char16_t* p = std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), first,
                              reinterpret_cast<char16_t*>(out.data()));
    for (const QChar ch : QStringView(text).sliced(first)) {
        const char16_t c = ch.unicode();
        if (c == u'\r')
            continue;
        if (c == u'\n') {
            *p++ = u'\\';
            *p++ = u'n';
            continue;
        }
        if (isMarkup(c))
            *p++ = u'\\';
        *p++ = c;
    }
    out.truncate(p - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

// A text that starts like a format marker gets Moodle's own marker first,
// which Moodle drops, so the rest stays text.
QString protectedText(const QString& text)
{
    static const QRegularExpression marker(u"^\\[(html|plain|moodle|markdown)\\]"_s);
    const QString out = escaped(text);
    return text.startsWith(u'[') && marker.match(text).hasMatch() ? u"[moodle]"_s + out : out;
}

bool startsWithWeight(const QString& text)
{
    static const QRegularExpression weight(u"^\\s*%-*[0-9]{1,2}\\.?[0-9]*%"_s);
    // Most texts hold no percent sign at all, and then cannot match.
    return UnitSearch::findAny(text, 0, std::array<char16_t, 1>{u'%'}) >= 0 && weight.match(text).hasMatch();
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

// The question as Moodle reads it, put at the end of out: "::Q1::text {=right
// ~wrong ~wrong}" and a blank line.
void appendQuestion(Utf8Builder& out, int number, const ImportedQuestion& q)
{
    out.append(u"::Q");
    out.append(QString::number(number));
    out.append(u"::");
    out.append(protectedText(q.text));
    out.append(u" {=");
    out.append(protectedText(q.choices.value(0)));
    for (qsizetype j = 1; j < q.choices.size(); ++j) {
        if (!q.choices[j].isEmpty()) {
            out.append(u" ~");
            out.append(protectedText(q.choices[j]));
        }
    }
    out.append(u"}\n\n");
}

// Room for the file's text, escapes aside, so that it is not grown again
// and again.
qsizetype roomFor(const QList<ImportedQuestion>& questions)
{
    qsizetype room = 0;
    for (const ImportedQuestion& q : questions) {
        room += q.text.size() + 24;
        for (const QString& choice : q.choices)
            room += choice.size() + 2;
    }
    return room;
}

} // namespace

WrittenQuestions GiftWriter::write(const QList<ImportedQuestion>& questions)
{
    WrittenQuestions written;
    Utf8Builder out("\xEF\xBB\xBF", roomFor(questions));
    int number = 1;
    for (const ImportedQuestion& q : questions) {
        if (const QString problem = problemOf(q); !problem.isEmpty())
            written.problems.append({{}, 0, u"%1問目: "_s.arg(number) + problem});
        else
            appendQuestion(out, number, q);
        ++number;
    }
    if (written.ok())
        written.bytes = out.take();
    return written;
}

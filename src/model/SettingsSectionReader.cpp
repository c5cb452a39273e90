#include "SettingsSectionReader.h"

#include "DataJsText.h"
#include "ScriptStringScan.h"

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

struct SimpleMarker
{
    QString text;
    QString end;
    QString QuizSettings::*field;
};

const QString plainEnd = u";"_s;
const QString quotedEnd = u"\";"_s;

// In the order every line is tested; the comment array comes between msg and msg2.
const SimpleMarker leadingMarkers[] = {
    {u"var EndQ_N="_s, plainEnd, &QuizSettings::EndQ_N},    {u"var timeC="_s, plainEnd, &QuizSettings::timeC},
    {u"var Max_T="_s, plainEnd, &QuizSettings::Max_T},      {u"var imgN=\""_s, quotedEnd, &QuizSettings::imgN},
    {u"var imgN2=\""_s, quotedEnd, &QuizSettings::imgN2},   {u"var ans="_s, plainEnd, &QuizSettings::ans},
    {u"var B_pass=\""_s, quotedEnd, &QuizSettings::B_pass}, {u"var msg=\""_s, quotedEnd, &QuizSettings::msg},
};
const SimpleMarker trailingMarkers[] = {
    {u"var msg2=\""_s, quotedEnd, &QuizSettings::msg2},
    {u"var tM=\""_s, quotedEnd, &QuizSettings::tM},
    {u"var fM=\""_s, quotedEnd, &QuizSettings::fM},
};

const QString commentMarker = u"var comment=new Array(\""_s;
const QString separator = u"\",\""_s;
const QString commentEnd = u"\");"_s;
// The first rank comment starts right after the marker of a line that begins with it.
constexpr qsizetype firstCommentPosition = 23;

enum class Found { No, Read, Unreadable };

// The value ends at its end text, looked for from the value's start; a quoted
// value ends at the first quote that no backslash escapes, so an escaped
// quote before a semicolon stays in the text. An older file's lone backslash
// before the closing quote is read as it always was. A line without its end
// text is passed over.
qsizetype valueEnd(QStringView line, qsizetype from, const QString& end)
{
    if (end == plainEnd)
        return line.indexOf(end, from);
    const qsizetype e = ScriptStringScan::findEnd(line, from, end);
    return e >= 0 ? e : line.indexOf(end, from);
}

// Every marker begins with "var ": where the line holds a marker, it holds
// it at one of these, which are found once for all the markers.
QList<qsizetype> varPlaces(QStringView line)
{
    QList<qsizetype> places;
    for (qsizetype p = ScriptStringScan::find(line, u"var "); p >= 0; p = ScriptStringScan::find(line, u"var ", p + 4))
        places.append(p);
    return places;
}

// The first place of the marker in the line, or -1.
qsizetype placeOf(QStringView line, const QList<qsizetype>& places, QStringView marker)
{
    for (const qsizetype p : places) {
        if (line.sliced(p).startsWith(marker))
            return p;
    }
    return -1;
}

Found readSimple(QStringView line, const QList<qsizetype>& places, const SimpleMarker& marker, QuizSettings& fields)
{
    const qsizetype p = placeOf(line, places, marker.text);
    if (p < 0)
        return Found::No;
    const qsizetype from = p + marker.text.size();
    const qsizetype e = valueEnd(line, from, marker.end);
    if (e < from)
        return Found::Unreadable;
    fields.*marker.field = line.mid(from, e - from).toString();
    return Found::Read;
}

// The rank comments as a script reads them, the first eleven only; a line
// that does not parse so is split at every separator, as older files were
// always read.
QStringList commentTexts(QStringView line)
{
    QStringList texts;
    if (ScriptStringScan::splitList(line, firstCommentPosition, commentEnd, texts, QuizSettings::CommentCount) >= 0)
        return texts;
    texts.clear();
    qsizetype s = firstCommentPosition;
    for (;;) {
        const qsizetype q = line.indexOf(separator, s);
        if (q < 0 || texts.size() == QuizSettings::CommentCount)
            break;
        texts.append(line.mid(s, q - s).toString());
        s = q + separator.size();
    }
    const qsizetype e = line.indexOf(commentEnd, s);
    if (e >= 0)
        texts.append(line.mid(s, e - s).toString());
    return texts;
}

// Values beyond the eleventh are passed over.
Found readComments(QStringView line, const QList<qsizetype>& places, QuizSettings& fields)
{
    if (placeOf(line, places, commentMarker) < 0)
        return Found::No;
    const QStringList texts = commentTexts(line);
    for (qsizetype i = 0; i < texts.size() && i < QuizSettings::CommentCount; ++i)
        fields.comment[size_t(i)] = texts[i];
    return Found::Read;
}

class Tally
{
public:
    Tally(QList<LineNote>& notes, QHash<QString, int>& lines) : m_notes(notes), m_lines(lines) {}

    void count(const QString& marker, Found found, int line)
    {
        if (found == Found::No)
            return;
        m_seen.insert(marker);
        if (!m_lines.contains(marker))
            m_lines.insert(marker, line);
        m_foundAny = true;
        if (found == Found::Unreadable)
            m_notes.append({line, u"%1 の値の終わりが見つからないため、この行を読み飛ばしました"_s.arg(marker)});
    }

    void missing(const QString& marker)
    {
        if (!m_seen.contains(marker))
            m_notes.append({0, u"%1 の行がないため、既定値を使います"_s.arg(marker)});
    }

    bool foundAny() const { return m_foundAny; }

private:
    QList<LineNote>& m_notes;
    QHash<QString, int>& m_lines;
    QSet<QString> m_seen;
    bool m_foundAny = false;
};

} // namespace

SettingsSectionReader::Result SettingsSectionReader::read(const QString& path, const CodePage& codePage,
                                                          const QuizSettings& start)
{
    const DataJsText text = DataJsText::load(path, codePage);
    Result result = text.opened ? parse(text.lines, start) : Result{start, {}, {}, false, {}};
    result.messages = text.messages + result.messages;
    return result;
}

SettingsSectionReader::Result SettingsSectionReader::parse(const TextLines& lines, const QuizSettings& start)
{
    Result result{start, {}, {}, false, {}};
    Tally tally(result.notes, result.lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        const int number = int(i + 1);
        // Most lines of a file, its choice lines, hold no marker at all.
        const QList<qsizetype> places = varPlaces(line);
        if (places.isEmpty())
            continue;
        for (const SimpleMarker& marker : leadingMarkers)
            tally.count(marker.text, readSimple(line, places, marker, result.fields), number);
        tally.count(commentMarker, readComments(line, places, result.fields), number);
        for (const SimpleMarker& marker : trailingMarkers)
            tally.count(marker.text, readSimple(line, places, marker, result.fields), number);
    }
    for (const SimpleMarker& marker : leadingMarkers)
        tally.missing(marker.text);
    tally.missing(commentMarker);
    for (const SimpleMarker& marker : trailingMarkers)
        tally.missing(marker.text);
    result.foundAny = tally.foundAny();
    return result;
}

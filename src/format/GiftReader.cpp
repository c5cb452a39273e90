#include "GiftReader.h"

#include "ControlCharacters.h"
#include "HelperThreads.h"
#include "MoodleTextFormat.h"
#include "QuestionCollector.h"
#include "QuizDocument.h"
#include "UnitSearch.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Escaped characters stand in the text as noncharacters while it is taken
// apart, as Moodle's placeholders do, so no search ever sees them.
constexpr char16_t placeholderBase = 0xFDD0;
const QString escapable = u":#={}~"_s;
// An escaped line break survives until the text is trimmed.
constexpr QChar escapedBreak(char16_t(0xFDD6));

using TextFormat = MoodleTextFormat::Kind;

struct Block
{
    int line = 0;
    QString text;
    // Whether it held an escape, now a placeholder.
    bool escaped = false;
};

bool isPlaceholder(QChar c)
{
    return c.unicode() >= placeholderBase && c.unicode() <= placeholderBase + 7;
}

// PHP's trim: ASCII white space only, so an ideographic space stays.
bool isTrimmed(QChar c)
{
    // Nearly every end of a line or an answer is a letter: one comparison
    // passes over it.
    if (c.unicode() > u' ')
        return c == escapedBreak;
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\0' || c == u'\x0B';
}

QStringView trimmedView(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isTrimmed(s[begin]))
        ++begin;
    while (end > begin && isTrimmed(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

QString trimmed(QStringView s)
{
    return trimmedView(s).toString();
}

// In place: the text only ever gets shorter, and a huge question is not
// copied for it.
// Says whether the text held a backslash.
bool putPlaceholders(QString& text)
{
    // Found by the vector search; a text without a backslash stays as it is.
    const qsizetype first = text.indexOf(u'\\');
    if (first < 0)
        return false;
    qsizetype to = first;
    const qsizetype n = text.size();
    for (qsizetype i = first; i < n; ++i) {
        QChar c = text[i];
        if (c == u'\\' && i + 1 < n) {
            const QChar next = text[i + 1];
            if (next == u'\\') {
                ++i;
            } else if (const qsizetype k = escapable.indexOf(next); k >= 0) {
                c = QChar(char16_t(placeholderBase + k));
                ++i;
            } else if (next == u'n') {
                c = escapedBreak;
                ++i;
            }
        }
        text[to++] = c;
    }
    text.truncate(to);
    return true;
}

void removePlaceholders(QString& text)
{
    // Most texts hold no escape: looked at, not detached for writing.
    const QStringView view(text);
    if (std::none_of(view.begin(), view.end(), [](QChar c) { return isPlaceholder(c) && c != escapedBreak; }))
        return;
    for (QChar& c : text) {
        if (isPlaceholder(c) && c != escapedBreak)
            c = escapable[c.unicode() - placeholderBase];
    }
}

struct FormattedText
{
    QString text;
    TextFormat format;
};

// The text as a page shows it; an escaped line break is a line break.
QString rendered(QString text, TextFormat format)
{
    if (text.contains(escapedBreak))
        text.replace(escapedBreak, u'\n');
    return MoodleTextFormat::rendered(std::move(text), format);
}

// A leading [html], [plain], [moodle] or [markdown] names the text's format
// and is dropped; any other bracket is text.
FormattedText formatted(QStringView raw, TextFormat defaultFormat)
{
    QStringView text = raw;
    TextFormat format = defaultFormat;
    if (text.startsWith(u'[')) {
        const qsizetype end = text.indexOf(u']');
        if (const std::optional<TextFormat> named =
                MoodleTextFormat::giftNamed(text.sliced(1, qMax<qsizetype>(end - 1, 0)));
            end > 0 && named) {
            format = *named;
            text = text.sliced(end + 1);
        }
    }
    QString own = text.toString();
    removePlaceholders(own);
    if (const QStringView inner = trimmedView(own); inner.size() != own.size())
        own = inner.toString();
    return {rendered(std::move(own), format), format};
}

// The answer and its feedback, which a quiz does not show.
// Most answers are a few plain words: found so by two vector searches, and
// copied once.
QString answerText(QStringView answer, TextFormat format, bool escaped)
{
    // One search finds the feedback's mark, or a line break before it.
    const qsizetype first = UnitSearch::findAny(answer, 0, std::array{u'#', u'\n'});
    const bool lineBreakFirst = first >= 0 && answer[first] == u'\n';
    const qsizetype feedback = lineBreakFirst ? answer.indexOf(u'#', first) : first;
    const QStringView text = trimmedView(feedback < 0 ? answer : answer.first(feedback));
    // A line break the trimming took off does not count.
    const qsizetype start = text.data() - answer.data();
    const bool broken = lineBreakFirst && (first < start ? text.contains(u'\n') : first < start + text.size());
    const bool asWritten = (format == TextFormat::Moodle || format == TextFormat::Html) && !text.startsWith(u'[') &&
                           !broken && (!escaped || std::none_of(text.begin(), text.end(), isPlaceholder));
    return asWritten ? text.toString() : formatted(text, format).text;
}

// Moodle's answer weight, "%50%" at the answer's start, as a fraction.
std::optional<double> weightOf(QString& answer)
{
    static const QRegularExpression weight(u"^%-*([0-9]{1,2})\\.?([0-9]*)%"_s);
    if (!answer.startsWith(u'%') || !weight.match(answer).hasMatch())
        return std::nullopt;
    const qsizetype end = answer.indexOf(u'%', 1);
    const double value = answer.sliced(1, end - 1).toDouble() / 100;
    answer = answer.sliced(end + 1);
    return value;
}

// The answers, split as Moodle splits them, the empty first one dropped.
QStringList split(const QString& answers, QChar at)
{
    QStringList parts = answers.split(at);
    if (!parts.isEmpty() && trimmed(parts.first()).isEmpty())
        parts.removeFirst();
    return parts;
}

class QuestionReader
{
public:
    // The block's escapes are placeholders by now.
    QuestionReader(const Block& block, QuestionCollector& collector) : m_block(block), m_collector(collector) {}
    void read();

private:
    void notSupported(const QString& kind) { refuse(u"対応していない種類の問題です: "_s + kind); }
    void refuse(const QString& text) { m_collector.refuse(m_block.line, text); }
    void multipleChoice(const QString& answers);
    void shortAnswer(const QString& answers);
    void add(QStringList choices);

    const Block& m_block;
    QuestionCollector& m_collector;
    FormattedText m_question;
};

void QuestionReader::read()
{
    QStringView text = m_block.text;
    if (text.startsWith(u"$CATEGORY:"))
        return;
    if (text.startsWith(u"::")) {
        text = text.sliced(2);
        // A title without its end is part of the text, as Moodle reads it.
        if (const qsizetype end = text.indexOf(u"::"); end >= 0)
            text = trimmedView(text.sliced(end + 2));
    }
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.indexOf(u'}');
    if (open < 0 && close < 0)
        return notSupported(u"説明文 (description)"_s);
    if (open < 0 || close < open)
        return refuse(u"答えを囲む { } が対になっていません"_s);
    if (!text.endsWith(u'}'))
        return notSupported(u"穴埋め問題 (missing word)"_s);
    QString answers = trimmed(text.sliced(open + 1, close - open - 1));
    if (const qsizetype general = answers.contains(u'#') ? answers.lastIndexOf(u"####") : -1; general >= 0)
        answers = trimmed(answers.first(general));
    m_question = formatted(text.first(open), TextFormat::Moodle);

    if (answers.isEmpty())
        return notSupported(u"記述問題 (essay)"_s);
    if (answers.startsWith(u'#'))
        return notSupported(u"数値問題 (numerical)"_s);
    if (answers.contains(u'~'))
        return multipleChoice(answers);
    if (answers.contains(u'=') && answers.contains(u"->"))
        return notSupported(u"組み合わせ問題 (matching)"_s);
    const QString trueFalse = answers.indexOf(u'#') > 0 ? trimmed(answers.section(u'#', 0, 0)) : answers;
    if (QStringList{u"T"_s, u"TRUE"_s, u"F"_s, u"FALSE"_s}.contains(trueFalse))
        return notSupported(u"○×問題 (true/false)"_s);
    shortAnswer(answers);
}

// The answers of a multiple-choice text as Moodle splits them, the empty
// first one dropped, each handed over as it is found: a question of ten
// million answers is read in one pass without holding them.
template <typename Each>
qsizetype forEachAnswer(QStringView answers, Each&& each)
{
    // Moodle reads each "=" as "~=": an answer starts after a "~" or at an
    // "=", and an empty first part is no answer.
    static constexpr std::array<char16_t, 2> marks{u'~', u'='};
    qsizetype count = 0;
    qsizetype start = 0;
    bool first = true;
    const auto part = [&](qsizetype end) {
        const QStringView answer = answers.sliced(start, end - start);
        if (std::exchange(first, false) && trimmedView(answer).isEmpty())
            return true;
        ++count;
        return each(answer);
    };
    for (qsizetype i = UnitSearch::findAny(answers, 0, marks); i >= 0; i = UnitSearch::findAny(answers, i + 1, marks)) {
        if (!part(i))
            return count;
        start = answers[i] == u'~' ? i + 1 : i;
    }
    part(answers.size());
    return count;
}

void QuestionReader::multipleChoice(const QString& answers)
{
    if (forEachAnswer(answers, [](QStringView) { return true; }) < 2)
        return refuse(u"答えが2つ以上必要です"_s);
    if (!answers.contains(u'='))
        return notSupported(u"正解を複数選ぶ問題 (multiple answers)"_s);
    QString right;
    int rights = 0;
    // One wrong answer more than a question holds tells that it holds too many.
    QStringList wrong;
    bool partialCredit = false;
    forEachAnswer(answers, [&](QStringView part) {
        QStringView answer = trimmedView(part);
        // A weight is rare: only then is the answer copied to be matched.
        QString weighted;
        double weight = 0;
        if (answer.startsWith(u'=')) {
            weight = 1;
            answer = answer.sliced(1);
        } else if (answer.startsWith(u'%')) {
            weighted = answer.toString();
            if (const std::optional<double> w = weightOf(weighted))
                weight = *w;
            answer = weighted;
        }
        if (weight != 0 && weight != 1) {
            partialCredit = true;
            return false;
        }
        if (weight == 1 && ++rights == 1) {
            right = answerText(answer, m_question.format, m_block.escaped);
        } else if (weight == 0 && wrong.size() <= QuizDocument::ChoiceCapacity) {
            if (QString shown = answerText(answer, m_question.format, m_block.escaped); !shown.isEmpty())
                wrong << std::move(shown);
        }
        return true;
    });
    if (partialCredit)
        return notSupported(u"部分点のある問題 (partial credit)"_s);
    if (rights > 1)
        return notSupported(u"正解が2つ以上ある問題"_s);
    add(QStringList{right} + wrong);
}

void QuestionReader::shortAnswer(const QString& answers)
{
    const QStringList parts = split(answers, u'=');
    if (parts.size() > 1)
        return notSupported(u"正解が2つ以上ある問題"_s);
    QString answer = trimmed(parts.value(0));
    if (const std::optional<double> w = weightOf(answer); w && *w != 1)
        return notSupported(u"部分点のある問題 (partial credit)"_s);
    add({answerText(answer, m_question.format, m_block.escaped)});
}

void QuestionReader::add(QStringList choices)
{
    if (choices.size() > QuizDocument::ChoiceCapacity)
        return refuse(u"答えが10個を超えています"_s);
    m_collector.add({m_question.text, std::move(choices), m_block.line});
}

// The line from start, trimmed; start moves past its line break.
QStringView nextLine(const QString& text, qsizetype& start)
{
    qsizetype end = UnitSearch::findAny(text, start, std::array<char16_t, 2>{u'\n', u'\r'});
    if (end < 0)
        end = text.size();
    const QStringView line = trimmedView(QStringView(text).sliced(start, end - start));
    start = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
    return line;
}

bool isComment(QStringView line)
{
    return line.size() >= 2 && line[0] == u'/' && line[1] == u'/';
}

// A block's text: its lines from from up to until, one after another with a
// line feed between, a comment kept as a blank, size units in all.
QString blockText(const QString& text, qsizetype from, qsizetype until, qsizetype size)
{
    QString joined(size, Qt::Uninitialized);
    QChar* const begin = joined.data();
    QChar* out = begin;
    for (qsizetype at = from; at < until;) {
        const QStringView line = nextLine(text, at);
        if (out != begin)
            *out++ = u'\n';
        if (isComment(line))
            *out++ = u' ';
        else
            out = std::copy(line.begin(), line.end(), out);
    }
    Q_ASSERT(out == begin + size);
    return joined;
}

// The questions of a file's lines from begin up to until (the text's end,
// or the start of a line after a blank one): runs of lines between blank
// lines, comment lines kept as blanks inside them, as Moodle splits a file.
// Each block goes to the sink as soon as it is whole, numbered from the
// range's first line as 1. Its size is summed while its lines are found, and
// its text made at that size at its end: appending line by line grew it
// again and again. Returns how many lines the range holds.
template <typename Sink>
int forEachBlock(const QString& text, qsizetype begin, qsizetype until, Sink&& sink)
{
    int number = 0;
    // The current block: where its first line starts, its first line that
    // is not a comment (none while 0), and its text's size so far.
    qsizetype from = -1;
    int firstLine = 0;
    qsizetype size = 0;
    const auto endBlock = [&](qsizetype end) {
        if (firstLine != 0)
            sink(Block{firstLine, blockText(text, from, end, size)});
        from = -1;
        firstLine = 0;
        size = 0;
    };
    // At the text's end, the empty line after a last line break is a line.
    const bool last = until == text.size();
    for (qsizetype start = begin; start < until || (last && start == until);) {
        const qsizetype lineStart = start;
        const QStringView line = nextLine(text, start);
        ++number;
        if (line.isEmpty()) {
            endBlock(lineStart);
            continue;
        }
        const bool comment = isComment(line);
        if (!comment && firstLine == 0)
            firstLine = number;
        if (from < 0)
            from = lineStart;
        else
            ++size;
        size += comment ? 1 : line.size();
    }
    if (from >= 0)
        endBlock(last ? text.size() + 1 : until);
    return number;
}

// Where the pieces of a long text start, each but the first just after a
// blank line, so that no question is cut; a piece holds at least
// GiftReader::pieceSize units. A text of lines ended by CR alone is one piece.
// There are no more pieces than the most threads that read them: each piece
// keeps up to a quiz's worth of questions until they are gathered, so a huge
// file holds a few quizzes' worth at most, not one for every piece.
QList<qsizetype> pieceStarts(const QString& text)
{
    QList<qsizetype> starts{0};
    const qsizetype n = text.size();
    if (n <= 2 * GiftReader::pieceSize)
        return starts;
    // Rounded up, so that the cuts, each at least this far from the one
    // before, leave no more than most + 1 pieces.
    const qsizetype threads = HelperThreads::most + 1;
    const qsizetype length = std::max(GiftReader::pieceSize, (n + threads - 1) / threads);
    for (qsizetype at = length; at < n;) {
        const qsizetype feed = text.indexOf(u'\n', at);
        if (feed < 0 || feed + 1 >= n)
            break;
        // The line after this line feed is empty when it ends at once.
        qsizetype next = -1;
        if (text[feed + 1] == u'\n')
            next = feed + 2;
        else if (text[feed + 1] == u'\r' && feed + 2 < n && text[feed + 2] == u'\n')
            next = feed + 3;
        if (next < 0) {
            at = feed + 1;
            continue;
        }
        if (next >= n)
            break;
        starts.append(next);
        at = next + length;
    }
    return starts;
}

// One piece's questions, numbered from its own first line.
struct PieceRead
{
    QuestionCollector collector;
    int lines = 0;
};

void readBlock(Block&& block, QuestionCollector& collector)
{
    if (const QStringView inner = trimmedView(block.text); inner.size() != block.text.size())
        block.text = inner.toString();
    // Two kinds of character a block must not hold, which nearly every
    // block is without: each looked for eight units at a time.
    if (const QString control = ControlCharacters::find(block.text); !control.isEmpty())
        return collector.refuse(block.line, u"制御文字 (%1) が含まれています"_s.arg(control));
    if (const qsizetype at = UnitSearch::findInRange(block.text, 0, placeholderBase, placeholderBase + 7); at >= 0)
        return collector.refuse(block.line, u"使えない文字 (%1) が含まれています"_s.arg(
                                                ControlCharacters::nameOf(block.text[at].unicode())));
    block.escaped = putPlaceholders(block.text);
    QuestionReader(block, collector).read();
}

} // namespace

ImportedQuestions GiftReader::read(const QString& text)
{
    // A long file's pieces are read side by side, each into its own
    // collector, and gathered in order: the questions, problems and line
    // numbers are those of one reading from the start.
    const QList<qsizetype> starts = pieceStarts(text);
    std::vector<PieceRead> pieces(size_t(starts.size()));
    std::atomic<qsizetype> next{0};
    HelperThreads::run(starts.size(), [&] {
        for (qsizetype k = next++; k < starts.size(); k = next++) {
            const qsizetype until = k + 1 < starts.size() ? starts[k + 1] : text.size();
            PieceRead& piece = pieces[size_t(k)];
            piece.lines = forEachBlock(text, starts[k], until,
                                       [&piece](Block&& block) { readBlock(std::move(block), piece.collector); });
        }
    });
    QuestionCollector collector;
    int linesBefore = 0;
    for (PieceRead& piece : pieces) {
        collector.absorb(std::move(piece.collector), linesBefore);
        linesBefore += piece.lines;
    }
    return collector.finish();
}

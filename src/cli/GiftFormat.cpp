/*
 * Reads GIFT text into questions and writes questions as GIFT. On reading, forEachBlock gathers
 * the lines of one question, readBlock separates title, question text and braces, and answers
 * fills in the choices with the correct one first. These steps report through an ImportedQuestions
 * whose error alone matters; the first error ends the reading and replaces what was collected.
 * Texts stay escaped until the structure has been found, because unescaping earlier would make
 * literal signs look like markers.
 */
#include "GiftFormat.h"

#include "ControlCharacters.h"
#include "QuizAssembly.h"
#include "QuizDocument.h"

#include <functional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString specials = u"~=#{}:"_s;
const QString unit = u"行目"_s;

struct Block
{
    // The first line of the question, counted from 1; refusals name it and it becomes the
    // question's origin.
    int line;
    QString text;
};

// The questions of a file: runs of lines separated by blank lines, comment
// lines left out, the lines of one question joined by a space. Each block
// goes to the sink as soon as it is whole, until the sink returns false, so
// a file of millions of lines never stands in memory as a list.
void forEachBlock(const QString& text, const std::function<bool(Block&&)>& sink)
{
    Block current{0, {}};
    int number = 0;
    // The bound includes text.size(), so text ending in a line break gets one last empty line,
    // which closes the open block. Without a final break, the check after the loop delivers it.
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).sliced(start, end - start);
        start = end + 1;
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        // Comments, and the category lines Moodle writes, are no questions.
        if (trimmed.startsWith(u"//") || trimmed.startsWith(u"$CATEGORY:"))
            continue;
        if (trimmed.isEmpty()) {
            // The exchange hands the block over and leaves an empty one, so the next line with
            // text starts afresh. Further blank lines find nothing to deliver.
            if (!current.text.isEmpty() && !sink(std::exchange(current, {0, {}})))
                return;
            continue;
        }
        if (current.text.isEmpty()) {
            current = {number, trimmed.toString()};
        } else {
            current.text += u' ';
            current.text += trimmed;
        }
    }
    if (!current.text.isEmpty())
        sink(std::move(current));
}

// The position of the first unescaped c at or after from, or -1.
qsizetype findUnescaped(QStringView s, QChar c, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        // The character after a backslash is skipped whatever it is: in a\=b=c the search for =
        // finds index 4, not 2. The start position must therefore not lie between a backslash and
        // its character.
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        if (s[i] == c)
            return i;
    }
    return -1;
}

QString unescape(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash is dropped only before one of the special characters: a\=b becomes a=b,
        // while c\d keeps its backslash.
        if (s[i] == u'\\' && i + 1 < s.size() && specials.contains(s[i + 1]))
            ++i;
        out.append(s[i]);
    }
    return out.trimmed();
}

QString escape(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        if (specials.contains(c))
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

// Splits the answers at unescaped = and ~ and drops each answer's feedback.
ImportedQuestions answers(const Block& block, QStringView inside, ImportedQuestion& question)
{
    // Each part is a marker, = or ~, with the raw text that follows it.
    QList<std::pair<QChar, QString>> parts;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        const QChar c = inside[i];
        // The pair is copied whole, so an escaped = starts no new answer and the later search for
        // # can still tell an escaped one.
        if (c == u'\\' && i + 1 < inside.size()) {
            if (!parts.isEmpty())
                parts.last().second += inside.mid(i, 2);
            ++i;
        } else if (c == u'=' || c == u'~') {
            parts.append({c, QString()});
        } else if (!parts.isEmpty()) {
            parts.last().second += c;
        } else if (!c.isSpace()) {
            // Text before the first marker means another kind of question, such as {T} or {#5}.
            return ImportedQuestions::refused(block.line, unit, u"この形式の問題には対応していません"_s);
        }
    }
    QStringList wrong;
    for (auto& [kind, answer] : parts) {
        // Feedback is cut before the next test, so an arrow inside it refuses nothing. An arrow
        // left in the answer means a matching question, a leading % a weighted answer.
        const qsizetype feedback = findUnescaped(answer, u'#', 0);
        if (feedback >= 0)
            answer.truncate(feedback);
        if (answer.contains(u"->"_s) || answer.trimmed().startsWith(u'%'))
            return ImportedQuestions::refused(block.line, unit, u"この形式の問題には対応していません"_s);
        if (kind == u'=') {
            // The list doubles as the flag for a correct answer already seen, so it must arrive
            // empty. Wrong answers wait in their own list: ~a =b ~c ends up as b, a, c.
            if (!question.choices.isEmpty())
                return ImportedQuestions::refused(block.line, unit, u"正解が2つ以上あります"_s);
            question.choices.append(unescape(answer));
        } else {
            wrong.append(unescape(answer));
        }
    }
    if (question.choices.isEmpty())
        return ImportedQuestions::refused(block.line, unit, u"正解がありません"_s);
    // {} has no correct answer at all, whereas {=} has one without text; each gets its own
    // message.
    if (question.choices.first().isEmpty())
        return ImportedQuestions::refused(block.line, unit, u"正解が空です"_s);
    question.choices.append(wrong);
    if (question.choices.size() > QuizDocument::ChoiceCapacity)
        return ImportedQuestions::refused(block.line, unit, u"答えが10個を超えています"_s);
    return {};
}

// Views into the block, so a huge question is not copied at every step.
ImportedQuestions readBlock(const Block& block, ImportedQuestion& question)
{
    QStringView text = block.text;
    if (text.startsWith(u"::")) {
        const qsizetype end = text.indexOf(u"::", 2);
        if (end < 0)
            return ImportedQuestions::refused(block.line, unit, u"題名の終わりの::がありません"_s);
        text = text.sliced(end + 2);
    }
    const qsizetype open = findUnescaped(text, u'{', 0);
    const qsizetype close = open < 0 ? -1 : findUnescaped(text, u'}', open);
    if (open < 0 || close < 0)
        return ImportedQuestions::refused(block.line, unit, u"答えの{}がありません"_s);
    // Text after the closing brace makes it a fill-in question, as in: The {=cat} sat.
    if (!text.sliced(close + 1).trimmed().isEmpty())
        return ImportedQuestions::refused(block.line, unit, u"穴埋め形式の問題には対応していません"_s);
    QStringView body = text.first(open);
    if (body.startsWith(u"[html]") || body.startsWith(u"[plain]") || body.startsWith(u"[moodle]"))
        body = body.sliced(body.indexOf(u']') + 1);
    // This looks for a backslash followed by n, the way GIFT writes a line break. Real line ends
    // were already joined into spaces.
    if (body.contains(u"\\n"))
        return ImportedQuestions::refused(block.line, unit, u"問題文に改行が含まれています"_s);
    question.text = unescape(body);
    question.origin = block.line;
    return answers(block, text.sliced(open + 1, close - open - 1), question);
}

} // namespace

ImportedQuestions GiftFormat::read(const QString& text)
{
    ImportedQuestions result;
    qsizetype count = 0;
    forEachBlock(text, [&](Block&& block) {
        if (const QString control = ControlCharacters::find(block.text); !control.isEmpty()) {
            result = ImportedQuestions::refused(block.line, unit, u"制御文字 (%1) が含まれています"_s.arg(control));
            return false;
        }
        ImportedQuestion question;
        const ImportedQuestions refusal = readBlock(block, question);
        if (!refusal.ok()) {
            result = refusal;
            return false;
        }
        // Past the limit the questions are only counted.
        if (++count <= QuizDocument::QuestionCapacity)
            result.questions.append(question);
        return true;
    });
    // A refusal found earlier keeps its message. Otherwise too many questions refuse the whole
    // file, rather than passing on the first part of it.
    if (result.ok() && count > QuizDocument::QuestionCapacity)
        return {{}, QuizAssembly::tooManyQuestions(count), false};
    return result;
}

QString GiftFormat::write(const QList<ImportedQuestion>& questions)
{
    QString out;
    int number = 1;
    for (const ImportedQuestion& q : questions) {
        out += u"::Q%1::"_s.arg(number++) + escape(q.text) + u" {"_s;
        QStringList parts{u'=' + escape(q.choices.value(0))};
        // GIFT has no places for answers, so gaps are left out and a, "", c is written as =a ~c.
        for (qsizetype j = 1; j < q.choices.size(); ++j) {
            if (!q.choices[j].isEmpty())
                parts << u'~' + escape(q.choices[j]);
        }
        // The empty line is what separates questions on reading. A whole entry looks like
        // ::Q1::Capital? {=Paris ~Rome}.
        out += parts.join(u' ') + u"}\n\n"_s;
    }
    return out;
}

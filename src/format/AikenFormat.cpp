/*
 * Reads and writes Aiken text. Reading feeds the decoded lines one by one to AikenQuestion, which
 * gathers a question until its ANSWER line and then passes it, or the reason for refusing it, to
 * the QuestionCollector. Writing first asks problemOf() whether the question would survive the
 * trip. The two directions share one rule: the right answer is the first choice, so the reader
 * moves it there and the writer always answers A.
 */
#include "AikenFormat.h"

#include "BankTextDecoder.h"
#include "ControlCharacters.h"
#include "QuestionCollector.h"
#include "QuizDocument.h"
#include "Utf8Encoder.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QRegularExpression& choiceLine()
{
    // At least one blank must follow the mark: "B) red" is a choice with the letter B and the text
    // "red", while "B)red" is an ordinary line.
    static const QRegularExpression line(u"^([A-Z])[.)][ \\t]+(.*)$"_s);
    return line;
}

const QRegularExpression& answerLine()
{
    // Exactly one capital letter is accepted. "ANSWER: AB" and "Answer: A" do not match and are
    // treated as ordinary lines.
    static const QRegularExpression line(u"^ANSWER:[ \\t]*([A-Z])[ \\t]*$"_s);
    return line;
}

// One question as its lines come: the question's lines, then the choices,
// then the answer that ends it.
class AikenQuestion
{
public:
    explicit AikenQuestion(QuestionCollector& collector) : m_collector(collector) {}

    void line(int number, const QString& text)
    {
        if (text.isEmpty())
            return;
        // Lines are counted from 1, so 0 is free to mean that no question is open.
        if (m_start == 0)
            m_start = number;
        // Tested first, as this line ends the question in whatever state it is; finish() then
        // finds out what is missing.
        if (const QRegularExpressionMatch answer = answerLine().match(text); answer.hasMatch())
            return finish(answer.captured(1).at(0));
        const QRegularExpressionMatch choice = choiceLine().match(text);
        // A choice needs a question before it, so an opening line such as "A. Smith wrote what?"
        // becomes question text.
        if (choice.hasMatch() && !m_text.isEmpty()) {
            m_letters += choice.captured(1).at(0);
            m_choices << choice.captured(2).trimmed();
            return;
        }
        if (!m_choices.isEmpty()) {
            // Only noted here and refused at the ANSWER line. Refusing at once would reset the
            // state, and the remaining choices would be taken for a new question.
            m_broken = true;
            return;
        }
        m_text += (m_text.isEmpty() ? QString() : u"\n"_s) + text;
    }

    // The file ended; a question still open has no answer.
    void end()
    {
        if (m_start != 0)
            refuse(u"ANSWER: の行がありません"_s);
    }

private:
    void finish(QChar letter)
    {
        // The letter is looked up among those read, not counted from A: with choices A, C and D,
        // the answer C is at index 1. If a letter occurs twice the first one counts.
        const qsizetype right = m_letters.indexOf(letter);
        if (m_choices.isEmpty())
            refuse(u"選択肢がありません"_s);
        else if (m_broken)
            refuse(u"選択肢の間に、A. や B) で始まらない行があります"_s);
        else if (right < 0)
            refuse(u"ANSWER: %1 に当たる選択肢がありません"_s.arg(letter));
        else if (m_choices.size() > QuizDocument::ChoiceCapacity)
            refuse(u"選択肢が10個を超えています"_s);
        else if (const QString control = ControlCharacters::find(m_text + m_choices.join(u'\n')); !control.isEmpty())
            refuse(u"制御文字 (%1) が含まれています"_s.arg(control));
        else {
            // The right answer first, the others in their order.
            QStringList choices{m_choices[right]};
            // With choices A, B, C and the answer C, the stored order is C, A, B.
            for (qsizetype j = 0; j < m_choices.size(); ++j) {
                if (j != right)
                    choices << m_choices[j];
            }
            m_collector.add({m_text, choices, m_start});
        }
        reset();
    }

    void refuse(const QString& why)
    {
        // The start line has to be reported before reset() clears it.
        m_collector.refuse(m_start, why);
        reset();
    }

    void reset()
    {
        m_start = 0;
        m_text.clear();
        m_choices.clear();
        m_letters.clear();
        m_broken = false;
    }

    QuestionCollector& m_collector;
    int m_start = 0;
    QString m_text;
    QStringList m_choices;
    // One letter for each entry of m_choices, in the same order, so an index found here is valid
    // there.
    QString m_letters;
    bool m_broken = false;
};

// Why Moodle would read the question otherwise than it stands.
QString problemOf(const ImportedQuestion& q)
{
    // Empty choices are places not in use; write() skips them in the same way, so they do not
    // count towards the two needed.
    QStringList choices;
    for (const QString& choice : q.choices) {
        if (!choice.isEmpty())
            choices << choice;
    }
    if (choices.size() < 2)
        return u"記述式の問題は Aiken に書き出せません (選択肢が2つ以上要ります)"_s;
    const auto breaks = [](const QString& t) { return t.contains(u'\n') || t.contains(u'\r'); };
    if (breaks(q.text) || std::any_of(choices.begin(), choices.end(), breaks))
        return u"改行のある問題文や選択肢は Aiken に書き出せません"_s;
    if (choiceLine().match(q.text).hasMatch() || answerLine().match(q.text).hasMatch())
        return u"問題文が A. や ANSWER: で始まるため、Moodle は選択肢として読みます"_s;
    // The reader above trims choices as well, so such blanks would be lost on the way back.
    if (std::any_of(choices.begin(), choices.end(), [](const QString& c) { return c.trimmed() != c; }))
        return u"前後に空白のある選択肢は、Moodle が空白を取って読みます"_s;
    return {};
}

} // namespace

QString AikenFormat::name() const
{
    return u"aiken"_s;
}

QString AikenFormat::description() const
{
    return u"Moodle の Aiken"_s;
}

QStringList AikenFormat::extensions() const
{
    return {u"aiken"_s};
}

ImportedQuestions AikenFormat::read(const QByteArray& bytes, const ReadOptions& options) const
{
    ImportedQuestions refused;
    const std::optional<QString> text = BankTextDecoder::decode(bytes, options.codePage, refused);
    if (!text)
        return refused;
    QuestionCollector collector;
    AikenQuestion question(collector);
    int number = 0;
    // Blank lines are counted too, so a reported number is the line's place in the file. Trimming
    // makes a line of blanks empty, and line() skips it.
    for (const QStringView line : QStringView(*text).split(u'\n'))
        question.line(++number, (line.endsWith(u'\r') ? line.chopped(1) : line).trimmed().toString());
    // Without this a last question that lacks its ANSWER line would vanish without a word.
    question.end();
    return collector.finish();
}

WrittenQuestions AikenFormat::write(const QList<ImportedQuestion>& questions) const
{
    WrittenQuestions written;
    QString out;
    int number = 1;
    for (const ImportedQuestion& q : questions) {
        if (const QString problem = problemOf(q); !problem.isEmpty()) {
            // Refused questions are counted as well, so the number is the place in the whole list.
            written.problems.append({{}, 0, u"%1問目: "_s.arg(number++) + problem});
            continue;
        }
        ++number;
        out += q.text + u'\n';
        // Letters go only to the choices written, which leaves no gaps: "x", "" and "y" become A
        // and B.
        char16_t letter = u'A';
        for (const QString& choice : q.choices) {
            if (!choice.isEmpty())
                out += QChar(letter++) + u". "_s + choice + u'\n';
        }
        out += u"ANSWER: A\n\n"_s;
    }
    // One refused question holds back the bytes of the whole file, so no shortened quiz is handed
    // out.
    if (written.ok())
        written.bytes = Utf8Encoder::encode("\xEF\xBB\xBF", out);
    return written;
}

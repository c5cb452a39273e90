#include "GiftFormat.h"

#include "QuizDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString specials = u"~=#{}:"_s;
const QString unit = u"行目"_s;

struct Block
{
    int line;
    QString text;
};

// The questions of a file: runs of lines separated by blank lines, comment
// lines left out, the lines of one question joined by a space.
QList<Block> blocks(const QString& text)
{
    QList<Block> result;
    Block current{0, {}};
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Comments, and the category lines Moodle writes, are no questions.
        if (trimmed.startsWith(u"//"_s) || trimmed.startsWith(u"$CATEGORY:"_s))
            continue;
        if (trimmed.isEmpty()) {
            if (!current.text.isEmpty())
                result.append(current);
            current = {0, {}};
            continue;
        }
        if (current.text.isEmpty())
            current = {int(i + 1), trimmed};
        else
            current.text += u' ' + trimmed;
    }
    if (!current.text.isEmpty())
        result.append(current);
    return result;
}

// The position of the first unescaped c at or after from, or -1.
qsizetype findUnescaped(const QString& s, QChar c, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        if (s[i] == c)
            return i;
    }
    return -1;
}

QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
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
ImportedQuestions answers(const Block& block, const QString& inside, ImportedQuestion& question)
{
    QList<std::pair<QChar, QString>> parts;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        const QChar c = inside[i];
        if (c == u'\\' && i + 1 < inside.size()) {
            if (!parts.isEmpty())
                parts.last().second += inside.mid(i, 2);
            ++i;
        } else if (c == u'=' || c == u'~') {
            parts.append({c, QString()});
        } else if (!parts.isEmpty()) {
            parts.last().second += c;
        } else if (!c.isSpace()) {
            return ImportedQuestions::refused(block.line, unit, u"この形式の問題には対応していません"_s);
        }
    }
    QStringList wrong;
    for (auto& [kind, answer] : parts) {
        const qsizetype feedback = findUnescaped(answer, u'#', 0);
        if (feedback >= 0)
            answer.truncate(feedback);
        if (answer.contains(u"->"_s) || answer.trimmed().startsWith(u'%'))
            return ImportedQuestions::refused(block.line, unit, u"この形式の問題には対応していません"_s);
        if (kind == u'=') {
            if (!question.choices.isEmpty())
                return ImportedQuestions::refused(block.line, unit, u"正解が2つ以上あります"_s);
            question.choices.append(unescape(answer));
        } else {
            wrong.append(unescape(answer));
        }
    }
    if (question.choices.isEmpty())
        return ImportedQuestions::refused(block.line, unit, u"正解がありません"_s);
    if (question.choices.first().isEmpty())
        return ImportedQuestions::refused(block.line, unit, u"正解が空です"_s);
    question.choices.append(wrong);
    if (question.choices.size() > QuizDocument::ChoiceCapacity)
        return ImportedQuestions::refused(block.line, unit, u"答えが10個を超えています"_s);
    return {};
}

ImportedQuestions readBlock(const Block& block, ImportedQuestion& question)
{
    QString text = block.text;
    if (text.startsWith(u"::"_s)) {
        const qsizetype end = text.indexOf(u"::"_s, 2);
        if (end < 0)
            return ImportedQuestions::refused(block.line, unit, u"題名の終わりの::がありません"_s);
        text = text.mid(end + 2);
    }
    const qsizetype open = findUnescaped(text, u'{', 0);
    const qsizetype close = open < 0 ? -1 : findUnescaped(text, u'}', open);
    if (open < 0 || close < 0)
        return ImportedQuestions::refused(block.line, unit, u"答えの{}がありません"_s);
    if (!text.mid(close + 1).trimmed().isEmpty())
        return ImportedQuestions::refused(block.line, unit, u"穴埋め形式の問題には対応していません"_s);
    QString body = text.left(open);
    if (body.startsWith(u"[html]"_s) || body.startsWith(u"[plain]"_s) || body.startsWith(u"[moodle]"_s))
        body = body.mid(body.indexOf(u']') + 1);
    if (body.contains(u"\\n"_s))
        return ImportedQuestions::refused(block.line, unit, u"問題文に改行が含まれています"_s);
    question.text = unescape(body);
    question.origin = block.line;
    return answers(block, text.mid(open + 1, close - open - 1), question);
}

} // namespace

ImportedQuestions GiftFormat::read(const QString& text)
{
    ImportedQuestions result;
    for (const Block& block : blocks(text)) {
        ImportedQuestion question;
        const ImportedQuestions refusal = readBlock(block, question);
        if (!refusal.ok())
            return refusal;
        result.questions.append(question);
    }
    return result;
}

QString GiftFormat::write(const QList<ImportedQuestion>& questions)
{
    QString out;
    int number = 1;
    for (const ImportedQuestion& q : questions) {
        out += u"::Q%1::"_s.arg(number++) + escape(q.text) + u" {"_s;
        QStringList parts{u'=' + escape(q.choices.value(0))};
        for (qsizetype j = 1; j < q.choices.size(); ++j) {
            if (!q.choices[j].isEmpty())
                parts << u'~' + escape(q.choices[j]);
        }
        out += parts.join(u' ') + u"}\n\n"_s;
    }
    return out;
}

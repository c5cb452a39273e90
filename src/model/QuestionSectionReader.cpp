#include "QuestionSectionReader.h"

#include "DataJsText.h"
#include "QuizDocument.h"
#include "ScriptStringScan.h"

#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString questionMarker = u"var Qz=new Array("_s;
const QString indexMarker = u"Ans["_s;
const QString choiceMarker = u"]=new Array(\""_s;
const QString separator = u"\",\""_s;
const QString questionTail = u"\");//----問題データ"_s;
const QString choiceTail = u"\");"_s;
constexpr int highestIndex = 1000;

constexpr int notAChoiceLine = -2;

// The index between "Ans[" and "]=new Array(\"", when it is a whole number
// from 0 to 1000; -1 for a choice line with any other index.
int choiceLineIndex(QStringView line)
{
    const qsizetype a = ScriptStringScan::find(line, indexMarker);
    if (a < 0)
        return notAChoiceLine;
    const qsizetype from = a + indexMarker.size();
    // The marker after the index is looked for where it must stand first;
    // only a line without it there is searched whole.
    qsizetype b = ScriptStringScan::find(line.left(from + 4 + choiceMarker.size()), choiceMarker);
    if (b < 0)
        b = ScriptStringScan::find(line, choiceMarker);
    if (b < 0)
        return notAChoiceLine;
    if (b <= from || b - from > 4)
        return -1;
    int index = 0;
    for (qsizetype i = from; i < b; ++i) {
        const char16_t c = line[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        index = index * 10 + (c - u'0');
    }
    return index <= highestIndex ? index : -1;
}

const QString listClose = u"\");"_s;

// Where a list closes as a script closes it when its line lacks the tail the
// program writes (a comment edited away or changed): the last "\");" with
// nothing but spaces or a comment after it; -1 when there is none.
qsizetype scriptClose(QStringView line, qsizetype from)
{
    const qsizetype close = line.lastIndexOf(listClose);
    if (close < from)
        return -1;
    const QStringView rest = line.sliced(close + listClose.size()).trimmed();
    return rest.isEmpty() || rest.startsWith(u"//") ? close : -1;
}

// The text from start to the end of the line, less its tail when the line
// has one, else up to the list's close; a line with neither keeps the rest.
QString lastText(QStringView line, qsizetype start, const QString& tail)
{
    if (start > line.size())
        return {};
    if (line.endsWith(tail) && line.size() - tail.size() >= start)
        return line.mid(start, line.size() - start - tail.size()).toString();
    if (const qsizetype close = scriptClose(line, start); close >= 0)
        return line.mid(start, close - start).toString();
    return line.mid(start).toString();
}

// The first choice stands right after "Ans[", the index and the choice marker
// of a line that begins with the index marker.
qsizetype firstChoicePosition(int position)
{
    if (position < 10)
        return 18;
    if (position < 100)
        return 19;
    return 20;
}

// The texts of a quoted list read as a script reads them; a line that does
// not parse so (an older file with a lone backslash before a quote) is split
// at every separator, as such files were always read.
QStringList listTexts(QStringView line, qsizetype start, const QString& tail, qsizetype maxTexts)
{
    QStringList texts;
    if (ScriptStringScan::splitList(line, start, tail, texts, maxTexts) == line.size() - tail.size())
        return texts;
    if (const qsizetype close = scriptClose(line, start);
        close >= 0 && ScriptStringScan::splitList(line, start, listClose, texts, maxTexts) == close)
        return texts;
    texts.clear();
    for (;;) {
        const qsizetype e = line.indexOf(separator, start);
        if (e < 0)
            break;
        if (texts.size() == maxTexts)
            return texts;
        texts.append(line.mid(start, e - start).toString());
        start = e + separator.size();
    }
    if (texts.size() < maxTexts)
        texts.append(lastText(line, start, tail));
    return texts;
}

// Splits a choice line; returns false when it held more than ten entries.
bool splitChoices(QStringView line, int position, QStringList& choices)
{
    // One more than a row holds tells that the line held too many.
    QStringList texts = listTexts(line, firstChoicePosition(position), choiceTail, QuizDocument::ChoiceCapacity + 1);
    const bool fits = texts.size() <= QuizDocument::ChoiceCapacity;
    choices = fits ? std::move(texts) : texts.mid(0, QuizDocument::ChoiceCapacity);
    return fits;
}

// Views into the lines, which outlive the parse.
struct ChoiceLine
{
    QStringView text;
    int lineNumber = 0;
};

class Splitter
{
public:
    Splitter(const std::vector<ChoiceLine>& choiceLines, int questionLine, qint16 counter,
             QuestionSectionReader::Result& result)
        : m_choiceLines(choiceLines), m_questionLine(questionLine), m_counter(counter), m_result(result)
    {}

    // False once the list can take no more rows.
    bool addRow(QString text)
    {
        if (m_counter == std::numeric_limits<qint16>::max()) {
            m_full = true;
            return false;
        }
        QuestionRow row{u"K"_s + QString::number(m_counter), std::move(text), {}};
        const int t = int(m_result.rows.size());
        const ChoiceLine* line = t <= highestIndex ? &m_choiceLines[size_t(t)] : nullptr;
        m_result.choiceLines.append(line ? line->lineNumber : 0);
        if (line && line->lineNumber > 0) {
            if (!splitChoices(line->text, t, row.choices)) {
                m_overfull.append(t + 1);
                note(line->lineNumber,
                     u"%1問目の選択肢が10個を超えているため、11個目以降を読み飛ばしました"_s.arg(t + 1));
            }
            if (row.choices.value(0).isEmpty())
                note(line->lineNumber, u"%1問目の正解が空です"_s.arg(t + 1));
        } else {
            note(m_questionLine, u"%1問目の選択肢の行 (Ans[%2]) がありません"_s.arg(t + 1).arg(t));
        }
        m_result.rows.append(std::move(row));
        ++m_counter;
        return true;
    }

    void note(int line, const QString& text) { m_result.notes.append({line, text}); }

    void finish()
    {
        m_result.rowKeyCounter = m_counter;
        if (m_result.rows.size() > QuizDocument::QuestionCapacity)
            note(m_questionLine, u"問題が%1問あります。1000問を超える問題は作れません"_s.arg(m_result.rows.size()));
        if (!m_overfull.isEmpty()) {
            QStringList numbers;
            for (int n : m_overfull)
                numbers << QString::number(n);
            m_result.messages << u"次の問題は選択肢が10個を超えていたため、11個目以降を読み込みませんでした。\r\n"_s +
                                     u"問題番号："_s + numbers.join(u", "_s);
        }
        if (m_full) {
            m_result.messages << u"問題の数が多すぎるため、最初の%1問だけを読み込みました。"_s.arg(
                m_result.rows.size());
        }
    }

private:
    const std::vector<ChoiceLine>& m_choiceLines;
    int m_questionLine;
    qint16 m_counter;
    QuestionSectionReader::Result& m_result;
    QList<int> m_overfull;
    bool m_full = false;
};

} // namespace

QuestionSectionReader::Result QuestionSectionReader::read(const QString& path, const CodePage& codePage,
                                                          qint16 rowKeyCounter)
{
    const DataJsText text = DataJsText::load(path, codePage);
    Result result;
    result.rowKeyCounter = rowKeyCounter;
    if (text.opened)
        result = parse(text.lines, rowKeyCounter);
    result.messages = text.messages + result.messages;
    result.utf8 = text.utf8;
    return result;
}

QuestionSectionReader::Result QuestionSectionReader::parse(const TextLines& lines, qint16 rowKeyCounter)
{
    Result result;
    result.rowKeyCounter = rowKeyCounter;
    QStringView questionLine;
    int questionLineNumber = 0;
    qsizetype start = 0;
    std::vector<ChoiceLine> choiceLines(highestIndex + 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        const int lineNumber = int(i + 1);
        const qsizetype p = ScriptStringScan::find(line, questionMarker);
        if (p >= 0) {
            if (questionLineNumber > 0)
                result.notes.append({questionLineNumber, u"後にある問題の行が代わりに使われます"_s});
            questionLine = line;
            questionLineNumber = lineNumber;
            start = p + questionMarker.size() + 1;
        }
        const int index = choiceLineIndex(line);
        if (index >= 0) {
            ChoiceLine& slot = choiceLines[size_t(index)];
            if (slot.lineNumber > 0)
                result.notes.append({slot.lineNumber, u"同じ番号の選択肢の行が後にあるため、使われません"_s});
            slot = {line, lineNumber};
        } else if (index == -1) {
            result.notes.append({lineNumber, u"選択肢の行の番号が0から1000の整数でないため、読み飛ばしました"_s});
        }
    }

    if (questionLineNumber == 0) {
        result.messages << u"Qz配列の宣言場所が見つかりません"_s;
        result.notes.append({0, u"Qz配列の宣言場所が見つかりません"_s});
        return result;
    }

    result.questionLine = questionLineNumber;
    Splitter splitter(choiceLines, questionLineNumber, rowKeyCounter, result);
    // No list holds more rows than the key counter can name.
    const qsizetype most = std::numeric_limits<qint16>::max() - rowKeyCounter + 1;
    for (QString& text : listTexts(questionLine, start, questionTail, most)) {
        if (!splitter.addRow(std::move(text)))
            break;
    }
    splitter.finish();
    return result;
}

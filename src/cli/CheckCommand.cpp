/*
 * Reads a data.js and lists what is wrong with it, one printed line per note. Several passes look
 * at the same parsed text without changing it: unreadable characters, the notes of the two section
 * readers, setting values, script quoting and media files. Each gives a list of LineNote; execute
 * joins the lists, sorts them by line and prints them. The exit code is Success only when there is
 * no note at all.
 */
#include "CheckCommand.h"

#include "ControlCharacters.h"
#include "DataJsText.h"
#include "EscapeScriptText.h"
#include "Excerpt.h"
#include "QuestionSectionReader.h"
#include "QuizMedia.h"
#include "QuizStore.h"
#include "SettingsSectionReader.h"
#include "ShortRunMemory.h"
#include "TerminalText.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The line the settings reader found the marker in, or 0.
int markerLine(const SettingsSectionReader::Result& settings, const QString& marker)
{
    return settings.lines.value(marker);
}

// The settings are held as text, so each number is converted here, and ok tells a word that is no
// number from a real 0. EndQ_N gets at most one note: 1001 stops at the range check and is never
// compared with the number of questions.
QList<LineNote> settingsProblems(const SettingsSectionReader::Result& settings, qsizetype questions)
{
    const QuizSettings& s = settings.fields;
    QList<LineNote> notes;
    bool ok = false;
    const int count = s.EndQ_N.toInt(&ok);
    if (!ok || count < 1 || count > 1000)
        notes.append({markerLine(settings, u"var EndQ_N="_s),
                      u"最終問題数 %1 は1から1000の整数ではありません"_s.arg(Excerpt::of(s.EndQ_N))});
    else if (const QString repeats = QuizStore::runRepeats(count, questions); !repeats.isEmpty())
        notes.append({markerLine(settings, u"var EndQ_N="_s), repeats});
    // The limit matters only while timeC is "1": then both "0" and "abc" are noted, and with
    // another timeC neither is.
    const int seconds = s.Max_T.toInt(&ok);
    if (s.timeC == u"1"_s && (!ok || seconds < 1))
        notes.append({markerLine(settings, u"var Max_T="_s),
                      u"時間制限がありますが、制限時間 %1 が1秒未満です"_s.arg(Excerpt::of(s.Max_T))});
    const std::pair<QString, QString> addresses[] = {
        {u"var imgN=\""_s, s.imgN}, {u"var imgN2=\""_s, s.imgN2}, {u"var B_pass=\""_s, s.B_pass}};
    for (const auto& [marker, value] : addresses) {
        if (!QuizSettings::isUsableAddress(value))
            notes.append({markerLine(settings, marker), u"ｱﾄﾞﾚｽ \"%1\" に使用できない文字 (%2) があります"_s.arg(
                                                            Excerpt::of(value), QuizSettings::forbiddenInAddresses())});
    }
    return notes;
}

// A text that a script would not read as written: a quote without its
// backslash ends the string (the file does not run), a lone backslash
// changes or swallows the character after it.
// The place is named only for a text that has a problem.
void checkText(QList<LineNote>& notes, int line, const std::function<QString()>& where, const QString& text)
{
    // The escaped form is compared with the text itself. Equal means there is nothing to say;
    // otherwise the same form is shown to the author as what saving again would give.
    const QString sound = EscapeScriptText(text);
    if (sound == text)
        return;
    notes.append({line, u"%1「%2」の \\ や引用符がｽｸﾘﾌﾟﾄでそのまま表示されません (保存し直すと「%3」になります)"_s.arg(
                            where(), Excerpt::of(text), Excerpt::of(sound))});
}

// The question texts share one line number, while the choices have one for each question, so the
// label has to say which text is meant: t = 2 with j = 0 is named as question 3, choice 1.
QList<LineNote> scriptTextProblems(const QuestionSectionReader::Result& questions,
                                   const SettingsSectionReader::Result& settings)
{
    const QuizSettings& s = settings.fields;
    QList<LineNote> notes;
    for (qsizetype t = 0; t < questions.rows.size(); ++t) {
        const QuestionRow& row = questions.rows[t];
        checkText(
            notes, questions.questionLine, [t] { return QString::number(t + 1) + u"問目の問題"_s; }, row.text);
        const int choiceLine = questions.choiceLines.value(t);
        for (qsizetype j = 0; j < row.choices.size(); ++j)
            checkText(
                notes, choiceLine, [t, j] { return QString::number(t + 1) + u"問目の選択肢%1"_s.arg(j + 1); },
                row.choices[j]);
    }
    const std::pair<QString, const QString*> texts[] = {
        {u"var msg=\""_s, &s.msg}, {u"var msg2=\""_s, &s.msg2}, {u"var tM=\""_s, &s.tM}, {u"var fM=\""_s, &s.fM}};
    // The label is cut out of the marker: var msg=" loses its last two characters and then its
    // first four, which leaves msg. A new marker in the table has to keep that shape.
    for (const auto& [marker, value] : texts)
        checkText(
            notes, markerLine(settings, marker), [&marker] { return marker.chopped(2).mid(4); }, *value);
    // The comments stand behind one array marker and share its line; the index in the label tells
    // them apart.
    const int commentLine = markerLine(settings, u"var comment=new Array(\""_s);
    for (int i = 0; i < QuizSettings::CommentCount; ++i)
        checkText(
            notes, commentLine, [i] { return u"comment[%1]"_s.arg(i); }, s.comment[size_t(i)]);
    return notes;
}

// Every file the quiz shows must be in its folder, for the site, the
// one-file quiz and the package to carry it.
QList<LineNote> mediaProblems(const QuestionSectionReader::Result& questions,
                              const SettingsSectionReader::Result& settings, const QString& folder)
{
    const QuizSettings& s = settings.fields;
    QList<QuizMedia::Text> texts;
    for (qsizetype t = 0; t < questions.rows.size(); ++t) {
        const QuestionRow& row = questions.rows[t];
        // Texts that cannot hold an address are dropped before a Text is made of them. A 0 in
        // second place stands for the question itself, since its choices count from 1.
        if (QuizMedia::Text::mayHoldAddress(row.text))
            texts.append(QuizMedia::Text::ofQuestion(int(t + 1), 0, row.text, questions.questionLine));
        for (qsizetype j = 0; j < row.choices.size(); ++j) {
            if (QuizMedia::Text::mayHoldAddress(row.choices[j]))
                texts.append(QuizMedia::Text::ofQuestion(int(t + 1), int(j + 1), row.choices[j],
                                                         questions.choiceLines.value(t)));
        }
    }
    const std::pair<QString, const QString*> messages[] = {
        {u"var msg=\""_s, &s.msg}, {u"var msg2=\""_s, &s.msg2}, {u"var tM=\""_s, &s.tM}, {u"var fM=\""_s, &s.fM}};
    for (const auto& [marker, value] : messages)
        texts.append({marker.chopped(2).mid(4), *value, markerLine(settings, marker)});
    for (int i = 0; i < QuizSettings::CommentCount; ++i)
        texts.append(
            {u"comment[%1]"_s.arg(i), s.comment[size_t(i)], markerLine(settings, u"var comment=new Array(\""_s)});
    // The program's own timer images come with every site it writes.
    const QuizSettings d = QuizSettings::defaults();
    // An address is looked for only when it differs from the default, so a quiz that keeps the
    // default images is not told that they are absent from its folder.
    if (s.imgN != d.imgN)
        texts.append({u"imgN"_s, s.imgN, markerLine(settings, u"var imgN=\""_s), true});
    if (s.imgN2 != d.imgN2)
        texts.append({u"imgN2"_s, s.imgN2, markerLine(settings, u"var imgN2=\""_s), true});
    return QuizMedia::find(texts, folder).problems;
}

// Works on text that is already decoded, where U+FFFD stands in place of bytes that could not be
// read. The two tests are independent, so one line can get both notes.
QList<LineNote> unreadableLines(const TextLines& lines)
{
    QList<LineNote> notes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QChar(0xFFFD)))
            notes.append({int(i + 1), u"Shift_JIS として読めないﾊﾞｲﾄがあります"_s});
        if (const QString control = ControlCharacters::find(lines[i]); !control.isEmpty())
            notes.append({int(i + 1), u"制御文字 (%1) があります"_s.arg(control)});
    }
    return notes;
}

} // namespace

CommandSyntax CheckCommand::syntax()
{
    return {u"check"_s,
            u"data.js を調べて、読み飛ばされる箇所や問題になる箇所を一覧にします。"_s,
            {{u"data.js"_s, u"調べる data.js"_s}},
            {}};
}

int CheckCommand::execute(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (const std::optional<int> done = parse(parser, arguments))
        return *done;
    // Position 0 holds the command's name. parse has already made sure that the one argument in
    // syntax() is there, so at(1) is within the list.
    const QString path = parser.positionalArguments().at(1);
    const DataJsText text = DataJsText::load(path, m_codePage);
    if (!text.opened)
        return refuse(text.messages.join(u'\n'));

    QuestionSectionReader::Result questions = QuestionSectionReader::parse(text.lines, 0);
    const SettingsSectionReader::Result settings = SettingsSectionReader::parse(text.lines, QuizSettings::defaults());
    QList<LineNote> notes = unreadableLines(text.lines) + questions.notes + settings.notes +
                            settingsProblems(settings, questions.rows.size()) +
                            scriptTextProblems(questions, settings) +
                            mediaProblems(questions, settings, QFileInfo(path).absolutePath());
    // The lists come joined pass by pass. A stable sort keeps that order among notes on the same
    // line, so an unreadable byte is named before a quoting problem found there.
    std::stable_sort(notes.begin(), notes.end(), [](const LineNote& a, const LineNote& b) { return a.line < b.line; });

    const QString name = QFileInfo(path).fileName();
    // The notes are what the command was asked for and go to m_out; a refusal to open the file
    // goes to m_err.
    for (const LineNote& note : notes)
        m_out << name << u':' << note.line << u": "_s << TerminalText::of(note.text) << u'\n';
    // Counted before the questions are handed to leaveToExit, so that the success message does not
    // read them afterwards.
    const qsizetype count = questions.rows.size();
    ShortRunMemory::leaveToExit(questions);
    if (notes.isEmpty()) {
        m_out << name << u": 問題はありません ("_s << count << u"問)"_s << u'\n';
        return Success;
    }
    return Refused;
}

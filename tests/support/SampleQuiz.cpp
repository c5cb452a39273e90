/*
 * Supplies named sample documents for comparison with fixtures, plus a long one of any size. Each
 * builder fills a document through setQuestion(), most of them after withDefaults(); all() pairs
 * the builders with fixture names, and fill() looks one up and runs it. Questions are numbered
 * from 1 and choices from 0, where 0 is the correct answer, so index 4 is the dialog's place 5.
 */
#include "SampleQuiz.h"

#include "QuizDocument.h"

#include <QMap>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fills question k as the question dialogs and the list step leave it: the
// texts escaped, every choice in the place it was typed into.
void setQuestion(QuizDocument& d, int k, const QString& text, const QMap<int, QString>& choices)
{
    d.QuestionText(k) = text;
    // value(j) gives an empty string for a place not in the map, so unlisted places are cleared
    // and nothing remains from an earlier fill.
    for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
        d.Choice(k, j) = choices.value(j);
}

// Replaces the count and the settings only; question rows already in the document stay until
// setQuestion() overwrites them.
void withDefaults(QuizDocument& d, int count)
{
    d.QuestionCount = qint16(count);
    d.QuizSettings = QuizSettings::defaults();
}

void oneQuestion(QuizDocument& d)
{
    withDefaults(d, 1);
    // The other choices were typed into the dialog's places 2 and 5.
    setQuestion(d, 1, u"1+1は？"_s, {{0, u"2"_s}, {1, u"3"_s}, {4, u"4"_s}});
}

// Only the correct answer is filled, so there are no other choices to pick from.
void writtenAnswer(QuizDocument& d)
{
    withDefaults(d, 1);
    setQuestion(d, 1, u"日本の首都は？"_s, {{0, u"東京"_s}});
}

void threeQuestions(QuizDocument& d)
{
    withDefaults(d, 3);
    setQuestion(d, 1, u"A"_s, {{0, u"a"_s}});
    // Index 9 alone is used among the wrong choices, leaving 1 to 8 empty.
    setQuestion(d, 2, u"B"_s, {{0, u"b"_s}, {9, u"c"_s}});
    setQuestion(d, 3, u"C"_s, {{0, u"d"_s}});
    // Rows beyond the count are left over from a longer quiz and never written.
    setQuestion(d, 4, u"old"_s, {{0, u"old"_s}});
}

// The empty text belongs to question 1 while the count stays 2, so an empty question must not end
// the list.
void emptyFirstText(QuizDocument& d)
{
    withDefaults(d, 2);
    setQuestion(d, 1, u""_s, {{0, u"1"_s}});
    setQuestion(d, 2, u"x"_s, {{0, u"2"_s}});
}

// Indexes 1, 4 and 8 give gaps of different lengths between the filled places.
void choiceGaps(QuizDocument& d)
{
    withDefaults(d, 1);
    setQuestion(d, 1, u"どれ？"_s, {{0, u"正"_s}, {1, u"二"_s}, {4, u"五"_s}, {8, u"九"_s}});
}

void escapedQuotes(QuizDocument& d)
{
    withDefaults(d, 1);
    // In memory each quote follows a real backslash: the literal it\\'s is stored as it\'s, five
    // characters.
    setQuestion(d, 1, u"彼は\\\"はい\\\"と言った"_s, {{0, u"it\\'s"_s}, {3, u"\\\"引用\\\""_s}});
}

void halfwidthKatakana(QuizDocument& d)
{
    withDefaults(d, 1);
    // The voiced marks are characters of their own here: ｲﾞ is two, not one.
    setQuestion(d, 1, u"ｸｲｽﾞ ﾃｽﾄ"_s, {{0, u"ｱ"_s}, {1, u"ｲﾞ"_s}});
}

void outsideCodePage(QuizDocument& d)
{
    withDefaults(d, 1);
    // The first two symbols lie beyond U+FFFF and take two UTF-16 units each, unlike the other
    // characters here.
    setQuestion(d, 1, u"😀と𠮷と\u3402"_s, {{0, u"¥100"_s}, {2, u"\u203E"_s}});
}

void lookalikes(QuizDocument& d)
{
    withDefaults(d, 1);
    // Code page 932 in its Windows form decodes these signs to neighbouring code points, such as
    // U+FF5E for the wave dash, so the ones used here are near matches and not exact ones.
    setQuestion(d, 1, u"\u301C\u2212\u2016\u00A2\u00A3\u00AC\u2014"_s, {{0, u"\u301C"_s}});
}

// Place 0 is left empty while a wrong choice exists, so the correct answer cannot be taken from
// the first filled place.
void emptyCorrectAnswer(QuizDocument& d)
{
    withDefaults(d, 1);
    setQuestion(d, 1, u"手で編集"_s, {{2, u"b"_s}});
}

void thousandQuestions(QuizDocument& d)
{
    withDefaults(d, 1000);
    // Every row carries its own number, so a shifted or missing row shows: question 7 gets 問題7, 答7
    // and 誤7.
    for (int k = 1; k <= 1000; ++k) {
        const QString n = QString::number(k);
        setQuestion(d, k, u"問題"_s + n, {{0, u"答"_s + n}, {5, u"誤"_s + n}});
    }
}

// Skips withDefaults(), so a setting not assigned below keeps the value the document already had.
void customSettings(QuizDocument& d)
{
    d.QuestionCount = 1;
    setQuestion(d, 1, u"Q"_s, {{0, u"A"_s}});
    QuizSettings& s = d.QuizSettings;
    s.EndQ_N = u"20"_s;
    s.timeC = u"0"_s;
    s.Max_T = u"30"_s;
    s.imgN = u"img/left.gif"_s;
    s.imgN2 = u"img/used.gif"_s;
    s.ans = u"2"_s;
    s.B_pass = u"https://example.org/quiz/"_s;
    s.msg = u"<I>\\\"評価\\\"</I>は"_s;
    // Eleven comments, assigned in order from index 0; the fifth holds escaped single quotes.
    s.comment = {u"満点"_s, u"優"_s, u"良"_s, u"可"_s, u"\\'惜しい\\'"_s, u"五"_s, u"六"_s,
                 u"七"_s,   u"八"_s, u"九"_s, u"零"_s};
    s.msg2 = u"です。"_s;
    s.tM = u"<font color=red>●</font>"_s;
    s.fM = u"○"_s;
}

} // namespace

// The number in each row is the question count plus 60: 1 gives 61, 3 gives 63 and 1000 gives
// 1060. A new sample needs a fixture name of its own, as fill() stops at the first match.
QList<SampleQuiz> SampleQuiz::all()
{
    // clang-format off
    return {
        {"one question, places 2 and 5", u"one-question"_s,         61,   &oneQuestion},
        {"written answer",               u"written-answer"_s,       61,   &writtenAnswer},
        {"three questions",              u"three-questions"_s,      63,   &threeQuestions},
        {"empty first text",             u"empty-first-text"_s,     62,   &emptyFirstText},
        {"places 2, 5 and 9",            u"choice-gaps"_s,          61,   &choiceGaps},
        {"escaped quotes",               u"escaped-quotes"_s,       61,   &escapedQuotes},
        {"halfwidth katakana",           u"halfwidth-katakana"_s,   61,   &halfwidthKatakana},
        {"outside the code page",        u"outside-code-page"_s,    61,   &outsideCodePage},
        {"look-alike characters",        u"lookalikes"_s,           61,   &lookalikes},
        {"empty correct answer",         u"empty-correct-answer"_s, 61,   &emptyCorrectAnswer},
        {"1000 questions",               u"thousand-questions"_s,   1060, &thousandQuestions},
        {"custom settings",              u"custom-settings"_s,      61,   &customSettings},
    };
    // clang-format on
}

void SampleQuiz::fill(const QString& fixture, QuizDocument& document)
{
    for (const SampleQuiz& quiz : all()) {
        if (quiz.fixture == fixture) {
            quiz.build(document);
            return;
        }
    }
    // A misspelt fixture name aborts the run instead of leaving the document unfilled.
    qFatal("no sample quiz %s", qPrintable(fixture));
}

// Fills every choice place, unlike the samples above, to get bulky text. Question 12, choice 3
// reads 選択肢12-3 北海道, so no two choices are equal.
void SampleQuiz::fillLong(int count, QuizDocument& document)
{
    document.QuizSettings = QuizSettings::defaults();
    document.QuestionCount = count;
    for (int k = 1; k <= count; ++k) {
        document.QuestionText(k) = u"第%1問：日本の都道府県で一番面積が大きいのはどこでしょう？"_s.arg(k);
        for (int j = 0; j < QuizDocument::ChoiceCapacity; ++j)
            document.Choice(k, j) = u"選択肢%1-%2 北海道"_s.arg(k).arg(j);
    }
}

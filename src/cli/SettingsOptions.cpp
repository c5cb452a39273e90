/*
 * Offers the quiz settings as command-line options, checks what was given and copies it into a
 * QuizSettings. problem() has to pass before apply() is used on real settings, because apply()
 * converts the numbers without checking them: "abc" would be stored as 0. Options that were not
 * given leave their fields as they are. Both methods read rank comments through rankOf(), so they
 * agree on what is valid.
 */
#include "SettingsOptions.h"

#include "QuizSettings.h"

#include <QCommandLineParser>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString perRun = u"per-run"_s;
const QString timeLimit = u"time-limit"_s;
const QString timerImages = u"timer-images"_s;
const QString showAnswer = u"show-answer"_s;
const QString returnPage = u"return-page"_s;
const QString beforeComment = u"before-comment"_s;
const QString rankComment = u"rank-comment"_s;
const QString afterComment = u"after-comment"_s;
const QString graphMarks = u"graph-marks"_s;

// Both ends belong to the range. With 0 to 100, "100" gives 100, while "101" and "9.5" give
// nothing.
std::optional<int> whole(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// "90=よくできました": the rank of 90 %台 and its comment; 100 is all right
// and 0 the single figures.
std::optional<std::pair<int, QString>> rankOf(const QString& option)
{
    // Only the first equals sign divides, so the comment may hold others: "90=a=b" has the comment
    // "a=b".
    const qsizetype equals = option.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const std::optional<int> percent = whole(option.first(equals), 0, 100);
    if (!percent || *percent % 10 != 0)
        return std::nullopt;
    // The places run downwards from the best rank: 100 becomes 0, 90 becomes 1 and 0 becomes 10.
    // "90=" is valid and gives an empty comment.
    return std::pair{(100 - *percent) / 10, option.sliced(equals + 1)};
}

} // namespace

QList<CommandOption> SettingsOptions::options()
{
    using V = CommandOption::Value;
    // The limits in the help come from the same ranges that problem() tests, so a changed range
    // reaches both.
    const QuizSettings::Range run = QuizSettings::perRunRange();
    const QuizSettings::Range seconds = QuizSettings::timeLimitRange();
    return {
        {{perRun},
         u"1回に出題する問題数 (%1～%2。既定は設定ﾌｧｲﾙの値、なければ10と問題数の少ない方)"_s.arg(run.lowest)
             .arg(run.highest),
         V::Text,
         u"N"_s},
        {{timeLimit},
         u"1問の制限時間 (%1～%2秒、none で制限なし)"_s.arg(seconds.lowest).arg(seconds.highest),
         V::Text,
         u"SECONDS|none"_s},
        {{timerImages}, u"ﾀｲﾏｰに使用する画像のﾊﾟｽ (残り時間と消費時間)"_s, V::File, u"A B"_s, {}, 2},
        {{showAnswer},
         u"前問題の表示 (0: 正誤及び正解、1: 正誤のみ、2: 両非表示)"_s,
         V::Word,
         u"0|1|2"_s,
         {u"0"_s, u"1"_s, u"2"_s}},
        {{returnPage}, u"戻り先のﾊﾟｽ"_s, V::Text, u"URL"_s},
        {{beforeComment}, u"結果の前置きｺﾒﾝﾄ"_s, V::Text, u"TEXT"_s},
        {{rankComment},
         u"ﾗﾝｸ内容 (正解率 100, 90, …, 10, 0 (1桁台) ごとに。何度でも指定できます)"_s,
         V::Text,
         u"PERCENT=TEXT"_s},
        {{afterComment}, u"結果の後置きｺﾒﾝﾄ"_s, V::Text, u"TEXT"_s},
        {{graphMarks}, u"ｸﾞﾗﾌのﾏｰｸ (その１とその２)"_s, V::Text, u"A B"_s, {}, 2},
    };
}

// Stops at the first problem, in the order below. The address check must stay last, since it runs
// apply(), which relies on the numbers and ranks having passed.
QString SettingsOptions::problem(const QCommandLineParser& parser)
{
    const QuizSettings::Range run = QuizSettings::perRunRange();
    if (parser.isSet(perRun) && !whole(parser.value(perRun), run.lowest, run.highest))
        return u"--per-run には%1から%2の整数を指定して下さい: %3"_s.arg(run.lowest)
            .arg(run.highest)
            .arg(parser.value(perRun));
    const QuizSettings::Range seconds = QuizSettings::timeLimitRange();
    if (parser.isSet(timeLimit) && parser.value(timeLimit) != u"none"_s &&
        !whole(parser.value(timeLimit), seconds.lowest, seconds.highest))
        return u"--time-limit には%1から%2の整数か none を指定して下さい: %3"_s.arg(seconds.lowest)
            .arg(seconds.highest)
            .arg(parser.value(timeLimit));
    // The reports are numbered from 0, so the highest valid number is one less than their count.
    if (parser.isSet(showAnswer) && !whole(parser.value(showAnswer), 0, QuizSettings::answerReportCount() - 1))
        return u"--show-answer には 0、1、2 のどれかを指定して下さい: %1"_s.arg(parser.value(showAnswer));
    for (const QString& rank : parser.values(rankComment)) {
        if (!rankOf(rank))
            return u"--rank-comment は 正解率=ｺﾒﾝﾄ の形で、正解率は 100, 90, …, 10, 0 のどれかです: %1"_s.arg(rank);
    }
    // The addresses are tried out on a scratch copy of the defaults, so the caller's settings are
    // not touched by a check that fails.
    QuizSettings addresses = QuizSettings::defaults();
    apply(parser, addresses);
    return addresses.addressProblem().replace(u"\r\n"_s, u"\n"_s);
}

void SettingsOptions::apply(const QCommandLineParser& parser, QuizSettings& fields)
{
    // Going through a number stores the plain form: "007" becomes "7".
    if (parser.isSet(perRun))
        fields.EndQ_N = QString::number(parser.value(perRun).toInt());
    if (parser.isSet(timeLimit)) {
        const bool none = parser.value(timeLimit) == u"none"_s;
        // timeC switches the limit on or off. With "none" Max_T keeps its old value; with "30"
        // timeC becomes 1 and Max_T becomes 30.
        fields.timeC = none ? u"0"_s : u"1"_s;
        if (!none)
            fields.Max_T = QString::number(parser.value(timeLimit).toInt());
    }
    if (parser.isSet(timerImages)) {
        const QStringList images = parser.values(timerImages);
        // value() gives an empty string for an index that is not there, where at() would need both
        // entries to exist.
        fields.imgN = images.value(0);
        fields.imgN2 = images.value(1);
    }
    if (parser.isSet(showAnswer))
        fields.ans = QString::number(parser.value(showAnswer).toInt());
    if (parser.isSet(returnPage))
        fields.B_pass = parser.value(returnPage);
    if (parser.isSet(beforeComment))
        fields.msg = parser.value(beforeComment);
    // The option may be repeated. When the same rank is given twice the later comment wins, and
    // ranks not named keep theirs. The places from rankOf() need 11 entries in the array.
    for (const QString& rank : parser.values(rankComment)) {
        if (const auto place = rankOf(rank))
            fields.comment[size_t(place->first)] = place->second;
    }
    if (parser.isSet(afterComment))
        fields.msg2 = parser.value(afterComment);
    if (parser.isSet(graphMarks)) {
        const QStringList marks = parser.values(graphMarks);
        fields.tM = marks.value(0);
        fields.fM = marks.value(1);
    }
}

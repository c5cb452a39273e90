/*
 * Supplies the default settings and checks values that are held as text. Numbers are repaired:
 * withNumbersInRange() returns a copy with amounts clamped and option positions reset to their
 * defaults when invalid. Addresses are only reported: addressProblem() returns a message for the
 * first unusable one, or an empty string.
 */
#include "QuizSettings.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// With a range of 1 to 100, "250" becomes "100" and "007" becomes "7". Text that toInt() cannot
// read, including a number too large for an int, gives the fallback instead of the highest value.
QString inRange(const QString& text, int lowest, int highest, const QString& fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return QString::number(ok ? std::clamp(value, lowest, highest) : fallback.toInt());
}

// A position names an option, so the nearest one would be arbitrary: "2" with a count of 2 gives
// the fallback, not "1".
QString position(const QString& text, int count, const QString& fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 && value < count ? QString::number(value) : fallback;
}

} // namespace

QuizSettings QuizSettings::defaults()
{
    QuizSettings s;
    s.EndQ_N = u"10"_s;
    s.timeC = u"1"_s;
    s.Max_T = u"15"_s;
    // QuizMedia::textsOf() compares against these two names to leave the program's own images out.
    s.imgN = u"ct1.gif"_s;
    s.imgN2 = u"ct2.gif"_s;
    s.ans = u"0"_s;
    s.B_pass = u"../index.html"_s;
    // The gaps are ideographic spaces; the ranks are full-width letters.
    s.msg = u"あなたの評価は\u3000「<B>"_s;
    s.comment = {u"Ｓ"_s, u"Ａ"_s, u"Ｂ"_s, u"Ｃ"_s, u"Ｄ"_s, u"Ｅ"_s, u"Ｆ"_s, u"Ｇ"_s, u"Ｈ"_s, u"Ｉ"_s, u"Ｊ"_s};
    s.msg2 = u"</B>」\u3000です"_s;
    s.tM = u"■"_s;
    s.fM = u"□"_s;
    return s;
}

QuizSettings QuizSettings::withNumbersInRange() const
{
    const QuizSettings d = defaults();
    QuizSettings s = *this;
    s.EndQ_N = inRange(EndQ_N, perRunRange().lowest, perRunRange().highest, d.EndQ_N);
    s.Max_T = inRange(Max_T, timeLimitRange().lowest, timeLimitRange().highest, d.Max_T);
    s.timeC = position(timeC, 2, d.timeC);
    s.ans = position(ans, answerReportCount(), d.ans);
    return s;
}

QString QuizSettings::forbiddenInAddresses()
{
    // An apostrophe would end the single-quoted attribute the address goes into.
    return u"\\?<>*|\"'"_s;
}

bool QuizSettings::isUsableAddress(const QString& address)
{
    const QString forbidden = forbiddenInAddresses();
    // An empty address passes.
    return std::none_of(forbidden.begin(), forbidden.end(), [&](QChar c) { return address.contains(c); });
}

QString QuizSettings::addressProblem() const
{
    const QString characters = u"\r\n\r\n"_s + forbiddenInAddresses();
    if (!isUsableAddress(imgN) || !isUsableAddress(imgN2))
        return u"ﾀｲﾏｰに使用する画像のﾊﾟｽに、使用できない文字を使用しています"_s + characters;
    if (!isUsableAddress(B_pass))
        return u"戻り先のﾊﾟｽに、使用できない文字を使用しています"_s + characters;
    return {};
}

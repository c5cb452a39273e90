/*
 * Turns a cell's number into the text an Excel format code gives it, and ISO date text into the
 * serial number such codes work on. For display, shown() splits the code into sections, parses
 * each into tokens, picks one section by its condition or the value's sign, and lets its tokens
 * decide between date, fraction, number and plain literal output. builtIn() supplies codes known
 * by id, and general() is the fallback for an empty code, a date out of range or a value that
 * meets no condition. Nothing is kept between calls but constant tables, so a code is parsed anew
 * each time.
 */
#include "ExcelNumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The parts of a section, as Excel reads a format code.
struct Token
{
    // Digit is a placeholder (0, # or ?), not any digit typed in the code: the 8 of "# ?/8"
    // becomes Text. Point, Comma and Slash are not interpreted while parsing; a slash, for one, is
    // a fraction bar in a number section and a plain character in a date section.
    enum Kind { Text, Digit, Point, Comma, Percent, Exponent, Slash, At, Date, General };
    Kind kind;
    QString text; // the literal, the placeholder (0 # ?), the date part ("yyyy")
};

// isDate is set along with each Date token. shown() tests it before it looks for digits or a
// slash, so "yyyy/m/d" goes to dateText and not to fractionText.
struct Section
{
    QList<Token> tokens;
    std::optional<std::pair<QString, double>> condition; // "[>=100]"
    bool isDate = false;
    bool elapsed = false; // [h], [mm], [ss]
};

// The letters that start a date part. Outside quotes and escapes, one of them makes the whole
// section a date, unless it belongs to General or to a signed exponent, which parseSection tries
// first.
bool isDateLetter(QChar c)
{
    const QChar l = c.toLower();
    return l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u's' || l == u'e' || l == u'g' || l == u'a' ||
           l == u'b';
}

// "[Red]", "[$¥-411]", "[$-411]", "[h]", "[>=100]".
void bracket(const QString& inner, Section& section)
{
    // What stands between the $ and the first hyphen is shown and the rest is dropped: "$¥-411"
    // leaves "¥", while "$-411" leaves an empty symbol and so no token.
    if (inner.startsWith(u'$')) {
        const QString symbol = inner.sliced(1).section(u'-', 0, 0);
        if (!symbol.isEmpty())
            section.tokens.append({Token::Text, symbol});
        return;
    }
    // One letter repeated, h, m or s, counts elapsed time. The token keeps its brackets, by which
    // dateText tells [h], the hours in total, from h, the hour of the day.
    const QString lower = inner.toLower();
    if (!lower.isEmpty() && (lower.count(lower[0]) == lower.size()) &&
        (lower[0] == u'h' || lower[0] == u'm' || lower[0] == u's')) {
        section.tokens.append({Token::Date, u"["_s + lower + u']'});
        section.isDate = true;
        section.elapsed = true;
        return;
    }
    // The two-character operators must come first: ">" would also match ">=100" and leave "=100",
    // which is no number, so the condition would be lost.
    for (const QString& op : {u">="_s, u"<="_s, u"<>"_s, u">"_s, u"<"_s, u"="_s}) {
        if (inner.startsWith(op)) {
            bool ok = false;
            const double bound = inner.sliced(op.size()).toDouble(&ok);
            if (ok)
                section.condition = std::pair{op, bound};
            return;
        }
    }
    // A colour, or anything else: no text.
}

// Walks the code once, trying the longer forms first: General, AM/PM and A/P come before the
// single date letters, as g and a are date letters too. A character that means nothing else
// becomes literal text, so there is no failure to report.
Section parseSection(const QString& code)
{
    Section section;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? code.size() : end;
            section.tokens.append({Token::Text, code.sliced(i + 1, stop - i - 1)});
            // Leaves i on the closing quote, which the loop's own step then passes. With no
            // closing quote, the text runs to the end of the code and the loop stops there.
            i = stop;
        } else if (c == u'\\' && i + 1 < code.size()) {
            section.tokens.append({Token::Text, QString(code[++i])});
        } else if (c == u'_' || c == u'*') {
            // Padding as wide as the next character, or a fill: a space, or
            // nothing.
            if (c == u'_')
                section.tokens.append({Token::Text, u" "_s});
            // The character after _ or * is passed over, so "0_)" gives the digit and one space,
            // not a parenthesis.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            const qsizetype stop = end < 0 ? code.size() : end;
            bracket(code.sliced(i + 1, stop - i - 1), section);
            i = stop;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            section.tokens.append({Token::Digit, QString(c)});
        } else if (c == u'.') {
            section.tokens.append({Token::Point, u"."_s});
        } else if (c == u',') {
            section.tokens.append({Token::Comma, u","_s});
        } else if (c == u'%') {
            section.tokens.append({Token::Percent, u"%"_s});
        } else if ((c == u'E' || c == u'e') && i + 1 < code.size() && (code[i + 1] == u'+' || code[i + 1] == u'-')) {
            // An E is an exponent only with a sign right after it; otherwise it falls through to
            // the date letters as a year of the era. The sign is kept in the token because
            // numberText needs it to decide whether a positive power shows a plus.
            section.tokens.append({Token::Exponent, code.sliced(i, 2)});
            ++i;
        } else if (c == u'/') {
            section.tokens.append({Token::Slash, u"/"_s});
        } else if (c == u'@') {
            section.tokens.append({Token::At, u"@"_s});
        } else if (code.sliced(i).startsWith(u"General"_s, Qt::CaseInsensitive)) {
            section.tokens.append(Token{Token::General, QString()});
            // One less than the seven letters of General, as the loop's step adds the last; the
            // jumps after AM/PM and A/P are counted the same way.
            i += 6;
        } else if (code.sliced(i).startsWith(u"AM/PM"_s, Qt::CaseInsensitive)) {
            section.tokens.append({Token::Date, u"AM/PM"_s});
            section.isDate = true;
            i += 4;
        } else if (code.sliced(i).startsWith(u"A/P"_s, Qt::CaseInsensitive)) {
            section.tokens.append({Token::Date, u"A/P"_s});
            section.isDate = true;
            i += 2;
        } else if (isDateLetter(c)) {
            qsizetype n = 1;
            while (i + n < code.size() && code[i + n].toLower() == c.toLower())
                ++n;
            // Lower-cased, so that dateText can compare the first letter and the length alone:
            // "YYYY" and "yyyy" are one part.
            section.tokens.append({Token::Date, code.sliced(i, n).toLower()});
            section.isDate = true;
            i += n - 1;
        } else {
            section.tokens.append({Token::Text, QString(c)});
        }
    }
    return section;
}

// The sections of a code, split at semicolons outside quotes and brackets.
QStringList sectionsOf(const QString& code)
{
    // Quotes, brackets and backslashes are copied through, since parseSection reads them again.
    // The last piece is added even when empty, so there is at least one section, and shown()
    // relies on that when it takes the first.
    QStringList sections;
    QString current;
    bool quoted = false;
    int brackets = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\\' && !quoted && i + 1 < code.size()) {
            // The escaped character is copied without being looked at, so an escaped semicolon
            // does not split and an escaped quote does not open a string. Within quotes a
            // backslash is an ordinary character.
            current += c;
            current += code[++i];
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            ++brackets;
        else if (!quoted && c == u']' && brackets > 0)
            --brackets;
        if (c == u';' && !quoted && brackets == 0) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

bool holds(const std::pair<QString, double>& condition, double value)
{
    const auto& [op, bound] = condition;
    if (op == u">="_s)
        return value >= bound;
    if (op == u"<="_s)
        return value <= bound;
    if (op == u"<>"_s)
        return value != bound;
    if (op == u">"_s)
        return value > bound;
    if (op == u"<"_s)
        return value < bound;
    // What remains is "=", the last of the six operators that bracket() stores.
    return value == bound;
}

// The decimal digits of |value| rounded half away from zero at `decimals`
// places, from the value's fifteen significant figures as Excel keeps them:
// the whole part and the fraction.
std::pair<QString, QString> rounded(double value, int decimals)
{
    // d.dddddddddddddde±x
    const QString e = QString::number(std::fabs(value), 'e', 14);
    // Rounding works on decimal digits, not on the binary value. 1.005 at two places has the
    // digits 100500000000000; the one after the kept "100" is 5, so the result is 1.01, although
    // the double itself lies just below 1.005.
    const qsizetype at = e.indexOf(u'e');
    QString digits = e.left(at).remove(u'.');
    int exponent = e.sliced(at + 1).toInt();
    // The digits stand for 0.d1d2… × 10^(exponent + 1).
    int point = exponent + 1;
    // 0.05 arrives as 5e-02, which puts the point at -1. One zero goes in front and the point
    // moves to 0, so the digits "05…" again read straight after the point.
    if (point < 0) {
        digits = QString(-point, u'0') + digits;
        point = 0;
    }
    if (digits.size() < point)
        digits += QString(point - digits.size(), u'0');
    // The number of digits that stay. For 9.99 at one place the point is 1 and keep is 2, so the
    // third digit, a 9, rounds "99" up.
    const qsizetype keep = point + decimals;
    if (keep < digits.size()) {
        const bool up = keep >= 0 && digits[keep] >= u'5';
        digits.truncate(std::max<qsizetype>(keep, 0));
        if (up) {
            qsizetype i = digits.size() - 1;
            for (; i >= 0; --i) {
                if (digits[i] == u'9') {
                    digits[i] = u'0';
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            // The carry ran through all the kept digits, or there were none: "99" has become "00",
            // and the 1 in front makes it "100" with the point at 2, so 9.99 gives "10" and "0".
            // In the same way 0.5 at no places gives "1".
            if (i < 0) {
                digits.prepend(u'1');
                ++point;
            }
        }
    } else {
        digits += QString(keep - digits.size(), u'0');
    }
    QString whole = digits.left(point);
    while (whole.size() > 1 && whole[0] == u'0')
        whole.remove(0, 1);
    // A whole part of zero is returned empty, as the placeholders decide whether a zero shows: 0.5
    // is ".5" under "#.0" and "0.5" under "0.0".
    if (whole == u"0"_s)
        whole.clear();
    // The fraction has exactly `decimals` digits, zeros included. numberText relies on this when
    // it indexes the fraction and its places side by side.
    return {whole, digits.sliced(point)};
}

QString grouped(const QString& whole)
{
    // A comma goes in wherever a multiple of three digits is left: in 1234567, before the 2 with
    // six left and before the 5 with three left.
    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += u',';
        out += whole[i];
    }
    return out;
}

// What a place shows when no digit of the number reaches it: 0 gives a zero, ? a space that keeps
// columns aligned, and # nothing.
QString placeholderFill(QChar placeholder)
{
    if (placeholder == u'0')
        return u"0"_s;
    if (placeholder == u'?')
        return u" "_s;
    return {};
}

// A section of digits, points and literals, for |value|.
QString numberText(const Section& section, double value)
{
    const QList<Token>& t = section.tokens;
    // Where the number's parts stand.
    qsizetype point = -1, exponent = -1, slash = -1;
    int percents = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        switch (t[i].kind) {
        case Token::Point:
            // The first point ahead of any exponent is the decimal point; a later one adds nothing
            // to the output.
            if (point < 0 && exponent < 0)
                point = i;
            break;
        case Token::Exponent:
            exponent = i;
            break;
        case Token::Slash:
            if (slash < 0)
                slash = i;
            break;
        case Token::Percent:
            ++percents;
            break;
        default:
            break;
        }
    }
    // Scaled before anything is rounded, so 0.125 under "0.0%" is worked as 12.5 and shows 12.5%.
    for (int p = 0; p < percents; ++p)
        value *= 100;

    const qsizetype mantissaEnd = exponent >= 0 ? exponent : t.size();
    const qsizetype wholeEnd = point >= 0 ? point : mantissaEnd;
    // Commas: between whole digits they group; right after the last whole
    // digit each divides by a thousand.
    bool grouping = false;
    qsizetype lastWholeDigit = -1, firstWholeDigit = -1;
    for (qsizetype i = 0; i < wholeEnd; ++i) {
        if (t[i].kind == Token::Digit) {
            if (firstWholeDigit < 0)
                firstWholeDigit = i;
            lastWholeDigit = i;
        }
    }
    for (qsizetype i = 0; i < wholeEnd; ++i) {
        if (t[i].kind != Token::Comma)
            continue;
        // In "#,##0," the first comma lies between whole digits and turns grouping on, and the
        // last follows them and divides: 1234567 becomes 1234.567 and shows as 1,235.
        if (i > firstWholeDigit && i < lastWholeDigit)
            grouping = true;
        else if (i > lastWholeDigit && firstWholeDigit >= 0)
            value /= 1000;
    }

    if (slash >= 0)
        return {}; // handled by fractionText

    int decimals = 0;
    for (qsizetype i = point + 1; point >= 0 && i < mantissaEnd; ++i)
        decimals += t[i].kind == Token::Digit;

    int power = 0;
    // Zero has no logarithm, so it skips this step and keeps the power 0: it shows as 0.00E+00
    // under "0.00E+00".
    if (exponent >= 0 && value != 0) {
        int wholePlaces = 0;
        for (qsizetype i = 0; i < wholeEnd; ++i)
            wholePlaces += t[i].kind == Token::Digit;
        // Both steps round down, not toward zero. Under "##0.0E+0", 12345 has power 4, which drops
        // to 3 and shows 12.3E+3; 0.00012 has power -4, which drops to -6 and shows 120.0E-6,
        // where truncation would leave a mantissa below one.
        power = int(std::floor(std::log10(std::fabs(value))));
        // "##0.0E+0" moves the point in steps of the whole places.
        if (wholePlaces > 1)
            power = int(std::floor(double(power) / wholePlaces)) * wholePlaces;
        else
            power -= std::max(wholePlaces, 1) - 1;
        value /= std::pow(10.0, power);
        // Rounding may carry the mantissa past its places.
        const auto [w, f] = rounded(value, decimals);
        // Under "0.00E+00", 9.999 rounds to 10.00, two whole digits for one place. Dividing once
        // more and raising the power gives 1.00E+01.
        if (wholePlaces <= 1 && w.size() > 1) {
            value /= 10;
            ++power;
        }
    }

    const auto [whole, fraction] = rounded(value, decimals);

    // Whole digits fill their places from the right; more digits than places
    // go to the first.
    QList<qsizetype> wholePlaces;
    for (qsizetype i = 0; i < wholeEnd; ++i) {
        if (t[i].kind == Token::Digit)
            wholePlaces << i;
    }
    QStringList wholeShown(t.size());
    if (grouping && !wholePlaces.isEmpty()) {
        // Grouped, the whole part stands at its first place, as wide as its
        // zeros ask.
        qsizetype zeros = 0;
        for (const qsizetype at : wholePlaces)
            zeros += t[at].text == u"0"_s;
        QString digits = whole;
        while (digits.size() < zeros)
            digits.prepend(u'0');
        // The other whole places stay empty, as the first one carries all the digits. Under
        // "0,000", 5 is padded to 0005 and shows as 0,005.
        wholeShown[wholePlaces.first()] = grouped(digits);
    } else {
        // d counts the whole digits not yet placed. 42 under "000" puts 2 and 4 in the last two
        // places and fills the first with 0, giving 042; 1234 under "0-0" puts 4 last and leaves
        // 123 for the first, giving 123-4.
        qsizetype d = whole.size();
        for (qsizetype p = wholePlaces.size() - 1; p >= 0; --p) {
            const qsizetype at = wholePlaces[p];
            if (p == 0 && d > 0)
                wholeShown[at] = whole.left(d);
            else if (d > 0)
                wholeShown[at] = whole.sliced(--d, 1);
            else
                wholeShown[at] = placeholderFill(t[at].text[0]);
        }
    }
    // Fraction digits fill from the left; trailing zeros of # and ? places go.
    QList<qsizetype> fractionPlaces;
    for (qsizetype i = point + 1; point >= 0 && i < mantissaEnd; ++i) {
        if (t[i].kind == Token::Digit)
            fractionPlaces << i;
    }
    QStringList fractionShown(t.size());
    // 1.5 under "0.0##" has the fraction 500; the two zeros at # places go, and the 5 stops the
    // search. 1 under the same code keeps its first zero, as that place is a 0, and shows 1.0.
    qsizetype significant = fraction.size();
    while (significant > 0 && fraction[significant - 1] == u'0' && t[fractionPlaces[significant - 1]].text != u"0"_s)
        --significant;
    for (qsizetype p = 0; p < fractionPlaces.size(); ++p) {
        const QChar placeholder = t[fractionPlaces[p]].text[0];
        fractionShown[fractionPlaces[p]] = p < significant ? QString(fraction[p]) : placeholderFill(placeholder);
    }

    QString out;
    bool inExponent = false;
    QList<qsizetype> exponentPlaces;
    for (qsizetype i = exponent + 1; exponent >= 0 && i < t.size(); ++i) {
        if (t[i].kind == Token::Digit)
            exponentPlaces << i;
    }
    // Padded to the number of exponent places but not cut to it, so power 4 under "E+00" is 04 and
    // power 123 stays 123.
    QString powerDigits = QString::number(std::abs(power));
    while (powerDigits.size() < exponentPlaces.size())
        powerDigits.prepend(u'0');
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token& token = t[i];
        switch (token.kind) {
        case Token::Text:
            out += token.text;
            break;
        case Token::Digit:
            if (inExponent) {
                // The padded power is written whole at the first exponent place; the places after
                // it add nothing.
                if (i == exponentPlaces.first())
                    out += powerDigits;
            } else if (point >= 0 && i > point) {
                out += fractionShown[i];
            } else {
                out += wholeShown[i];
            }
            break;
        case Token::Point:
            if (i == point)
                out += u'.';
            break;
        case Token::Percent:
            out += u'%';
            break;
        case Token::Exponent:
            out += u'E';
            // A negative power shows its minus under both "E+" and "E-"; a positive one shows a
            // plus only under "E+".
            out += power < 0 ? u"-"_s : token.text[1] == u'+' ? u"+"_s : QString();
            inExponent = true;
            break;
        case Token::Comma:
        case Token::Slash:
        case Token::At:
        case Token::Date:
        case Token::General:
            break;
        }
    }
    return out;
}

// "# ?/?", "?/??", "# ?/8": the whole part, then the closest fraction with a
// denominator of as many digits, or the one given.
QString fractionText(const Section& section, double value)
{
    const QList<Token>& t = section.tokens;
    qsizetype slash = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind == Token::Slash) {
            slash = i;
            break;
        }
    }
    // The numerator's places just before the slash, and a whole part's
    // places before them when a literal stands between.
    qsizetype numeratorStart = slash;
    // In "# ?/?" this walks back over the one ? before the slash and stops at the space, so the #
    // further left counts as a place for the whole part.
    while (numeratorStart > 0 && t[numeratorStart - 1].kind == Token::Digit)
        --numeratorStart;
    bool hasWhole = false;
    for (qsizetype i = 0; i < numeratorStart; ++i)
        hasWhole = hasWhole || t[i].kind == Token::Digit;
    qsizetype denominatorEnd = slash + 1;
    QString fixed;
    while (denominatorEnd < t.size() && (t[denominatorEnd].kind == Token::Digit ||
                                         (t[denominatorEnd].kind == Token::Text && t[denominatorEnd].text.size() == 1 &&
                                          t[denominatorEnd].text[0].isDigit()))) {
        // Typed digits are Text tokens but a 0 is a Digit, so both are gathered, and "?/10" has
        // the fixed denominator 10. A # or ? adds a place without adding to `fixed`, which then
        // falls short of `places`, and the denominator is searched for instead.
        if (t[denominatorEnd].kind == Token::Text || t[denominatorEnd].text[0].isDigit())
            fixed += t[denominatorEnd].text;
        ++denominatorEnd;
    }
    const int places = int(denominatorEnd - slash - 1);
    // Without a place for the whole part, all of the value goes into the fraction: 1.5 shows as 1
    // 1/2 under "# ?/?" but as 3/2 under "?/?".
    const double whole = hasWhole ? std::floor(value) : 0;
    const double part = value - whole;
    long numerator = 0;
    long denominator = 1;
    if (!fixed.isEmpty() && fixed.size() == places) {
        denominator = fixed.toLong();
        numerator = std::lround(part * double(denominator));
    } else {
        // The largest denominator with that many digits: 9 for one place, 99 for two.
        const long most = long(std::pow(10.0, std::max(places, 1))) - 1;
        double best = 2;
        for (long d = 1; d <= most; ++d) {
            const long n = std::lround(part * double(d));
            const double error = std::fabs(part - double(n) / double(d));
            // A later denominator must be better by a clear margin, so equal fractions keep the
            // smallest one: 0.5 stays 1/2 and does not become 2/4, whatever noise the division
            // leaves.
            if (error < best - 1e-12) {
                best = error;
                numerator = n;
                denominator = d;
            }
        }
    }
    QString out;
    for (qsizetype i = 0; i < numeratorStart; ++i) {
        if (t[i].kind == Token::Text)
            out += t[i].text;
    }
    double shownWhole = whole;
    // The part rounded up to a full one: 1.99 under "# ?/?" finds 1/1 as its closest fraction,
    // which is carried into the whole part and shows as 2.
    if (numerator == denominator && hasWhole) {
        shownWhole += 1;
        numerator = 0;
    }
    if (hasWhole && shownWhole != 0)
        out.prepend(QString::number(qint64(shownWhole)));
    // A fraction of zero is left out, so 3 shows as 3 and not as 3 0/1; with no whole part either,
    // a single 0 remains.
    if (hasWhole && numerator == 0)
        return shownWhole != 0 ? out.trimmed() : u"0"_s;
    if (!hasWhole || numerator != 0 || shownWhole == 0)
        out += QString::number(numerator) + u'/' + QString::number(denominator);
    for (qsizetype i = denominatorEnd; i < t.size(); ++i) {
        if (t[i].kind == Token::Text)
            out += t[i].text;
    }
    return out.trimmed();
}

struct Era
{
    QDate start;
    QChar letter;
    QString initial;
    QString name;
};

const QList<Era>& eras()
{
    // Must stay in order of start, as eraOf() keeps the last era that has begun by the date:
    // 2019-05-01 is 令和 and the day before is still 平成. A new era goes at the end.
    static const QList<Era> list{
        {QDate(1868, 9, 8), u'M', u"明"_s, u"明治"_s},   {QDate(1912, 7, 30), u'T', u"大"_s, u"大正"_s},
        {QDate(1926, 12, 25), u'S', u"昭"_s, u"昭和"_s}, {QDate(1989, 1, 8), u'H', u"平"_s, u"平成"_s},
        {QDate(2019, 5, 1), u'R', u"令"_s, u"令和"_s},
    };
    return list;
}

const Era* eraOf(const QDate& date)
{
    // Stays null for a date before the first start, so the result must be checked before use.
    const Era* found = nullptr;
    for (const Era& era : eras()) {
        if (date >= era.start)
            found = &era;
    }
    return found;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// A date and time from a serial number: whole days and the fraction of one,
// the 1900 system's day 60 being the 29th of February 1900 that never was.
struct Moment
{
    // For day 60 this holds the 28th, as QDate cannot hold the 29th; fakeLeapDay then tells
    // dateText to show 29 and to set the weekday itself.
    QDate date;
    qint64 milliseconds = 0; // of the day
    int fakeLeapDay = false;
};

std::optional<Moment> momentOf(double serial, bool date1904, bool wholeSeconds)
{
    // A negative, too large or non-finite serial gives no moment, and dateText then shows the
    // plain number.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return std::nullopt;
    // Rounded to the unit shown, as Excel rounds.
    const double unit = wholeSeconds ? 1000.0 : 1.0;
    // Rounded before the day is split off, so that a carry reaches the date: 0.9999999 is 86399.99
    // seconds, becomes 86400, and shows as 0:00:00 of the next day instead of a 60th second.
    const qint64 total = qint64(std::llround(serial * 86400000.0 / unit) * unit);
    qint64 days = total / 86400000;
    Moment m;
    m.milliseconds = total % 86400000;
    if (date1904) {
        m.date = QDate(1904, 1, 1).addDays(days);
    } else if (days == 60) {
        m.date = QDate(1900, 2, 28);
        m.fakeLeapDay = true;
    } else {
        // Past day 60 one day is taken off for the 29th of February that the calendar lacks: 59 is
        // 1900-02-28 and 61 is 1900-03-01.
        m.date = QDate(1899, 12, 31).addDays(days < 60 ? days : days - 1);
    }
    return m;
}

QString dateText(const Section& section, double value, bool date1904)
{
    // Both flags depend on the whole section, so they are settled before any part is written: a
    // point asks for milliseconds instead of whole seconds, and AM/PM at the end changes the hour
    // that stands before it.
    bool wholeSeconds = true;
    bool twelveHours = false;
    for (const Token& token : section.tokens) {
        if (token.kind == Token::Point)
            wholeSeconds = false;
        if (token.kind == Token::Date && (token.text == u"AM/PM"_s || token.text == u"A/P"_s))
            twelveHours = true;
    }
    const std::optional<Moment> moment = momentOf(value, date1904, wholeSeconds);
    if (!moment)
        return ExcelNumberFormat::general(value);
    const QDate& date = moment->date;
    const qint64 ms = moment->milliseconds;
    const int hour = int(ms / 3600000), minute = int(ms / 60000 % 60), second = int(ms / 1000 % 60);
    const int day = moment->fakeLeapDay ? 29 : date.day();
    const int month = date.month();
    const int year = date.year();
    static const QString monthNames[] = {u"January"_s,   u"February"_s, u"March"_s,    u"April"_s,
                                         u"May"_s,       u"June"_s,     u"July"_s,     u"August"_s,
                                         u"September"_s, u"October"_s,  u"November"_s, u"December"_s};
    static const QString dayNames[] = {u"Monday"_s, u"Tuesday"_s,  u"Wednesday"_s, u"Thursday"_s,
                                       u"Friday"_s, u"Saturday"_s, u"Sunday"_s};
    static const QString japaneseDays = u"月火水木金土日"_s;
    // Excel counts the days of January and February 1900 from a Sunday the
    // 1st, one day off the calendar, and its 29th of February a Wednesday.
    int weekday = date.dayOfWeek();
    if (moment->fakeLeapDay)
        weekday = 3;
    else if (!date1904 && date < QDate(1900, 3, 1))
        weekday = weekday == 1 ? 7 : weekday - 1;
    const Era* era = eraOf(date);
    const QList<Token>& t = section.tokens;

    // "m" is minutes right after an hour or right before seconds.
    auto isMinute = [&](qsizetype i) {
        // The nearest date part on each side decides, with literals skipped. In "yyyy/m/d h:mm"
        // the first m has y before it and d after it and is the month, while mm follows h and is
        // the minutes; in "mm:ss" the seconds after it decide.
        for (qsizetype j = i - 1; j >= 0; --j) {
            if (t[j].kind != Token::Date)
                continue;
            if (t[j].text.startsWith(u'h') || t[j].text.startsWith(u"[h"))
                return true;
            break;
        }
        for (qsizetype j = i + 1; j < t.size(); ++j) {
            if (t[j].kind != Token::Date)
                continue;
            return t[j].text.startsWith(u's') || t[j].text.startsWith(u"[s");
        }
        return false;
    };

    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token& token = t[i];
        if (token.kind == Token::Text || token.kind == Token::Slash || token.kind == Token::Comma) {
            out += token.text;
            continue;
        }
        if (token.kind == Token::Point) {
            // Fractions of a second: the zeros after the point.
            qsizetype n = 0;
            while (i + 1 + n < t.size() && t[i + 1 + n].kind == Token::Digit && t[i + 1 + n].text == u"0"_s)
                ++n;
            // Under "mm:ss.0", 250 milliseconds show as .2, and i moves past the zeros so that
            // they are not written again as digits. With no zeros after it, as in "ge.m.d", the
            // point is a plain dot.
            const QString thousandths = QString::number(ms % 1000).rightJustified(3, u'0');
            out += u'.' + thousandths.left(n);
            i += n;
            continue;
        }
        if (token.kind == Token::Digit) {
            out += token.text;
            continue;
        }
        if (token.kind != Token::Date)
            continue;
        const QString& p = token.text;
        const qsizetype n = p.size();
        if (p.startsWith(u'[')) {
            // Taken from the whole value, since `ms` holds the time of one day only: 1.5 under
            // "[h]:mm" is 36:00. The letters inside the brackets give the least number of digits.
            const double elapsedMs = std::round(value * 86400000.0 / 1000.0) * 1000.0;
            const QChar unit = p[1];
            const qint64 amount = qint64(elapsedMs / (unit == u'h' ? 3600000.0 : unit == u'm' ? 60000.0 : 1000.0));
            out += QString::number(amount).rightJustified(p.size() - 2, u'0');
        } else if (p == u"AM/PM"_s) {
            out += hour < 12 ? u"AM"_s : u"PM"_s;
        } else if (p == u"A/P"_s) {
            out += hour < 12 ? u"A"_s : u"P"_s;
        } else if (p[0] == u'y') {
            out += n <= 2 ? twoDigits(year % 100) : QString::number(year);
        } else if (p[0] == u'm' && n <= 2 && isMinute(i)) {
            out += n == 2 ? twoDigits(minute) : QString::number(minute);
        } else if (p[0] == u'm') {
            out += n == 1   ? QString::number(month)
                   : n == 2 ? twoDigits(month)
                   : n == 3 ? monthNames[month - 1].left(3)
                   : n == 5 ? monthNames[month - 1].left(1)
                            : monthNames[month - 1];
        } else if (p[0] == u'd') {
            out += n == 1   ? QString::number(day)
                   : n == 2 ? twoDigits(day)
                   : n == 3 ? dayNames[weekday - 1].left(3)
                            : dayNames[weekday - 1];
        } else if (p[0] == u'a') {
            // aaa 月, aaaa 月曜日
            out += n >= 4 ? QString(japaneseDays[weekday - 1]) + u"曜日"_s : QString(japaneseDays[weekday - 1]);
        } else if (p[0] == u'h') {
            int h = hour;
            if (twelveHours) {
                // Midnight and noon both leave 0 here and show as 12.
                h = hour % 12;
                if (h == 0)
                    h = 12;
            }
            out += n >= 2 ? twoDigits(h) : QString::number(h);
        } else if (p[0] == u's') {
            out += n >= 2 ? twoDigits(second) : QString::number(second);
        } else if (p[0] == u'e') {
            // The year an era starts in is its year 1, so 2019 is 31 up to the end of April under
            // 平成 and 1 from May under 令和.
            const int eraYear = era ? year - era->start.year() + 1 : year;
            out += n >= 2 ? twoDigits(eraYear) : QString::number(eraYear);
        } else if (p[0] == u'g') {
            if (era)
                out += n == 1 ? QString(era->letter) : n == 2 ? era->initial : era->name;
        } else if (p[0] == u'b') {
            // The Buddhist era's year.
            out += n <= 2 ? twoDigits((year + 543) % 100) : QString::number(year + 543);
        }
    }
    return out;
}

} // namespace

// An id not listed gives an empty code, which shown() treats as General.
QString ExcelNumberFormat::builtIn(int id)
{
    // Japanese Excel's own: the short date is yyyy/m/d, and 27 to 36 and
    // 50 to 58 are its Japanese dates.
    switch (id) {
    case 0:
        return u"General"_s;
    case 1:
        return u"0"_s;
    case 2:
        return u"0.00"_s;
    case 3:
        return u"#,##0"_s;
    case 4:
        return u"#,##0.00"_s;
    case 5:
        // shown() adds no minus when it takes the second section for a negative value, so the code
        // must carry its own sign: an escaped hyphen here, parentheses in 37 to 40.
        return u"\"¥\"#,##0;\"¥\"\\-#,##0"_s;
    case 6:
        return u"\"¥\"#,##0;[Red]\"¥\"\\-#,##0"_s;
    case 7:
        return u"\"¥\"#,##0.00;\"¥\"\\-#,##0.00"_s;
    case 8:
        return u"\"¥\"#,##0.00;[Red]\"¥\"\\-#,##0.00"_s;
    case 9:
        return u"0%"_s;
    case 10:
        return u"0.00%"_s;
    case 11:
        return u"0.00E+00"_s;
    case 12:
        return u"# ?/?"_s;
    case 13:
        return u"# ?\?/?\?"_s;
    case 14:
        return u"yyyy/m/d"_s;
    case 15:
        return u"d-mmm-yy"_s;
    case 16:
        return u"d-mmm"_s;
    case 17:
        return u"mmm-yy"_s;
    case 18:
        return u"h:mm AM/PM"_s;
    case 19:
        return u"h:mm:ss AM/PM"_s;
    case 20:
        return u"h:mm"_s;
    case 21:
        return u"h:mm:ss"_s;
    case 22:
        return u"yyyy/m/d h:mm"_s;
    case 27:
    case 36:
    case 50:
    case 57:
        return u"[$-411]ge.m.d"_s;
    case 28:
    case 29:
    case 51:
    case 54:
    case 58:
        return u"[$-411]ggge\"年\"m\"月\"d\"日\""_s;
    case 30:
        return u"m/d/yy"_s;
    case 31:
        return u"yyyy\"年\"m\"月\"d\"日\""_s;
    case 32:
        return u"h\"時\"mm\"分\""_s;
    case 33:
        return u"h\"時\"mm\"分\"ss\"秒\""_s;
    case 34:
    case 52:
    case 55:
        return u"yyyy\"年\"m\"月\""_s;
    case 35:
    case 53:
    case 56:
        return u"m\"月\"d\"日\""_s;
    case 37:
        return u"#,##0 ;(#,##0)"_s;
    case 38:
        return u"#,##0 ;[Red](#,##0)"_s;
    case 39:
        return u"#,##0.00;(#,##0.00)"_s;
    case 40:
        return u"#,##0.00;[Red](#,##0.00)"_s;
    case 45:
        return u"mm:ss"_s;
    case 46:
        return u"[h]:mm:ss"_s;
    case 47:
        return u"mm:ss.0"_s;
    case 48:
        return u"##0.0E+0"_s;
    case 49:
        return u"@"_s;
    default:
        return {};
    }
}

QString ExcelNumberFormat::general(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Going through qint64 also turns a negative zero into a plain 0.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant figures hide binary noise: 0.1 + 0.2 shows as 0.3. Very large and very
    // small values take an exponent, as in 1E+20.
    return QString::number(value, 'g', 15).replace(u'e', u'E');
}

QString ExcelNumberFormat::shown(double value, const QString& code, bool date1904)
{
    if (code.isEmpty() || code.compare(u"General"_s, Qt::CaseInsensitive) == 0 || !std::isfinite(value))
        return general(value);
    const QStringList texts = sectionsOf(code);
    QList<Section> sections;
    for (const QString& text : texts)
        sections << parseSection(text);
    // The text section has no say over numbers.
    while (sections.size() > 1 && std::any_of(sections.last().tokens.begin(), sections.last().tokens.end(),
                                              [](const Token& t) { return t.kind == Token::At; }))
        sections.removeLast();

    const Section* chosen = &sections[0];
    bool negativeSection = false;
    const bool conditional =
        std::any_of(sections.begin(), sections.end(), [](const Section& s) { return s.condition.has_value(); });
    if (conditional) {
        chosen = nullptr;
        for (const Section& s : sections) {
            // The first section that fits wins, and one without a condition fits any value: -5
            // under "[>=100]0;0.0" fails the first, takes the second and shows -5.0.
            if (!s.condition || holds(*s.condition, value)) {
                chosen = &s;
                break;
            }
        }
        if (!chosen)
            return general(value);
        negativeSection = chosen->condition.has_value();
    } else if (value < 0 && sections.size() >= 2) {
        // With two sections, zero uses the first along with the positive values; it has its own
        // only from three sections on. -5 under "#,##0;(#,##0)" comes here and shows (5).
        chosen = &sections[1];
        negativeSection = true;
    } else if (value == 0 && sections.size() >= 3) {
        chosen = &sections[2];
    }

    // The branches below for General, @ and digits format the magnitude, so the minus is put back
    // from this flag, unless the chosen section was written for such values and has its own sign.
    const bool minusShown = value < 0 && !negativeSection;
    if (std::any_of(chosen->tokens.begin(), chosen->tokens.end(),
                    [](const Token& t) { return t.kind == Token::General; })) {
        QString out;
        // Literals around General are kept: 5 under General"円" shows 5円.
        for (const Token& t : chosen->tokens)
            out += t.kind == Token::General ? general(std::fabs(value)) : t.kind == Token::Text ? t.text : QString();
        return (minusShown ? u"-"_s : QString()) + out;
    }
    // The signed value is passed, not the magnitude: a negative one is no date, and the plain
    // number shown in its place needs its minus.
    if (chosen->isDate)
        return dateText(*chosen, value, date1904);
    bool digits = false, slash = false, at = false;
    for (const Token& t : chosen->tokens) {
        digits = digits || t.kind == Token::Digit;
        slash = slash || t.kind == Token::Slash;
        at = at || t.kind == Token::At;
    }
    const double magnitude = std::fabs(value);
    QString text;
    if (at && !digits) {
        // "@" alone: the number as it stands.
        text = general(magnitude);
        QString out;
        for (const Token& t : chosen->tokens)
            out += t.kind == Token::At ? text : t.kind == Token::Text ? t.text : QString();
        return (minusShown ? u"-"_s : QString()) + out;
    }
    if (!digits) {
        // Literals only ("\"なし\""), or a code this reader does not know.
        QString out;
        // The number itself does not appear, and neither does a minus.
        for (const Token& t : chosen->tokens)
            out += t.kind == Token::Text ? t.text : QString();
        return out;
    }
    text = slash ? fractionText(*chosen, magnitude) : numberText(*chosen, magnitude);
    // A value that rounds to zero shows no minus.
    const bool allZero = std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    // Under "0", -0.4 rounds to 0 and shows without a minus, while -0.6 shows -1.
    return (minusShown && !allZero ? u"-"_s : QString()) + text;
}

bool ExcelNumberFormat::serialOf(const QString& isoText, bool date1904, double& serial)
{
    // The Z is dropped so that the date and time are taken as written. Text that is neither a date
    // with a time nor a date alone returns false and leaves `serial` untouched.
    QString text = isoText.trimmed();
    if (text.endsWith(u'Z'))
        text.chop(1);
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return false;
        moment = QDateTime(day, QTime(0, 0));
    }
    // A time alone ("T12:30:00") stands on the day the count starts from.
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // The mirror of momentOf(). Counted from 1899-12-30, 1900-03-01 is 61, as in Excel, but
    // 1900-01-01 would be 2, so dates before March 1900 lose one day and it becomes 1. Day 60 is
    // thus not returned, and earlier dates in the 1900 system end at 0.
    qint64 days = epoch.daysTo(moment.date());
    if (!date1904 && moment.date() < QDate(1900, 3, 1))
        days = std::max<qint64>(days - 1, 0);
    const qint64 ms = moment.time().msecsSinceStartOfDay();
    // Milliseconds at most: the noise strict files carry beyond them goes.
    serial = double(days) + double(ms) / 86400000.0;
    return true;
}

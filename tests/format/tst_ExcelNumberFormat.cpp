/*
 * Checks how a number is shown under an Excel format code, which code a built-in format id stands
 * for, and how an ISO date becomes a serial number. The three tables are independent, but the
 * second chains two calls: the id gives a code, and that code is passed on with the value. Dates
 * are doubles throughout, with whole days before the point and the time of day as the fraction,
 * counted in either the 1900 or the 1904 system.
 */
#include "ExcelNumberFormat.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Numbers as Japanese Excel shows them for their formats (Excel's own
// documentation of format codes, and what Excel shows for the same cells).
class TestExcelNumberFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsNumbersAsExcel_data();
    void showsNumbersAsExcel();
    void builtInFormats_data();
    void builtInFormats();
    void strictDatesBecomeSerials_data();
    void strictDatesBecomeSerials();
};

void TestExcelNumberFormat::showsNumbersAsExcel_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("shown");

    // Used by most date rows, so their expected texts differ only by the format code.
    const double may11 = 39944; // 2009-05-11, a Monday
    // clang-format off
    // General and fixed decimals, rounded half away from zero as Excel rounds.
    QTest::newRow("General")                << u"General"_s << 1234.5 << false << u"1234.5"_s;
    // General stops at 15 significant digits.
    QTest::newRow("General, a third")       << u"General"_s << (1.0 / 3) << false << u"0.333333333333333"_s;
    // 1234.5 is an exact tie in binary. Rounding half to even would give 1234.
    QTest::newRow("whole")                  << u"0"_s << 1234.5 << false << u"1235"_s;
    QTest::newRow("two decimals")           << u"0.00"_s << 3.14159 << false << u"3.14"_s;
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The rounding has to follow the decimal digits that Excel shows.
    QTest::newRow("2.675 rounds up")        << u"0.00"_s << 2.675 << false << u"2.68"_s;
    QTest::newRow("0.125 rounds up")        << u"0.00"_s << 0.125 << false << u"0.13"_s;
    // The # place shows a digit only when there is one to show: 1.5 stays 1.5 and not 1.50, while
    // 1.234 fills both places in the next row.
    QTest::newRow("optional decimals")      << u"0.0#"_s << 1.5 << false << u"1.5"_s;
    QTest::newRow("optional decimals used") << u"0.0#"_s << 1.234 << false << u"1.23"_s;
    // With no 0 in the code, a zero has no digit to show and the text is empty.
    QTest::newRow("nothing for zero")       << u"#"_s << 0.0 << false << QString();
    // The sign is decided after rounding: -0.001 becomes 0.00, and a minus before it would be
    // wrong.
    QTest::newRow("a minus that rounds away") << u"0.00"_s << -0.001 << false << u"0.00"_s;
    // Thousands, scaling, percent, scientific.
    QTest::newRow("thousands")              << u"#,##0"_s << 1234567.0 << false << u"1,234,567"_s;
    QTest::newRow("thousands, negative")    << u"#,##0.00"_s << -1234.5 << false << u"-1,234.50"_s;
    QTest::newRow("thousands, zero")        << u"#,##0"_s << 0.0 << false << u"0"_s;
    // A comma after the last digit place divides by a thousand: 1234567 becomes 1234.567, rounds
    // to 1235 and is then grouped.
    QTest::newRow("in thousands")           << u"#,##0,"_s << 1234567.0 << false << u"1,235"_s;
    QTest::newRow("percent")                << u"0%"_s << 0.5 << false << u"50%"_s;
    QTest::newRow("percent, a decimal")     << u"0.0%"_s << 0.1234 << false << u"12.3%"_s;
    QTest::newRow("scientific")             << u"0.00E+00"_s << 12345.0 << false << u"1.23E+04"_s;
    QTest::newRow("scientific, small")      << u"0.00E+00"_s << 0.000123 << false << u"1.23E-04"_s;
    // Three places before the point keep the exponent a multiple of three, so 12345 is 12.345
    // times 10 to the 3rd, and one decimal leaves 12.3.
    QTest::newRow("scientific, engineering") << u"##0.0E+0"_s << 12345.0 << false << u"12.3E+3"_s;
    // Digits are dealt out from the right: the last four go behind the hyphen and the remaining
    // 123 before it.
    QTest::newRow("digits between literals") << u"000-0000"_s << 1234567.0 << false << u"123-4567"_s;
    // Fractions.
    QTest::newRow("a quarter")              << u"# ?/?"_s << 1.25 << false << u"1 1/4"_s;
    QTest::newRow("two-digit denominator")  << u"# ?\?/?\?"_s << 3.14159 << false << u"3 14/99"_s;
    // The denominator is fixed and the fraction is not reduced to fit better: 0.4 times 8 is 3.2,
    // which rounds to 3.
    QTest::newRow("eighths")                << u"# ?/8"_s << 2.4 << false << u"2 3/8"_s;
    QTest::newRow("a half alone")           << u"?/?"_s << 0.5 << false << u"1/2"_s;
    // A fraction of nothing is left out together with the space before it.
    QTest::newRow("a whole number")         << u"# ?/?"_s << 2.0 << false << u"2"_s;
    // Unlike the plain "#" above, a fraction format still shows a zero.
    QTest::newRow("zero")                   << u"# ?/?"_s << 0.0 << false << u"0"_s;
    // Sections, currency, colours and literals.
    QTest::newRow("yen")                    << u"\"¥\"#,##0;\"¥\"\\-#,##0"_s << 1500.0 << false << u"¥1,500"_s;
    // The second section takes the value without its sign, so the minus seen here is the one
    // written in that section. Adding another would show two.
    QTest::newRow("yen, negative")          << u"\"¥\"#,##0;\"¥\"\\-#,##0"_s << -1500.0 << false << u"¥-1,500"_s;
    // Only what is between the $ and the hyphen is shown; the rest of the bracket is left out of
    // the text.
    QTest::newRow("yen by locale")          << u"[$¥-411]#,##0"_s << 1500.0 << false << u"¥1,500"_s;
    QTest::newRow("dollars")                << u"[$$-409]#,##0.00"_s << 3.5 << false << u"$3.50"_s;
    QTest::newRow("euros after")            << u"#,##0\" €\""_s << 1234.0 << false << u"1,234 €"_s;
    QTest::newRow("colour dropped")         << u"0.00;[Red]-0.00"_s << -3.0 << false << u"-3.00"_s;
    QTest::newRow("brackets for negatives") << u"0;(0)"_s << -5.0 << false << u"(5)"_s;
    QTest::newRow("a zero section")         << u"0;-0;\"ゼロ\""_s << 0.0 << false << u"ゼロ"_s;
    // The fourth section is for text alone, so a positive number still takes the first.
    QTest::newRow("a text section is no number's") << u"0.00;-0.00;0.00;@"_s << 1.5 << false << u"1.50"_s;
    QTest::newRow("text format")            << u"@"_s << 12.0 << false << u"12"_s;
    QTest::newRow("padding is a space")     << u"#,##0_);(#,##0)"_s << 12.0 << false << u"12 "_s;
    QTest::newRow("a condition")            << u"[>=100]\"多い\";[<0]\"負\";0"_s << 150.0 << false << u"多い"_s;
    // Conditions are tried in order: 7 is neither 100 or more nor below 0, so the last section,
    // which has no condition, takes it.
    QTest::newRow("a condition not met")    << u"[>=100]\"多い\";[<0]\"負\";0"_s << 7.0 << false << u"7"_s;
    // Dates.
    QTest::newRow("short date")             << u"yyyy/m/d"_s << may11 << false << u"2009/5/11"_s;
    QTest::newRow("American date")          << u"m/d/yy"_s << may11 << false << u"5/11/09"_s;
    QTest::newRow("Japanese date")          << u"yyyy\"年\"m\"月\"d\"日\""_s << may11 << false << u"2009年5月11日"_s;
    QTest::newRow("month names")            << u"d-mmm-yy"_s << may11 << false << u"11-May-09"_s;
    QTest::newRow("long month")             << u"mmmm d, yyyy"_s << may11 << false << u"May 11, 2009"_s;
    QTest::newRow("day name")               << u"dddd"_s << may11 << false << u"Monday"_s;
    QTest::newRow("Japanese weekday")       << u"m/d(aaa)"_s << may11 << false << u"5/11(月)"_s;
    QTest::newRow("Japanese weekday, long") << u"aaaa"_s << may11 << false << u"月曜日"_s;
    // The year is counted within the era: Heisei 1 is 1989, so 2009 is year 21.
    QTest::newRow("era, long")              << u"[$-411]ggge\"年\"m\"月\"d\"日\""_s << may11 << false << u"平成21年5月11日"_s;
    QTest::newRow("era, letter")            << u"[$-411]ge.m.d"_s << may11 << false << u"H21.5.11"_s;
    QTest::newRow("era, initial")           << u"[$-411]gge\"年\""_s << may11 << false << u"平21年"_s;
    // The first and last days of eras guard the limits: a day off in the table of eras would show
    // the neighbouring era here. The first year is written as 1.
    QTest::newRow("Reiwa's first day")      << u"[$-411]ggge\"年\"m\"月\"d\"日\""_s << 43586.0 << false << u"令和1年5月1日"_s;
    QTest::newRow("Showa's first day")      << u"[$-411]ggge\"年\"m\"月\"d\"日\""_s << 9856.0 << false << u"昭和1年12月25日"_s;
    QTest::newRow("Meiji's last day")       << u"[$-411]ggge\"年\"m\"月\"d\"日\""_s << 4594.0 << false << u"明治45年7月29日"_s;
    // A double e pads the era year to two digits, so year 1 is 01.
    QTest::newRow("Heisei's first day")     << u"[$-411]ggee.mm.dd"_s << 32516.0 << false << u"平01.01.08"_s;
    // The same letter m is the month after the year and the minutes after the hour, so its meaning
    // depends on its neighbours.
    QTest::newRow("date and time")          << u"yyyy/m/d h:mm"_s << may11 + 0.5 << false << u"2009/5/11 12:00"_s;
    // The 1904 system counts 1462 days fewer for the same date: 39944 - 1462 = 38482.
    QTest::newRow("1904 system")            << u"yyyy/m/d"_s << may11 - 1462 << true << u"2009/5/11"_s;
    // Excel counts a 29 February 1900 that did not exist, so its weekdays before March 1900 are
    // one day off. The real 1 January was a Monday.
    QTest::newRow("the 1st of January 1900") << u"yyyy/m/d (aaa)"_s << 1.0 << false << u"1900/1/1 (日)"_s;
    QTest::newRow("the day that never was") << u"yyyy/m/d"_s << 60.0 << false << u"1900/2/29"_s;
    QTest::newRow("the day after it")       << u"yyyy/m/d"_s << 61.0 << false << u"1900/3/1"_s;
    // Times.
    QTest::newRow("24 hours")               << u"h:mm"_s << 0.75 << false << u"18:00"_s;
    QTest::newRow("12 hours")               << u"h:mm AM/PM"_s << 0.75 << false << u"6:00 PM"_s;
    QTest::newRow("midnight in 12 hours")   << u"h:mm AM/PM"_s << 0.0 << false << u"12:00 AM"_s;
    // 1.6 seconds past noon rounds up to 2; cutting off the fraction would show 12:00:01.
    QTest::newRow("seconds rounded")        << u"h:mm:ss"_s << 0.5 + 1.6 / 86400 << false << u"12:00:02"_s;
    // In brackets the hours do not start again at 24: one and a half days are 36 hours.
    QTest::newRow("elapsed hours")          << u"[h]:mm:ss"_s << 1.5 << false << u"36:00:00"_s;
    // With a decimal in the code the rounding is to tenths, so 62.34 seconds must not be rounded
    // to whole seconds first.
    QTest::newRow("tenths of a second")     << u"mm:ss.0"_s << 62.34 / 86400 << false << u"01:02.3"_s;
    QTest::newRow("Japanese time")          << u"h\"時\"mm\"分\""_s << 0.5 << false << u"12時00分"_s;
    // clang-format on
}

void TestExcelNumberFormat::showsNumbersAsExcel()
{
    QFETCH(QString, code);
    QFETCH(double, value);
    QFETCH(bool, date1904);
    QFETCH(QString, shown);
    // The class name in front is needed, since the local variable shown hides nothing only when
    // the call is qualified.
    QCOMPARE(ExcelNumberFormat::shown(value, code, date1904), shown);
}

void TestExcelNumberFormat::builtInFormats_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("0 general")       << 0 << 0.5 << u"0.5"_s;
    QTest::newRow("3 thousands")     << 3 << 12345.0 << u"12,345"_s;
    QTest::newRow("9 percent")       << 9 << 0.5 << u"50%"_s;
    QTest::newRow("10 percent")      << 10 << 0.125 << u"12.50%"_s;
    QTest::newRow("14 short date")   << 14 << 39944.0 << u"2009/5/11"_s;
    QTest::newRow("22 date and time") << 22 << 39944.25 << u"2009/5/11 6:00"_s;
    QTest::newRow("31 Japanese date") << 31 << 39944.0 << u"2009年5月11日"_s;
    QTest::newRow("57 era")          << 57 << 39944.0 << u"H21.5.11"_s;
    QTest::newRow("58 era, long")    << 58 << 39944.0 << u"平成21年5月11日"_s;
    QTest::newRow("5 yen")           << 5 << -300.0 << u"¥-300"_s;
    // An id without a built-in format shows the number as General does, so a cell is never left
    // empty for it.
    QTest::newRow("unknown id")      << 200 << 0.5 << u"0.5"_s;
    // clang-format on
}

void TestExcelNumberFormat::builtInFormats()
{
    QFETCH(int, id);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(ExcelNumberFormat::shown(value, ExcelNumberFormat::builtIn(id), false), shown);
}

void TestExcelNumberFormat::strictDatesBecomeSerials_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<double>("serial");
    QTest::newRow("a date") << u"2009-05-11T00:00:00"_s << false << 39944.0;
    // Seven decimals are more than a time in milliseconds can hold. The row is there to see that
    // such a text still parses, as the rest is far too small for the comparison to notice.
    QTest::newRow("noise past the milliseconds") << u"2009-05-11T12:00:00.0000001"_s << false << 39944.5;
    // The closing Z is accepted and does not shift the day.
    QTest::newRow("1904 system") << u"2009-05-11T00:00:00Z"_s << true << 38482.0;
    // Counting from 30 December 1899, as is right from March 1900 on, would give 2 here; the
    // earlier days need one less.
    QTest::newRow("before March 1900") << u"1900-01-01T00:00:00"_s << false << 1.0;
    QTest::newRow("a date without a time") << u"2019-05-01"_s << false << 43586.0;
}

void TestExcelNumberFormat::strictDatesBecomeSerials()
{
    QFETCH(QString, iso);
    QFETCH(bool, date1904);
    QFETCH(double, serial);
    // No row expects -1, so a result that was never stored cannot pass.
    double found = -1;
    QVERIFY(ExcelNumberFormat::serialOf(iso, date1904, found));
    QCOMPARE(found, serial);
}

QTEST_GUILESS_MAIN(TestExcelNumberFormat)
#include "tst_ExcelNumberFormat.moc"

#pragma once

#include <QString>

// A number of a workbook cell as Japanese Excel shows it for the cell's
// number format: the general form, fixed decimals, thousands separators,
// percent, scientific, simple fractions, currency (¥, $, € and [$¥-411]
// parts), text sections, and dates and times in their built-in and custom
// forms, Japanese era names (明治 to 令和) and weekdays included. Colours,
// conditions, padding and fill are no text and are dropped.
class ExcelNumberFormat
{
public:
    // The format code Japanese Excel gives a built-in format id; empty for
    // an id that names none (shown in the general form).
    static QString builtIn(int id);

    // date1904: the workbook counts days from 1904-01-01, as Excel for the
    // Mac did, rather than from 1900-01-00.
    static QString shown(double value, const QString& code, bool date1904);

    // The serial number Excel keeps for an ISO 8601 date and time, as strict
    // Open XML workbooks hold them; nothing when the text is none.
    static bool serialOf(const QString& isoText, bool date1904, double& serial);

    // The general form, as Excel's formula bar and a saved CSV show it:
    // fifteen significant figures at most, no trailing zeros, whole numbers
    // without a point, very large or small ones in scientific form.
    static QString general(double value);
};
